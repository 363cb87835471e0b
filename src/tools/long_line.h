// One line of a text file, of any length, held once.
//
// The game files the jobs read have no line limit: a tag may hold an
// annotator's essay, a whole game may stand on one line.  A line is read
// into one block that grows by doubling with realloc, which for a large
// block moves pages instead of copying them, so a line of n bytes costs
// about n bytes at its peak.  When the block cannot grow the read says so
// instead of throwing: the caller refuses the file with a message that
// names the line.  The text is always followed by a NUL, so it can be
// handed to the C string functions as it stands; a reader may rewrite it in
// place (a tag pair made plain is never longer than its raw form, but for
// one character that Open() makes room for).
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

class LongLine {
 public:
  enum class Read { kLine, kEnd, kTooLong };

  LongLine() = default;
  LongLine(LongLine&& other) noexcept { *this = std::move(other); }
  LongLine& operator=(LongLine&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = other.size_;
    capacity_ = other.capacity_;
    other.size_ = other.capacity_ = 0;
    return *this;
  }

  // Reads the next line of `file` without its line end (the LF, and a CR
  // right before it).  kEnd at the end of the file (or when a read fails:
  // the caller asks the stream); kTooLong when the memory for the line
  // cannot be had: the line is then lost, and the reading ends.
  Read ReadFrom(std::FILE* file);

  char* data() { return data_.get(); }
  const char* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {data_.get(), size_}; }
  char operator[](std::size_t i) const { return data_.get()[i]; }

  // Drops the first n characters.
  void EraseFront(std::size_t n);
  // Inserts `n` characters (left undefined) at `at`; false when the memory
  // cannot be had.
  bool Open(std::size_t at, std::size_t n);

 private:
  struct Free {
    void operator()(char* p) const { std::free(p); }
  };
  // Room for at least `n` characters and the NUL after them.
  bool Reserve(std::size_t n);

  std::unique_ptr<char, Free> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;  // characters the block holds, the NUL included
};
