#include "platform/input_lines.h"

#include <cstring>
#include <utility>

void LineAssembler::EndLine() {
  if (!line_.empty()) ready_.push_back(Line{std::move(line_), line_cut_});
  line_.clear();
  line_cut_ = false;
}

void LineAssembler::Feed(const char* bytes, int n) {
  const char* p = bytes;
  const char* end = bytes + (n > 0 ? n : 0);
  while (p < end) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char* stop = lf ? lf : end;
    const std::size_t room = static_cast<std::size_t>(kInputLineMax) - line_.size();
    const std::size_t span = static_cast<std::size_t>(stop - p);
    if (span > room) line_cut_ = true;
    line_.append(p, span < room ? span : room);
    if (!lf) break;
    EndLine();
    p = lf + 1;
  }
}

void LineAssembler::Finish() { EndLine(); }

int LineAssembler::TakeLine(char* buf, int size) {
  if (ready_.empty() || size < 2) return kNoLine;
  const Line& line = ready_.front();
  const std::size_t fits = static_cast<std::size_t>(size - 1);
  const std::size_t take = line.text.size() < fits ? line.text.size() : fits;
  std::memcpy(buf, line.text.data(), take);
  buf[take] = '\0';
  const bool cut = line.cut || line.text.size() > fits;
  ready_.pop_front();
  return cut ? kCutLine : kWholeLine;
}
