// Waiting, on a test's own thread, for what another thread does: polls the condition every
// millisecond without taking part in the platform's message handling.
#pragma once

#include <chrono>
#include <thread>

// True once condition() holds; false when the limit passes first.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
