// A value that both threads read and write: always stored and loaded whole (std::atomic).
// Plain assignment and reading use relaxed order, which is all a field needs when only wholeness
// matters; Publish/Acquire order the data written before a store with the reads after a load.
#pragma once

#include <atomic>
#include <cstdint>

template <typename T>
class SharedValue {
  public:
    static_assert(std::atomic<T>::is_always_lock_free, "shared fields must be lock-free");

    constexpr SharedValue(T initial) : value(initial) {}
    SharedValue(const SharedValue&) = delete;
    SharedValue& operator=(const SharedValue&) = delete;

    operator T() const { return value.load(std::memory_order_relaxed); }
    SharedValue& operator=(T newValue) {
        value.store(newValue, std::memory_order_relaxed);
        return *this;
    }

    // Store after the data it announces is complete; Acquire before reading that data.
    void Publish(T newValue) { value.store(newValue, std::memory_order_release); }
    T Acquire() const { return value.load(std::memory_order_acquire); }

    // Atomic read-modify-write; returns the value before.
    T FetchAdd(T delta) { return value.fetch_add(delta, std::memory_order_relaxed); }

  private:
    std::atomic<T> value;
};

using SharedInt = SharedValue<std::int32_t>;
using SharedDouble = SharedValue<double>;
