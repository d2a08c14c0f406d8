// Thread priorities as they reach the kernel: the layer's calls of setpriority are watched here
// (this program's own setpriority stands in front of the C library's and passes each call on).
#include "platform/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
std::mutex callsLock;
std::vector<id_t>& ThreadsReniced() {
    static std::vector<id_t> calls;
    return calls;
}
} // namespace

extern "C" int setpriority(__priority_which_t which, id_t who, int prio) noexcept {
    {
        std::lock_guard<std::mutex> guard(callsLock);
        ThreadsReniced().push_back(who);
    }
    return static_cast<int>(syscall(SYS_setpriority, which, who, prio));
}

namespace {

using namespace std::chrono_literals;

std::vector<id_t> TakeCalls() {
    std::lock_guard<std::mutex> guard(callsLock);
    std::vector<id_t> calls;
    calls.swap(ThreadsReniced());
    return calls;
}

std::atomic<bool> finish{false};
std::atomic<pid_t> workerLinuxId{0};

DWORD WaitForFinish(LPVOID) {
    workerLinuxId = static_cast<pid_t>(syscall(SYS_gettid));
    while (!finish) {
        Sleep(1);
    }
    return 0;
}

bool Ended(HANDLE thread) {
    DWORD code = STILL_ACTIVE;
    for (int waited = 0; waited < 10000; ++waited) {
        if (GetExitCodeThread(thread, &code) && code != STILL_ACTIVE) {
            return true;
        }
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

} // namespace

// A living thread's level is applied to its Linux thread; an ended thread keeps the level it is
// given, but its old Linux id, which the kernel may have handed on, is left alone.
TEST(ThreadPriority, EndedThreadKeepsItsLevelAndRenicesNothing) {
    for (bool endedByForce : {false, true}) {
        finish = false;
        workerLinuxId = 0;
        HANDLE thread = CreateThread(nullptr, 0, WaitForFinish, nullptr, 0, nullptr);
        while (workerLinuxId == 0) {
            std::this_thread::sleep_for(1ms);
        }
        TakeCalls();
        EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL));
        EXPECT_EQ(TakeCalls(), std::vector<id_t>{static_cast<id_t>(workerLinuxId.load())});

        if (endedByForce) {
            TerminateThread(thread, 2);
        } else {
            finish = true;
        }
        ASSERT_TRUE(Ended(thread));
        EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST));
        EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_LOWEST));
        EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_LOWEST);
        EXPECT_TRUE(TakeCalls().empty()) << (endedByForce ? "ended by force" : "returned");
        CloseHandle(thread);
    }
}
