// Windows implementation of the platform operations.
//
// Standard input comes in three kinds, told apart on the first read:
// - a console: a reader thread waits in ReadFile, which the console answers
//   with one whole line once the person presses Enter, while typing is echoed
//   as usual; the main loop only takes finished lines and so never waits for
//   a person in the middle of a line;
// - a pipe that can be peeked (what a chess GUI gives): PeekNamedPipe tells
//   whether bytes wait, and then one ReadFile takes a block of them;
// - anything else (a file redirected to the program, or a pipe that cannot
//   be peeked, as under some compatibility layers): read as a stream by the
//   same reader thread, since a plain read could wait for the next line.
// Every kind feeds one line assembler, which hands out one complete line at
// a time under the same rules as on Linux (platform/input_lines.h): the
// main loop reads one line per call, lines that arrived together wait there
// for the board editor's own reads, and an overlong line is cut whole.
#include "platform/platform.h"

#include <windows.h>

#include <mmsystem.h>
#include <io.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/large_pages.h"
#include "platform/numa_nodes.h"
#include "platform/input_lines.h"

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
  // binary: a book's bytes must not gain carriage returns
  std::FILE* f = std::fopen(name, "wb");
  // A device name (such as "NUL") opens a device, not a file.
  if (f && GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)))) != FILE_TYPE_DISK) {
    std::fclose(f);
    errno = kErrorNotRegularFile;
    return nullptr;
  }
  return f;
}

// The C runtime has no aligned_alloc; its own pair does the same.
void* AlignedAlloc(std::size_t alignment, std::size_t bytes) { return _aligned_malloc(bytes, alignment); }
void AlignedFree(void* block) { _aligned_free(block); }

// Large pages on Windows are locked in memory, so they need the lock-memory
// privilege ("Lock pages in memory", granted to an account by its
// administrator), and a process that holds it must still enable it in its
// token.  Without it the engine uses ordinary memory, as before.
namespace {

bool EnableLockMemoryPrivilege() {
  HANDLE token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
  TOKEN_PRIVILEGES wanted{};
  wanted.PrivilegeCount = 1;
  wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  bool enabled = false;
  if (LookupPrivilegeValueA(nullptr, "SeLockMemoryPrivilege", &wanted.Privileges[0].Luid)) {
    // The call succeeds also for a privilege the process does not hold;
    // only ERROR_NOT_ALL_ASSIGNED tells that case apart.
    enabled = AdjustTokenPrivileges(token, FALSE, &wanted, 0, nullptr, nullptr) && GetLastError() == ERROR_SUCCESS;
  }
  CloseHandle(token);
  return enabled;
}

}  // namespace

LargeBlock SystemLargePages(std::size_t bytes, bool refused) {
  const std::size_t page = GetLargePageMinimum();
  if (page == 0 || bytes < page || bytes > SIZE_MAX - page) return {};
  if (refused || !EnableLockMemoryPrivilege()) return {};
  const std::size_t size = (bytes + page - 1) / page * page;
  void* base = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT | MEM_LARGE_PAGES, PAGE_READWRITE);
  if (!base) return {};
  return LargeBlock{base, size, true};
}

void ReleaseSystemLargePages(const LargeBlock& block) { VirtualFree(block.base, 0, MEM_RELEASE); }

int FileExists(const char* name) { return GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES ? 1 : 0; }

int RemoveFileUnlessFolder(const char* name) {
  const DWORD attributes = GetFileAttributesA(name);
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  const bool link = attributes & FILE_ATTRIBUTE_REPARSE_POINT;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !link) return EISDIR;
  // A link to a folder is removed as a folder entry, without touching the folder.
  const BOOL removed = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryA(name) : DeleteFileA(name);
  return removed || GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : EACCES;
}

long long RegularFileSize(const char* name) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(name, GetFileExInfoStandard, &data)) return -1;
  if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return -1;
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Windows paths hold ':' after the drive letter.
char PathListSeparator() { return ';'; }

// The runtime's buffering stays; every protocol line is flushed by its writer.
void PrepareStandardStreams() {}

// ---------------------------------------------------------------------------
// Standard input.

namespace {

// One block at a time from a thread that may wait in ReadFile to the main
// thread, which must not (except when it asks to wait).
class BlockReader {
 public:
  void Start(HANDLE handle, bool console) {
    try {
      std::thread([this, handle, console] { Run(handle, console); }).detach();
    } catch (const std::system_error&) {
      ended_ = true;  // no thread, no input: the program still runs its job
    }
  }

