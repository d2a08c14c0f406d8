// The record behind a thread of the layer: one lock and one condition variable; every change of
// suspension, termination or waiting happens under that lock, and `attention` mirrors "something
// is pending" for the lock-free checkpoint.
#pragma once

#include "platform/threads.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <sys/types.h>

struct ThreadRecord {
    std::mutex lock;
    std::condition_variable changed;
    std::atomic<int> attention{0};
    int suspendCount = 0;
    bool terminateRequested = false;
    DWORD terminateCode = 0;
    // The thread is leaving: its entry has returned or a forced end is unwinding it. Its safe
    // points neither hold nor end it any more, so that destructors and the releases of its end
    // may call the layer.
    bool leaving = false;
    bool heldAtCheckpoint = false;
    bool inPlatformWait = false;
    bool finished = false;
    std::atomic<DWORD> exitCode{STILL_ACTIVE};
    int priority = THREAD_PRIORITY_NORMAL;
    pid_t osThreadId = 0;
    DWORD id = 0;
};
