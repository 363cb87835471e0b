// Complete lines out of raw input bytes.
//
// When standard input is read in blocks (the Windows build reads pipes,
// redirected files and the console that way, up to 4999 bytes at a time), a
// read may end in the middle of a line and may carry several lines.  The
// assembler keeps the unfinished line between reads and hands back only
// complete ones, so the command queue never sees half a command.  A line
// feed or a NUL byte ends a line; carriage returns stay in the line (the
// command queue ends a command at its first carriage return).  Empty lines
// are dropped.  A line longer than kPipeLineMax keeps its first kPipeLineMax
// characters; the rest of it is dropped rather than taken as a command of
// its own, since a tail of a long "position" line is never a command.
//
// Plain bytes in, plain text out: the same on every build and checked by the
// unit tests.
#pragma once

// Most characters kept of one line.
inline constexpr int kPipeLineMax = 4992;
// Most bytes of one block read.
inline constexpr int kPipeReadMax = 4999;
// Room that Feed needs for the lines one block read can complete: the
// unfinished line, the block, and a terminator.
inline constexpr int kPipeOutputSize = kPipeLineMax + kPipeReadMax + 1;

class PipeLineAssembler {
 public:
  // Adds n bytes read from the input.  Every line they complete is written to
  // out (room for out_size characters including the terminator) followed by
  // a line feed; the text is NUL-terminated.  Returns the number of
  // characters written.  With out_size >= kPipeOutputSize and n <=
  // kPipeReadMax nothing is ever lost for want of room.
  int Feed(const char* bytes, int n, char* out, int out_size);

  // Characters of the unfinished line.
  int Pending() const { return len_; }

 private:
  char line_[kPipeLineMax];
  int len_ = 0;
};
