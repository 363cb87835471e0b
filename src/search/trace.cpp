#include "search/trace.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "board/notation.h"
#include "driver/output.h"
#include "driver/program_state.h"
#include "driver/run_inputs.h"
#include "platform/platform.h"
#include "search/records.h"

namespace {

constexpr char kTraceFileName[] = "trace.txt";

struct FileCloser {
  void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};

std::unique_ptr<std::FILE, FileCloser> trace_file;
std::once_flag trace_open;
int last_ply = 0;
int last_iteration = -1;

}  // namespace

void TraceMove(Position* pos, Move move) {
  if (!PBlock.trace_depth) return;
  ThreadRecord* rec = pos->owner;
  // One writer: the tree of search thread 0 (or the search in the caller's
  // thread, which runs on that same record).
  if (!rec || rec->thread_id != 0) return;

  std::call_once(trace_open, [] {
    // An input of the run named "trace.txt" (a configuration file, a book)
    // is left whole: the line says so and nothing is traced.
    const OpenedOutput opened = OpenToWrite(kTraceFileName, Writer::kTrace);
    trace_file.reset(opened.file);
    if (!trace_file && opened.input.kind == kNoInput) {
      ShowStatus("cannot create trace.txt");
      std::exit(1);
    }
  });
  std::FILE* f = trace_file.get();
  if (!f) return;

  const int p = rec->cur_ply;
  if (p < 1 || p >= kMaxPly || p > PBlock.trace_depth) return;
  const int iteration = rec->iter_depth;
  if (iteration > last_iteration) {
    std::fprintf(f, "\n\nSEARCH DEPTH= %d\n", iteration);
    last_iteration = iteration;
  }
  if (p <= last_ply) {
    std::fputc('\n', f);
    for (int i = 1; i < p; ++i) std::fputs("         ", f);
  }
  char text[16];
  std::fprintf(f, "(%2d)%s ", rec->ply[p].depth, MoveToStr(move, text));
  std::fflush(f);  // a debugging aid: keep it readable even if the run is cut short
  last_ply = p;
}
