/*
 * Turns a byte stream that arrives in arbitrary chunks into complete lines. Feed drops a leading
 * byte order mark, even one split across reads, caps each line at kInputLineMax bytes and queues
 * it at each newline. Finish flushes an unterminated last line, and TakeLine hands out the oldest
 * queued line.
 */
#include "platform/input_lines.h"

#include <cstring>
#include <utility>

void LineAssembler::EndLine() {
  // Empty lines are never queued; the cut flag travels with the text, so a line cut on input is
  // still reported cut.
  if (!line_.empty()) ready_.push_back(Line{std::move(line_), line_cut_});
  line_.clear();
  line_cut_ = false;
}

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr int kMarkLength = 3;

}  // namespace

void LineAssembler::Feed(const char* bytes, int n) {
  const char* p = bytes;
  const char* end = bytes + (n > 0 ? n : 0);
  // The mark may come over several reads; bytes that turn out not to be it
  // are the first line's.
  while (mark_ != kNoMark && p < end) {
    if (*p == kByteOrderMark[mark_]) {
      ++p;
      if (++mark_ == kMarkLength) mark_ = kNoMark;
    } else {
      line_.append(kByteOrderMark, static_cast<std::size_t>(mark_));
      mark_ = kNoMark;
    }
  }
  while (p < end) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char* stop = lf ? lf : end;
    const std::size_t room = static_cast<std::size_t>(kInputLineMax) - line_.size();
    const std::size_t span = static_cast<std::size_t>(stop - p);
    // Bytes past the limit are dropped up to the newline, and the next line still starts after it.
    if (span > room) line_cut_ = true;
    line_.append(p, span < room ? span : room);
    if (!lf) break;
    EndLine();
    p = lf + 1;
  }
}

void LineAssembler::Finish() {
  if (mark_ > 0) line_.append(kByteOrderMark, static_cast<std::size_t>(mark_));
  mark_ = kNoMark;
  EndLine();
}

int LineAssembler::TakeLine(char* buf, int size) {
  // With a size below 2 the line stays queued for a later call.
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
