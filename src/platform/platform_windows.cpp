// Windows implementation of the platform operations.
//
// Standard input comes in three kinds, told apart on the first read:
// - a console: a reader thread waits in ReadFile, which the console answers
//   with one whole line once the person presses Enter, while typing is echoed
//   as usual; the main loop only takes finished lines and so never waits for
//   a person in the middle of a line;
// - a pipe that can be peeked (what a chess GUI gives): PeekNamedPipe tells
//   whether bytes wait, and then one ReadFile takes up to 4999 of them;
// - anything else (a file redirected to the program, or a pipe that cannot
//   be peeked, as under some compatibility layers): read as a stream by the
//   same reader thread, since a plain read could wait for the next line.
// Every kind feeds one line assembler, so only complete lines reach the
// command queue.
#include "platform/platform.h"

#include <windows.h>

#include <mmsystem.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/numa_nodes.h"
#include "platform/pipe_lines.h"

static_assert(kPipeOutputSize <= kInputTextSize);

double MonotonicSeconds() {
  static const double ticks_per_second = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / ticks_per_second;
}

long long WallClockMs() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  ULARGE_INTEGER t;
  t.LowPart = ft.dwLowDateTime;
  t.HighPart = ft.dwHighDateTime;
  constexpr unsigned long long kEpochOffset = 116444736000000000ULL;  // 1601 to 1970 in 100 ns steps
  return static_cast<long long>((t.QuadPart - kEpochOffset) / 10000);
}

// Alertable, so that the wait also ends for queued completion routines.
void SleepMs(int ms) { SleepEx(static_cast<DWORD>(ms < 0 ? 0 : ms), TRUE); }

std::FILE* CreateFileNoFollow(const char* name) {
  const DWORD attributes = GetFileAttributesA(name);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return nullptr;
  return std::fopen(name, "w");
}

// The C runtime has no aligned_alloc; its own pair does the same.
void* AlignedAlloc(std::size_t alignment, std::size_t bytes) { return _aligned_malloc(bytes, alignment); }
void AlignedFree(void* block) { _aligned_free(block); }

int FileExists(const char* name) { return GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES ? 1 : 0; }

// The runtime's buffering stays; every protocol line is flushed by its writer.
void PrepareStandardStreams() {}

// ---------------------------------------------------------------------------
// Standard input.

namespace {

// One block at a time from a thread that may wait in ReadFile to the main
// thread, which must not.
class BlockReader {
 public:
  void Start(HANDLE handle, bool console) {
    std::thread([this, handle, console] { Run(handle, console); }).detach();
  }

  // Moves a waiting block into out (kPipeReadMax bytes); its size, or 0.
  int Take(char* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int n = size_;
    if (n == 0) return 0;
    std::memcpy(out, block_, static_cast<std::size_t>(n));
    size_ = 0;
    taken_.notify_one();
    return n;
  }

 private:
  void Run(HANDLE handle, bool console) {
    char buf[kPipeReadMax];
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(handle, buf, kPipeReadMax, &got, nullptr) || got == 0) {
        // End of a pipe or a file is final; the console only reports a
        // moment without input, so it is asked again.
        if (!console) return;
        SleepMs(1);
        continue;
      }
      std::unique_lock<std::mutex> lock(mutex_);
      taken_.wait(lock, [this] { return size_ == 0; });
      std::memcpy(block_, buf, got);
      size_ = static_cast<int>(got);
    }
  }

  std::mutex mutex_;
  std::condition_variable taken_;
  char block_[kPipeReadMax];
  int size_ = 0;
};

enum class InputKind { kUnknown, kPeekablePipe, kThreaded };

InputKind input_kind = InputKind::kUnknown;
PipeLineAssembler pipe_line;
BlockReader* reader = nullptr;  // lives until exit: its thread may still wait in ReadFile

