// The thread service against real threads: suspension at safe points, forced ends, exit codes.
#include "platform/threads.h"

#include "platform/core/thread_wait.h"
#include "tests/support/wait_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Shared by a test and the thread it starts, hence the atomics. It lives on the test's stack and
// the thread has only a plain pointer to it, so the thread must have ended before the test
// returns.
struct Worker {
    std::atomic<long> counter{0};
    std::atomic<bool> started{false};
    std::atomic<bool> finish{false};
    std::atomic<bool> afterSafePoint{false};
    std::atomic<bool> unwound{false};
};

// Counts as fast as it can, passing a safe point each time round, until asked to finish.
DWORD BusyLoop(LPVOID parameter) {
    auto* w = static_cast<Worker*>(parameter);
    w->started = true;
    while (!w->finish.load()) {
        w->counter.fetch_add(1);
        // Suspension and forced ends take effect at safe points. Without this call the loop would
        // offer none, and a SuspendThread or TerminateThread on it would have nothing to act at.
        ThreadCheckpoint();
    }
    // Returned only when the loop was asked to finish, so 42 as exit code tells a normal end from
    // a forced one.
    return 42;
}

// Its destructor leaves a trace in the Worker, which shows whether the thread's stack was unwound
// or simply dropped.
struct UnwindWitness {
    Worker* w;
    ~UnwindWitness() { w->unwound = true; }
};

// Sleeps for a minute with `Guard` on its stack, to be ended by force meanwhile.
template <typename Guard>
DWORD SleepLongWith(LPVOID parameter) {
    auto* w = static_cast<Worker*>(parameter);
    Guard guard{w};
    w->started = true;
    Sleep(60000);
    // Reached only if Sleep returns normally; a forced end leaves the function from within Sleep
    // and must skip it.
    w->afterSafePoint = true;
    return 1;
}
constexpr auto SleepLong = SleepLongWith<UnwindWitness>;

// Gives STILL_ACTIVE while the thread has not ended. It uses EXPECT_TRUE because a fatal assertion
// cannot be used in a function that returns a value.
DWORD ExitCodeOf(HANDLE thread) {
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    return code;
}

} // namespace

