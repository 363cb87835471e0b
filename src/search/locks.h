// The program's three spinlocks.
//
// spinlock1 serialises every output line (and its copy in the log);
// spinlock2 serialises the search progress output and the summing of the
// threads' counters and is always taken before spinlock1; spinlock3 guards
// the per-depth node totals and is never held with another lock.  The
// critical sections are a few microseconds long (one formatted line), so a
// spinning lock that yields the processor is cheaper than a mutex and can
// never be left uninitialised: the locks live for the whole program.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

class Spinlock {
 public:
  void lock() noexcept {
    while (flag_.test_and_set(std::memory_order_acquire)) {
      while (flag_.test(std::memory_order_relaxed)) std::this_thread::yield();
    }
  }
  void unlock() noexcept { flag_.clear(std::memory_order_release); }

 private:
  std::atomic_flag flag_ = ATOMIC_FLAG_INIT;
};

using SpinGuard = std::lock_guard<Spinlock>;

extern Spinlock spinlock1;
extern Spinlock spinlock2;
extern Spinlock spinlock3;