void StartInput() {
  HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    SetConsoleMode(handle, mode & ~static_cast<DWORD>(ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT));
    FlushConsoleInputBuffer(handle);
    input_kind = InputKind::kThreaded;
    reader = new BlockReader;
    reader->Start(handle, true);
    return;
  }
  DWORD waiting = 0;
  if (PeekNamedPipe(handle, nullptr, 0, nullptr, &waiting, nullptr) || GetLastError() == ERROR_BROKEN_PIPE) {
    input_kind = InputKind::kPeekablePipe;  // a broken pipe is one whose writer has gone: end of input
    return;
  }
  input_kind = InputKind::kThreaded;
  reader = new BlockReader;
  reader->Start(handle, false);
}

// Up to kPipeReadMax bytes from a pipe that reports waiting bytes; 0 when none wait.
int ReadPeekablePipe(char* block) {
  HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
  DWORD waiting = 0;
  if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &waiting, nullptr) || waiting == 0) return 0;
  DWORD got = 0;
  if (!ReadFile(handle, block, kPipeReadMax, &got, nullptr)) return 0;
  return static_cast<int>(got);
}

}  // namespace

int ReadInput(char* text, int /*console: told by the handle itself*/) {
  text[0] = '\0';
  if (input_kind == InputKind::kUnknown) StartInput();
  char block[kPipeReadMax];
  const int n = input_kind == InputKind::kPeekablePipe ? ReadPeekablePipe(block) : reader->Take(block);
  if (n <= 0) return 0;
  return pipe_line.Feed(block, n, text, kInputTextSize);
}

// ---------------------------------------------------------------------------
// System timer resolution: 5 ms, within what the system offers, so that the
// 1 ms and 5 ms waits of the main loop and the pool are not stretched to the
// default tick.

namespace {
UINT timer_period = 0;  // the period begun at start-up; 0 when none
}  // namespace

const char* BeginTimerResolution() {
  TIMECAPS caps;
  if (timeGetDevCaps(&caps, sizeof caps) != TIMERR_NOERROR) return "error setting timer resolution\n";
  UINT period = 5;
  if (period < caps.wPeriodMin) period = caps.wPeriodMin;
  if (period > caps.wPeriodMax) period = caps.wPeriodMax;
  if (timeBeginPeriod(period) != TIMERR_NOERROR) return "Error setting timer resolution";
  timer_period = period;
  return nullptr;
}

void EndTimerResolution() {
  if (timer_period) timeEndPeriod(timer_period);
  timer_period = 0;
}

// ---------------------------------------------------------------------------
// NUMA binding.  The functions are looked up at run time, so the program
// still starts on systems that lack them; any failure leaves the thread unbound.

namespace {

constexpr int kThreadsBeforeBinding = 32;

template <typename Function>
Function* KernelFunction(const char* name) {
  HMODULE kernel = GetModuleHandleA("Kernel32.dll");
  if (!kernel) return nullptr;
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(kernel, name)));
}

// The NUMA node planned for search thread `index`, or -1.
int BestNumaNode(int index) {
  auto* get_info = KernelFunction<decltype(GetLogicalProcessorInformationEx)>("GetLogicalProcessorInformationEx");
  if (!get_info) return -1;
  DWORD length = 0;
  if (get_info(RelationAll, nullptr, &length)) return -1;  // a call without a buffer cannot succeed
  std::vector<std::uint8_t> info(length);
  if (length == 0 ||
      !get_info(RelationAll, reinterpret_cast<PSYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX>(info.data()), &length))
    return -1;
  return NumaNodeForThread(info.data(), length, index);
}

}  // namespace

void BindThreadToNumaNode(int index, int pool_size) {
  if (pool_size <= kThreadsBeforeBinding) return;
  const int node = BestNumaNode(index);
  if (node < 0) return;
  auto* node_mask = KernelFunction<decltype(GetNumaNodeProcessorMaskEx)>("GetNumaNodeProcessorMaskEx");
  auto* set_affinity = KernelFunction<decltype(SetThreadGroupAffinity)>("SetThreadGroupAffinity");
  if (!node_mask || !set_affinity) return;
  GROUP_AFFINITY affinity{};
  if (!node_mask(static_cast<USHORT>(node), &affinity)) return;
  set_affinity(GetCurrentThread(), &affinity, nullptr);
}
