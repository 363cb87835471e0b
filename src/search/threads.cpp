#include "search/threads.h"

#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>

#include "driver/output.h"
#include "platform/platform.h"
#include "search/records.h"
#include "search/root.h"
#include "search/timecontrol.h"
#include "search/transposition.h"

namespace {

// Threads that have published a fully initialised record, and threads that
// could not allocate theirs (they have ended).
std::atomic<int> threads_ready{0};
std::atomic<int> threads_failed{0};

inline u8 StateOf(const ThreadRecord* r) { return r->thread_state.load(std::memory_order_acquire); }
inline void SetState(ThreadRecord* r, u8 s) { r->thread_state.store(s, std::memory_order_release); }

// Helpers join once thread 0 has begun its second iteration (it has filled
// their records by then); false when the search ended before that.
bool WaitForSecondIteration() {
  for (;;) {
    if (SearchData.iter_depth.raw().load(std::memory_order_acquire) >= 2) return true;
    if (SearchData.stop) return false;
    SleepMs(1);
  }
}

}  // namespace

int SearchThreadFunc(int index) {
  ThreadRecord* rec = NewThreadRecord(static_cast<u8>(index));
  if (!rec) {
    // The pool's creator decides: at start-up the program ends, after a
    // "Threads" change a smaller pool takes its place.
    ShowStatus("cannot allocate the record of a search thread");
    threads_failed.fetch_add(1, std::memory_order_release);
    return 0;
  }
  SetState(rec, kThreadIdle);
  // Published only when complete, so a hand-over never meets a half-built record.
  ThreadData[index] = rec;
  threads_ready.fetch_add(1, std::memory_order_release);
  BindThreadToNumaNode(index, SearchData.n_threads);

  for (;;) {
    switch (StateOf(rec)) {
      case kThreadIdle:
        SleepMs(1);
        break;
      case kThreadSearch:
        if (index == 0) {
          InitSearchThreads();
          ThreadSearch(rec);
        } else if (WaitForSecondIteration()) {
          ThreadSearch(rec);
        }
        SetState(rec, kThreadIdle);
        break;
      case kThreadClear:
        HashClearSlice(index);
        SetState(rec, kThreadIdle);
        SleepMs(1);
        break;
      case kThreadExit:
        SetState(rec, kThreadExited);
        return 0;
      default:
        SleepMs(1);
        break;
    }
  }
}

int CreateThreadPool(int n) {
  if (n < 0) n = 0;
  if (n > 128) n = 128;
  for (int i = 0; i < n; ++i) ThreadData[i] = nullptr;
  threads_ready.store(0, std::memory_order_relaxed);
  threads_failed.store(0, std::memory_order_relaxed);
  int started = 0;
  int error = 0;
  for (; started < n; ++started) {
    try {
      std::thread(SearchThreadFunc, started).detach();
    } catch (const std::system_error& e) {
      error = e.code().value() ? e.code().value() : -1;
      break;
    }
  }
  while (threads_ready.load(std::memory_order_acquire) + threads_failed.load(std::memory_order_acquire) < started)
    std::this_thread::yield();
  if (error == 0 && threads_failed.load(std::memory_order_acquire) > 0) error = ENOMEM;
  // A pool that is not complete is no pool: the threads that did start end
  // again, so the caller can try another size.
  if (error != 0) KillThreadPool(started);
  return error;
}

void KillThreadPool(int n) {
  SearchData.stop = kStopShutdown;
  while (ThreadsAreBusy()) SleepMs(1);
  if (n > 128) n = 128;
  for (int i = 0; i < n; ++i) {
    ThreadRecord* r = ThreadData[i];
    if (!r) continue;
    SetState(r, kThreadExit);
    while (StateOf(r) != kThreadExited) std::this_thread::yield();
  }
  for (int i = 0; i < n; ++i) {
    FreeThreadRecord(ThreadData[i]);
    ThreadData[i] = nullptr;
  }
}

void StartSearch() {
  for (int i = 0; i < SearchData.n_threads; ++i) {
    if (ThreadData[i]) SetState(ThreadData[i], kThreadSearch);
    // Thread 0 begins first.  At a low clock the caller must get back to its
    // time check at once; the helpers wait for thread 0's second iteration
    // anyway.
    if (i == 0 && SearchData.n_threads > 1 && !LowClock()) SleepMs(5);
  }
}

int ThreadsAreBusy() {
  int busy = 0;
  for (int i = 0; i < SearchData.n_threads; ++i)
    if (ThreadData[i] && StateOf(ThreadData[i]) != kThreadIdle) ++busy;
  return busy;
}

void InitSearchThreads() {
  const SearchRecord& sd = SearchData;
  const ThreadRecord* game = CTD;
  for (int i = 0; i < sd.n_threads; ++i) {
    ThreadRecord* r = ThreadData[i];
    if (!r || !game) continue;
    const int g = CopyGamePosition(game, r);
    r->undo[g].move = 0;  // a search thread keeps no taken-back move to replay
    r->node_limit = sd.node_limit ? sd.node_limit : (1ULL << 62);

    r->ply[0].list_start = r->ply[0].current = &r->moves[0];
    r->ply[1].list_start = &r->moves[1];
    r->moves[0].move = r->moves[1].move = kEndOfList;
    r->ply[0].node_type = r->ply[1].node_type = 0;

    for (u16& m : r->pv) m = 0;
    r->cur_ply = 1;
    r->best_score = 0;
    r->nodes = 0;
    r->tbhits = 0;
    r->eval_probes = 0;
    r->eval_hits = 0;
    r->hash_probes = 0;
    r->hash_hits = 0;
    r->pawn_probes = 0;
    r->pawn_hits = 0;
    r->iter_depth = 0;
    r->completed_depth = 0;
    r->seldepth = 0;
    r->null_on_path = 0;
  }
}