TEST(Threads, SuspensionCountGoesUpAndDownByOne) {
    Worker w;
    HANDLE thread = CreateThread(nullptr, 0, BusyLoop, &w, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(w.started); // created suspended: runs nothing
    // Both calls return the count as it was before. Created suspended, the thread has count 1, and
    // this makes it 2; the two resumes then return 2 and 1, and only the second lets it run.
    EXPECT_EQ(SuspendThread(thread), 1u);
    EXPECT_EQ(ResumeThread(thread), 2u);
    EXPECT_EQ(ResumeThread(thread), 1u);
    ASSERT_TRUE(WaitFor([&] { return w.counter > 0; }));
    EXPECT_EQ(ResumeThread(thread), 0u); // not suspended: stays at 0
    // The same again from 0 on a running thread: suspending returns 0 and 1, resuming 2 and 1,
    // after which it runs and can see the request to finish.
    EXPECT_EQ(SuspendThread(thread), 0u);
    EXPECT_EQ(SuspendThread(thread), 1u);
    EXPECT_EQ(ResumeThread(thread), 2u);
    EXPECT_EQ(ResumeThread(thread), 1u);
    w.finish = true;
    ASSERT_TRUE(WaitFor([&] { return ExitCodeOf(thread) != STILL_ACTIVE; }));
    EXPECT_EQ(ExitCodeOf(thread), 42u); // the entry's result
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(Threads, SuspendedThreadRunsNoneOfItsCodeUntilResumed) {
    Worker w;
    HANDLE thread = CreateThread(nullptr, 0, BusyLoop, &w, 0, nullptr);
    // Waits until the loop is well under way, so that the suspension meets a thread that is really
    // running.
    ASSERT_TRUE(WaitFor([&] { return w.counter > 1000; }));
    SuspendThread(thread);
    // Read straight after SuspendThread, so that call must not return before the thread has
    // stopped. If it did, a late increment would make the comparison below fail.
    long held = w.counter;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(w.counter, held);
    EXPECT_EQ(ExitCodeOf(thread), STILL_ACTIVE);
    ResumeThread(thread);
    EXPECT_TRUE(WaitFor([&] { return w.counter > held + 1000; }));
    w.finish = true;
    TerminateThread(thread, 9); // may meet it finishing: either way it ends
    // Checked without waiting: once TerminateThread has returned, the thread has ended, with 9 or
    // with its own 42.
    EXPECT_NE(ExitCodeOf(thread), STILL_ACTIVE);
    CloseHandle(thread);
}

TEST(Threads, ForcedEndGivesTheCodeWhereverTheThreadIs) {
    struct Case {
        const char* state;
        bool resume, suspendAfterStart;
        DWORD code;
    } cases[] = {
        {"running", true, false, 2},
        {"suspended while running", true, true, 0},
        {"never resumed", false, false, 1},
    };
    for (const Case& c : cases) {
        Worker w;
        // Every case starts suspended, which makes the third one certain never to have entered its
        // function.
        HANDLE thread = CreateThread(nullptr, 0, BusyLoop, &w, CREATE_SUSPENDED, nullptr);
        if (c.resume) {
            ResumeThread(thread);
            ASSERT_TRUE(WaitFor([&] { return w.counter > 0; })) << c.state;
        }
        if (c.suspendAfterStart) {
            SuspendThread(thread);
        }
        EXPECT_TRUE(TerminateThread(thread, c.code)) << c.state;
        EXPECT_EQ(ExitCodeOf(thread), c.code) << c.state;
        // A thread that was never resumed must end without running any of its entry function, not
        // even to be woken for the end.
        EXPECT_EQ(w.started.load(), c.resume) << c.state;
        // The counter must stand still from here on, which shows that the thread is really gone
        // and not merely reported as ended.
        long after = w.counter;
        std::this_thread::sleep_for(10ms);
        EXPECT_EQ(w.counter, after) << c.state;
        EXPECT_TRUE(CloseHandle(thread));
    }
}

TEST(Threads, ForcedEndWakesASleepingThreadAndUnwindsItsStack) {
    Worker w;
    HANDLE thread = CreateThread(nullptr, 0, SleepLong, &w, 0, nullptr);
    ASSERT_TRUE(WaitFor([&] { return w.started.load(); }));
    // The started flag is set just before Sleep; the short pause gives the thread time to get into
    // it.
    std::this_thread::sleep_for(10ms);
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(TerminateThread(thread, 5));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s); // not the minute it asked for
    EXPECT_EQ(ExitCodeOf(thread), 5u);
    EXPECT_TRUE(w.unwound);         // destructors ran
    EXPECT_FALSE(w.afterSafePoint); // its own statements after Sleep did not
    CloseHandle(thread);
}

// A destructor that calls the layer while a forced end unwinds: its safe points let it go on.
struct CallsTheLayerWhenDestroyed {
    Worker* w;
    // Runs while the forced end is already unwinding the stack. None of these calls may stop the
    // thread or start a second unwinding from inside a destructor.
    ~CallsTheLayerWhenDestroyed() {
        ThreadCheckpoint();
        Sleep(1);
        // If this took effect, the thread would be held with nobody to resume it and
        // TerminateThread in the test would wait for it.
        SuspendThread(GetCurrentThread());
        // Must not replace the code of the end in progress: the test expects 5, not 99.
        TerminateThread(GetCurrentThread(), 99);
        // Comes last, so the flag also proves that all four calls above returned.
        w->unwound = true;
    }
};

TEST(Threads, ForcedEndUnwindsPastDestructorsThatCallTheLayer) {
    for (bool suspendedFirst : {false, true}) {
        Worker w;
        HANDLE thread =
            CreateThread(nullptr, 0, SleepLongWith<CallsTheLayerWhenDestroyed>, &w, 0, nullptr);
        ASSERT_TRUE(WaitFor([&] { return w.started.load(); }));
        // With the thread suspended as well as asleep, the forced end has to get it past both
        // before it can unwind.
        if (suspendedFirst) {
            SuspendThread(thread);
        }
        EXPECT_TRUE(TerminateThread(thread, 5));
        EXPECT_EQ(ExitCodeOf(thread), 5u) << "suspended first: " << suspendedFirst;
        // Read with no further wait, so the destructors must have finished by the time
        // TerminateThread returns.
        EXPECT_TRUE(w.unwound);
        EXPECT_FALSE(w.afterSafePoint);
        CloseHandle(thread);
    }
}

// A thread blocked in a platform wait counts as stopped: suspending it does not wait for it to
// come out, and when its wait ends it stays held until it is resumed.
TEST(Threads, SuspensionOfAWaitingThreadTakesEffectWhenItsWaitEnds) {
    struct Waiter {
        std::shared_ptr<ThreadRecord> record;
        std::atomic<bool> ready{false};
        std::atomic<bool> waiting{false};
        std::atomic<bool> returned{false};
    } waiter;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            auto* w = static_cast<Waiter*>(parameter);
            // Stored before the waiting flag is set. The record itself is not atomic, so the test
            // may read it only after it has seen that flag.
            w->record = CurrentThreadRecord();
            w->waiting = true;
            WaitAtSafePoint([w] { return w->ready.load(); }, -1);
            w->returned = true;
            return 0;
        },
        &waiter, 0, nullptr);
    ASSERT_TRUE(WaitFor([&] { return waiter.waiting.load(); }));
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(SuspendThread(thread), 0u); // returns although the wait has not ended
    // Set before the wake, so that the condition already holds when the thread looks at it again.
    waiter.ready = true;
    WakeThreadRecord(waiter.record);
    std::this_thread::sleep_for(30ms);
    // The wait is over, but the thread is held by the suspension and has not reached the statement
    // after it. The pause before gives a wrong release time to show.
    EXPECT_FALSE(waiter.returned);
    ResumeThread(thread);
    EXPECT_TRUE(WaitFor([&] { return waiter.returned.load(); }));
    EXPECT_TRUE(WaitFor([&] { return ExitCodeOf(thread) == 0; }));
    CloseHandle(thread);
}

