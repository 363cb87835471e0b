/*
 * Holds one text line in a single realloc'd block that ReadFrom fills from a stream one character
 * at a time, growing it through Reserve by doubling. EraseFront and Open shift the text with
 * memmove and always carry the trailing NUL along.
 */
#include "tools/long_line.h"

#include <cstring>
#include <limits>

bool LongLine::Reserve(std::size_t n) {
  if (n < capacity_) return true;
  std::size_t capacity = capacity_ ? capacity_ : 256;
  while (capacity <= n) {
    // Refuses before doubling would overflow size_t.
    if (capacity > std::numeric_limits<std::size_t>::max() / 2) return false;
    capacity *= 2;
  }
  char* grown = static_cast<char*>(std::realloc(data_.get(), capacity));
  if (!grown) return false;
  // realloc has already moved or freed the old block, so the pointer is released rather than freed
  // twice.
  data_.release();
  data_.reset(grown);
  capacity_ = capacity;
  return true;
}

LongLine::Read LongLine::ReadFrom(std::FILE* file) {
  size_ = 0;
  if (!Reserve(0)) return Read::kTooLong;
  data_.get()[0] = '\0';
  int c = std::getc(file);
  if (c == EOF) return Read::kEnd;
  for (; c != EOF && c != '\n'; c = std::getc(file)) {
    // With capacity 256 and size_ 255, Reserve(256) doubles the block to 512 before character 256
    // is stored.
    if (size_ + 1 >= capacity_ && !Reserve(size_ + 1)) {
      size_ = 0;
      data_.get()[0] = '\0';
      return Read::kTooLong;
    }
    data_.get()[size_++] = static_cast<char>(c);
  }
  if (c == '\n' && size_ > 0 && data_.get()[size_ - 1] == '\r') --size_;
  data_.get()[size_] = '\0';
  return Read::kLine;
}

void LongLine::EraseFront(std::size_t n) {
  if (n > size_) n = size_;
  // The +1 moves the NUL with the text.
  std::memmove(data_.get(), data_.get() + n, size_ - n + 1);
  size_ -= n;
}

bool LongLine::Open(std::size_t at, std::size_t n) {
  if (!Reserve(size_ + n)) return false;
  std::memmove(data_.get() + at + n, data_.get() + at, size_ - at + 1);
  size_ += n;
  return true;
}
