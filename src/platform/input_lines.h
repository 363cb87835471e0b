// Complete lines out of raw input bytes.
//
// Standard input is read in blocks, on every system: a read takes whatever
// bytes wait (up to kInputReadMax), which may end in the middle of a line
// and may carry several lines.  The assembler keeps the unfinished line
// between reads and hands out complete lines one at a time, so the command
// queue never sees half a command and lines that arrived together wait here
// until they are asked for (the console board editor reads its lines
// itself).  Reading blocks instead of single bytes lets a long "position"
// line of a long game arrive in a few reads.
//
// A line ends only at a line feed.  Every other byte, a NUL or a carriage
// return among them, belongs to the line; what the line means is the command
// queue's business (a command ends at its first NUL or carriage return, and
// the rest of that line is dropped with it, never run as a command of its
// own).  Empty lines are dropped.  A line of up to kInputLineMax characters
// is kept whole, which holds the move list of any game that can be played;
// a longer one is marked cut: its head is kept (to tell what kind of line it
// was) and the rest of it is dropped up to its line feed.  At the end of the
// input an unfinished last line counts as a line, as it does for fgets.
// A UTF-8 byte-order mark at the very start of the input (a command file
// saved on Windows and fed to the engine) is layout, no part of the first
// command.
//
// Memory: the unfinished line grows to at most kInputLineMax characters, and
// a new block is read only when no whole line waits, so the waiting lines
// never hold more than one block.
//
// Plain bytes in, plain text out: the same on every build and checked by the
// unit tests.
#pragma once

#include <deque>
#include <string>

// Longest line kept whole: 1 MiB.  The longest game that can be played is
// below 18,000 plies, whose "position" line is about 110 KB.
inline constexpr int kInputLineMax = 1 << 20;
// Most bytes of one block read.
inline constexpr int kInputReadMax = 1 << 16;

// What TakeLine (and the platform's ReadInputLine) hand out.
inline constexpr int kNoLine = 0;
inline constexpr int kWholeLine = 1;
inline constexpr int kCutLine = 2;  // longer than the limit: only its head is here

class LineAssembler {
 public:
  // Adds n bytes read from the input; the lines they complete wait to be taken.
  void Feed(const char* bytes, int n);
  // The input has ended: an unfinished line becomes a waiting line.
  void Finish();

  bool HasLine() const { return !ready_.empty(); }
  // Moves the first waiting line, without its line feed, into buf as at most
  // size - 1 characters and a terminator (size >= 2).  kWholeLine when it
  // fits whole, kCutLine when it was longer than kInputLineMax or than
  // size - 1 (buf holds its head; the rest is gone), kNoLine when none waits.
  int TakeLine(char* buf, int size);

  // Characters of the unfinished line (kept ones only).
  int Pending() const { return static_cast<int>(line_.size()); }

 private:
  struct Line {
    std::string text;
    bool cut;
  };
  void EndLine();

  std::string line_;
  bool line_cut_ = false;
  std::deque<Line> ready_;
  // Bytes of a byte-order mark matched at the start of the input; kNoMark
  // once the start is behind.
  static constexpr int kNoMark = -1;
  int mark_ = 0;
};
