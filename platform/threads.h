// Threads with suspension, priorities, exit codes and forced ends.
//
// Linux cannot stop or end another thread from outside, so both happen at safe points: every
// platform call a thread makes, the checkpoint below, and the platform's waits (Sleep, a message
// sent to another thread). Long-running thread code calls ThreadCheckpoint() in its loops.
// A forced end unwinds the target's stack from its safe point: destructors run, none of its own
// statements after that point do. Code between safe points must therefore not be noexcept
// functions that call platform services. While a thread unwinds, and once its entry has returned,
// its safe points let it go on, so that destructors may call the layer.
#pragma once

#include "platform/win32_types.h"

#include <atomic>

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

constexpr DWORD CREATE_SUSPENDED = 0x00000004;
constexpr DWORD STILL_ACTIVE = 259;
constexpr DWORD SUSPEND_FAILED = 0xFFFFFFFFu;

constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

// A new thread running entry(parameter); its result becomes the exit code. With CREATE_SUSPENDED
// it starts with a suspension count of 1 and runs nothing until resumed. None on failure.
HANDLE CreateThread(void* security, SIZE_T stackSize, LPTHREAD_START_ROUTINE entry,
                    LPVOID parameter, DWORD flags, DWORD* threadId);

// Each changes the suspension count by one and returns the count before, or SUSPEND_FAILED.
// SuspendThread returns once the target is held at a safe point (or inside a platform wait it
// will not leave until resumed), so it runs none of its own statements from then on.
DWORD SuspendThread(HANDLE thread);
DWORD ResumeThread(HANDLE thread);

// Ends the thread at its next safe point with `exitCode`; a suspended or waiting thread ends at
// once. Returns when the target has stopped for good. A thread ending itself unwinds at once.
BOOL TerminateThread(HANDLE thread, DWORD exitCode);
// STILL_ACTIVE while the thread lives, then its exit code: by then the thread has given back
// everything the layer lent it (window contexts) and runs nothing more of the layer's.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);

// The level (-2 to 2) last set; while the thread lives it is applied to the OS thread as a nice
// value as far as the process is allowed to. What cannot be applied is not an error; an ended
// thread keeps the level and nothing is applied.
int GetThreadPriority(HANDLE thread);
BOOL SetThreadPriority(HANDLE thread, int level);

// A pseudo handle that always names the calling thread.
HANDLE GetCurrentThread();
DWORD GetCurrentThreadId();
// A safe point: a suspension holds the caller here, a forced end wakes and ends it.
void Sleep(DWORD milliseconds);
// Gives up the handle; the thread object lives until the thread has ended and its handle is closed.
BOOL CloseHandle(HANDLE object);

namespace platform_detail {
// Non-zero while the calling thread has a suspension or a forced end pending.
extern constinit thread_local const std::atomic<int>* checkpointAttention;
void CheckpointSlowPath();
} // namespace platform_detail

// The cheap safe point for long loops: one thread-local load and one relaxed atomic load when
// nothing is pending.
inline void ThreadCheckpoint() {
    const std::atomic<int>* attention = platform_detail::checkpointAttention;
    if (attention != nullptr && attention->load(std::memory_order_relaxed) != 0) {
        platform_detail::CheckpointSlowPath();
    }
}
