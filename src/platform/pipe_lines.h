// Complete lines out of raw input bytes.
//
// When standard input is read in blocks (the Windows build reads pipes,
// redirected files and the console that way, up to 4999 bytes at a time), a
// read may end in the middle of a line and may carry several lines.  The
// assembler keeps the unfinished line between reads and hands out complete
// lines one at a time, the way fgets does on a stream read line by line, so
// the command queue never sees half a command and lines that arrived
// together stay here until they are asked for (the console board editor
// reads its lines itself).
//
// A line feed or a NUL byte ends a line; carriage returns stay in the line
// (the command queue ends a command at its first carriage return).  Empty
// lines are dropped.  A line longer than kPipeLineMax keeps its first
// kPipeLineMax characters; the rest of it is dropped rather than taken as a
// command of its own, since a tail of a long "position" line is never a
// command.  At the end of the input an unfinished last line counts as a
// line, as it does for fgets.
//
// Plain bytes in, plain text out: the same on every build and checked by the
// unit tests.
#pragma once

// Most characters kept of one line.
inline constexpr int kPipeLineMax = 4992;
// Most bytes of one block read.
inline constexpr int kPipeReadMax = 4999;

class LineAssembler {
 public:
  // Adds n bytes read from the input (n <= kPipeReadMax); the lines they
  // complete wait to be taken.  Read only while no line waits: the lines of
  // one block always fit then (more would be dropped, never overflow).
  void Feed(const char* bytes, int n);
  // The input has ended: an unfinished line becomes a waiting line.
  void Finish();

  bool HasLine() const { return ready_len_ > 0; }
  // Moves the first waiting line, with its line feed, into buf as at most
  // size - 1 characters and a terminator (size >= 2); the rest of a longer
  // line stays as the next line.  0 when no line waits.
  int TakeLine(char* buf, int size);

  // Characters of the unfinished line.
  int Pending() const { return len_; }

 private:
  void EndLine();

  char line_[kPipeLineMax];
  int len_ = 0;
  char ready_[kPipeLineMax + 1 + kPipeReadMax];  // whole lines, each ended by '\n'
  int ready_len_ = 0;
};
