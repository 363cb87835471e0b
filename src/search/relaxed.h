// A value shared between threads whose every access is a relaxed atomic.
//
// Flags and counters that one thread writes while others poll them (the stop
// byte, the mode byte, iteration depths, published scores) must be atomics in
// C++ or the program has a data race.  Relaxed order is enough for them: each
// reader polls again and never derives the validity of other data from them;
// the hand-overs that do publish data (a thread's state byte) use explicit
// release/acquire instead.  The wrapper keeps the call sites plain: reading
// converts, writing assigns.  On x86 and ARM these are ordinary loads and
// stores, so the hot path costs nothing extra.
#pragma once

#include <atomic>

template <typename T>
class Relaxed {
 public:
  constexpr Relaxed() noexcept : v_(T{}) {}
  constexpr Relaxed(T v) noexcept : v_(v) {}
  Relaxed(const Relaxed& o) noexcept : v_(o.load()) {}
  Relaxed& operator=(const Relaxed& o) noexcept {
    store(o.load());
    return *this;
  }
  Relaxed& operator=(T v) noexcept {
    store(v);
    return *this;
  }
  operator T() const noexcept { return load(); }
  T load() const noexcept { return v_.load(std::memory_order_relaxed); }
  void store(T v) noexcept { v_.store(v, std::memory_order_relaxed); }
  // Sets the value from `expected` to `desired` only if it still holds `expected`.
  bool compare_exchange(T expected, T desired) noexcept {
    return v_.compare_exchange_strong(expected, desired, std::memory_order_relaxed);
  }
  std::atomic<T>& raw() noexcept { return v_; }

  // Increments for values that only one thread ever changes (a thread's own
  // counters): a relaxed load and store, no locked read-modify-write.
  T operator++() noexcept {
    T n = static_cast<T>(load() + 1);
    store(n);
    return n;
  }
  T operator++(int) noexcept {
    T o = load();
    store(static_cast<T>(o + 1));
    return o;
  }
  Relaxed& operator+=(T d) noexcept {
    store(static_cast<T>(load() + d));
    return *this;
  }

 private:
  std::atomic<T> v_;
};