TEST(Threads, PriorityKeepsTheLevelThatWasSet) {
    Worker w;
    HANDLE thread = CreateThread(nullptr, 0, BusyLoop, &w, CREATE_SUSPENDED, nullptr);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
    // Goes through every level from -2 to 2, so the calls with 3 and -3 below are just outside the
    // range on either side.
    for (int level = THREAD_PRIORITY_LOWEST; level <= THREAD_PRIORITY_HIGHEST; ++level) {
        EXPECT_TRUE(SetThreadPriority(thread, level));
        EXPECT_EQ(GetThreadPriority(thread), level);
    }
    EXPECT_FALSE(SetThreadPriority(thread, 3));
    EXPECT_FALSE(SetThreadPriority(thread, -3));
    // The refused calls change nothing: the level is still the last one that the loop set.
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_HIGHEST);
    // Set while the thread has not run yet; the level must still be there after it has started.
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL));
    ResumeThread(thread);
    ASSERT_TRUE(WaitFor([&] { return w.counter > 0; }));
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_BELOW_NORMAL);
    TerminateThread(thread, 0);
    CloseHandle(thread);

    // The test's own thread goes on to run other tests, so its level is saved here and put back at
    // the end.
    int own = GetThreadPriority(GetCurrentThread());
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_ABOVE_NORMAL);
    SetThreadPriority(GetCurrentThread(), own);
}

TEST(Threads, UnknownHandlesAreRefused) {
    // A value that no CreateThread call here returned. Each function must refuse it with its own
    // failure value instead of using it as a pointer.
    HANDLE bogus = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x7777));
    DWORD code = 0;
    EXPECT_EQ(SuspendThread(bogus), SUSPEND_FAILED);
    EXPECT_EQ(ResumeThread(bogus), SUSPEND_FAILED);
    EXPECT_FALSE(TerminateThread(bogus, 0));
    EXPECT_FALSE(GetExitCodeThread(bogus, &code));
    EXPECT_EQ(GetThreadPriority(bogus), THREAD_PRIORITY_ERROR_RETURN);
    EXPECT_FALSE(CloseHandle(bogus));
    // A thread without an entry function is refused at creation and gets no handle.
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
}