  // Moves a waiting block into out (kInputReadMax bytes) and returns its
  // size; 0 when none waits (with `wait`, only once the input has ended).
  int Take(char* out, bool wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wait) changed_.wait(lock, [this] { return size_ > 0 || ended_; });
    const int n = size_;
    if (n == 0) return 0;
    std::memcpy(out, block_, static_cast<std::size_t>(n));
    size_ = 0;
    changed_.notify_all();
    return n;
  }

  // The input has ended and every block has been taken.
  bool Ended() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_ && size_ == 0;
  }

 private:
  void Run(HANDLE handle, bool console) {
    static char buf[kInputReadMax];  // the one reader thread's
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(handle, buf, kInputReadMax, &got, nullptr) || got == 0) {
        // The end of a pipe or a file is final; the console only reports a
        // moment without input (Ctrl-Z), so it is asked again.
        if (console) {
          SleepMs(1);
          continue;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
        changed_.notify_all();
        return;
      }
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return size_ == 0; });
      std::memcpy(block_, buf, got);
      size_ = static_cast<int>(got);
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  char block_[kInputReadMax];
  int size_ = 0;
  bool ended_ = false;
};

enum class InputKind { kUnknown, kPeekablePipe, kThreaded };

InputKind input_kind = InputKind::kUnknown;
bool input_ended = false;
LineAssembler pipe_line;
BlockReader* reader = nullptr;  // never freed: its thread may wait in ReadFile until exit

void StartInput() {
  HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  const bool console = GetConsoleMode(handle, &mode) != 0;
  if (console) {
    SetConsoleMode(handle, mode & ~static_cast<DWORD>(ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT));
    FlushConsoleInputBuffer(handle);
  } else {
    DWORD waiting = 0;
    if (PeekNamedPipe(handle, nullptr, 0, nullptr, &waiting, nullptr) || GetLastError() == ERROR_BROKEN_PIPE) {
      input_kind = InputKind::kPeekablePipe;  // a broken pipe is one whose writer has gone
      return;
    }
  }
  // A console, or input that cannot be peeked: the reader thread takes it.
  input_kind = InputKind::kThreaded;
  reader = new BlockReader;
  reader->Start(handle, console);
}

void EndOfInput() {
  input_ended = true;
  pipe_line.Finish();
}

// Up to kInputReadMax bytes from a pipe; without `wait`, only when bytes are
// waiting.  0 when nothing was read.
int ReadPipe(char* block, bool wait) {
  HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
  if (!wait) {
    DWORD waiting = 0;
    if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &waiting, nullptr)) {
      if (GetLastError() == ERROR_BROKEN_PIPE) EndOfInput();
      return 0;
    }
    if (waiting == 0) return 0;
  }
  DWORD got = 0;
  if (!ReadFile(handle, block, kInputReadMax, &got, nullptr) || got == 0) {
    EndOfInput();
    return 0;
  }
  return static_cast<int>(got);
}

// Reads one block into the line assembler (without `wait`, only what waits).
void ReadBlock(bool wait) {
  if (input_kind == InputKind::kUnknown) StartInput();
  if (input_ended) return;
  static char block[kInputReadMax];
  int n = 0;
  if (input_kind == InputKind::kPeekablePipe) {
    n = ReadPipe(block, wait);
  } else {
    n = reader->Take(block, wait);
    if (n == 0 && reader->Ended()) EndOfInput();
  }
  pipe_line.Feed(block, n);
}

}  // namespace

int InputAvailable(int /*console: told by the handle itself*/) {
  if (!pipe_line.HasLine()) ReadBlock(false);
  return pipe_line.HasLine() ? 1 : 0;
}

int ReadInputLine(char* buf, int size) {
  while (!pipe_line.HasLine() && !input_ended) ReadBlock(true);
  const int got = pipe_line.TakeLine(buf, size);
  if (got == kNoLine && size > 0) buf[0] = '\0';
  return got;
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

// The machine's NUMA plan, from its processor information; empty when that
// cannot be read.
NumaPlan MachineNumaPlan() {
  auto* get_info = KernelFunction<decltype(GetLogicalProcessorInformationEx)>("GetLogicalProcessorInformationEx");
  if (!get_info) return {};
  DWORD length = 0;
  if (get_info(RelationAll, nullptr, &length)) return {};  // a call without a buffer cannot succeed
  std::vector<std::uint8_t> info(length);
  if (length == 0 ||
      !get_info(RelationAll, reinterpret_cast<PSYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX>(info.data()), &length))
    return {};
  return MakeNumaPlan(info.data(), length);
}

// The NUMA node planned for search thread `index`, or -1.  The plan is made
// by the first thread that asks (the static's initialisation is thread-safe)
// and shared by every thread after it.
int BestNumaNode(int index) {
  static const NumaPlan plan = MachineNumaPlan();
  return plan.NodeOf(index);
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
