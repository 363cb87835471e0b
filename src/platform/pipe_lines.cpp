/*
 * Keeps the unfinished line in line_ and finished lines back to back in ready_, each ended by
 * '\n'; TakeLine copies out the front line and shifts the rest down.
 */
#include "platform/pipe_lines.h"

#include <cstring>

void LineAssembler::EndLine() {
  // Empty lines are skipped; the + 1 makes room for the '\n'.
  if (len_ > 0 && ready_len_ + len_ + 1 <= static_cast<int>(sizeof ready_)) {
    std::memcpy(ready_ + ready_len_, line_, static_cast<std::size_t>(len_));
    ready_len_ += len_;
    ready_[ready_len_++] = '\n';
  }
  len_ = 0;
}

void LineAssembler::Feed(const char* bytes, int n) {
  for (int i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c == '\n' || c == '\0')
      EndLine();
    else if (len_ < kPipeLineMax)
      line_[len_++] = c;
  }
}

void LineAssembler::Finish() { EndLine(); }

int LineAssembler::TakeLine(char* buf, int size) {
  if (ready_len_ == 0 || size < 2) return 0;
  const char* end = static_cast<const char*>(std::memchr(ready_, '\n', static_cast<std::size_t>(ready_len_)));
  // take counts the '\n'; when buf is smaller, the remainder stays in ready_.
  int take = static_cast<int>(end - ready_) + 1;
  if (take > size - 1) take = size - 1;
  std::memcpy(buf, ready_, static_cast<std::size_t>(take));
  buf[take] = '\0';
  ready_len_ -= take;
  std::memmove(ready_, ready_ + take, static_cast<std::size_t>(ready_len_));
  return take;
}
