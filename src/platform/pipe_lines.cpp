#include "platform/pipe_lines.h"

#include <cstring>

int PipeLineAssembler::Feed(const char* bytes, int n, char* out, int out_size) {
  int written = 0;
  for (int i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c != '\n' && c != '\0') {
      if (len_ < kPipeLineMax) line_[len_++] = c;
      continue;
    }
    if (len_ > 0 && written + len_ + 1 < out_size) {
      std::memcpy(out + written, line_, static_cast<std::size_t>(len_));
      written += len_;
      out[written++] = '\n';
    }
    len_ = 0;
  }
  if (out_size > 0) out[written] = '\0';
  return written;
}
