// Thread objects and their safe points, over one record per thread (thread_record.h). Implements
// platform/threads.h, and the core's thread_wait.h and thread_end.h.
#include "platform/threads.h"

#include "platform/core/thread_end.h"
#include "platform/core/thread_record.h"
#include "platform/core/thread_wait.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform_detail {
// Points at the attention flag inside the calling thread's record, and is null while the thread
// has none. It is set together with currentRecord and does not keep the record alive itself.
constinit thread_local const std::atomic<int>* checkpointAttention = nullptr;
}

namespace {

// Thrown at a safe point of a thread that is being ended; caught only by the thread's own start.
struct ThreadTermination {};

// Cannot collide with a table handle: those start at 0x1000 and rise by 4, while -2 is not a
// multiple of 4.
const HANDLE currentThreadPseudoHandle = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-2));

// Guards the table and the next number only. It is never held together with a record's lock:
// Lookup copies the shared pointer and lets go first.
std::mutex handleTableLock;
std::unordered_map<std::uintptr_t, std::shared_ptr<ThreadRecord>> handleTable;
std::uintptr_t nextHandleNumber = 0x1000;
std::atomic<DWORD> nextThreadId{1};

// Slots are filled from the front and never emptied, so a thread that is ending can walk them
// without a lock.
constexpr int MAX_THREAD_END_RELEASES = 4;
constinit std::atomic<void (*)()> threadEndReleases[MAX_THREAD_END_RELEASES]{};

thread_local std::shared_ptr<ThreadRecord> currentRecord;

// What breaks the platform waits (BreakPlatformWaitsFor); `serve` is set before `due`.
std::atomic<bool (*)(const ThreadRecord&)> waitBreakerDue{nullptr};
std::atomic<void (*)()> waitBreakerServe{nullptr};

// Runs with a record's lock held, the waiter's own or that of the thread being ended, so due must
// not take a record's lock itself.
bool WaitBreakerDue(const ThreadRecord& waiter) {
    bool (*due)(const ThreadRecord&) = waitBreakerDue.load();
    return due != nullptr && due(waiter);
}

void ServeWaitBreaker() {
    if (void (*serve)() = waitBreakerServe.load()) {
        serve();
    }
}

// Read once at start-up, because on Linux this call reports the calling thread's value, which
// ApplyPriority may have changed later.
const int processBaseNice = getpriority(PRIO_PROCESS, 0);

pid_t OsThreadId() {
    return static_cast<pid_t>(syscall(SYS_gettid));
}

// The nice value of a level, relative to the nice value the process started with.
void ApplyPriority(const ThreadRecord& record) {
    // The thread has not started yet. An id of 0 would make setpriority act on the calling thread
    // instead; RunThread applies the stored level later.
    if (record.osThreadId == 0) {
        return;
    }
    // A higher level means a lower nice value: from base 0, level 2 gives -10 and level -2 gives
    // 10. From base 15, level -2 would give 25 and is held at 19.
    int nice = std::clamp(processBaseNice - 5 * record.priority, -20, 19);
    setpriority(PRIO_PROCESS, static_cast<id_t>(record.osThreadId), nice);
}

// Must follow each change of the three fields it reads, under the record's lock once the record is
// shared. Relaxed order is enough, since the flag is only a hint and the slow path reads the
// fields again under the lock.
void UpdateAttention(ThreadRecord& record) {
    bool pending = record.suspendCount > 0 || record.terminateRequested;
    record.attention.store(pending && !record.leaving ? 1 : 0, std::memory_order_relaxed);
}

// From here on the thread's safe points let it go on: it is on its way out.
void MarkLeaving(ThreadRecord& record) {
    record.leaving = true;
    UpdateAttention(record);
}

std::shared_ptr<ThreadRecord> RecordOfCurrentThread() {
    // Threads started by CreateThread get their record from RunThread; others get one here. Such a
    // record is not entered in the handle table, so only the pseudo handle leads to it.
    if (!currentRecord) {
        auto record = std::make_shared<ThreadRecord>();
        record->id = nextThreadId.fetch_add(1);
        record->osThreadId = OsThreadId();
        currentRecord = record;
        platform_detail::checkpointAttention = &record->attention;
    }
    return currentRecord;
}

// Returns shared ownership, so the record outlives a CloseHandle made by another thread meanwhile.
std::shared_ptr<ThreadRecord> Lookup(HANDLE thread) {
    if (thread == currentThreadPseudoHandle) {
        return RecordOfCurrentThread();
    }
    std::lock_guard<std::mutex> guard(handleTableLock);
    auto found = handleTable.find(reinterpret_cast<std::uintptr_t>(thread));
    return found == handleTable.end() ? nullptr : found->second;
}

// Holds the calling thread while it is suspended; unwinds it when it is being ended. A thread
// that is leaving already passes: a second unwinding would end the process.
void HoldWhileSuspended(ThreadRecord& record, std::unique_lock<std::mutex>& held) {
    for (;;) {
        if (record.leaving) {
            return;
        }
        // Tested before the suspension count, so that a suspended thread can be ended without
        // being resumed.
        if (record.terminateRequested) {
            // Marked before the throw because destructors run by the unwinding may reach safe
            // points, and unlocked so that they can take the record's lock.
            MarkLeaving(record);
            held.unlock();
            throw ThreadTermination{};
        }
        if (record.suspendCount == 0) {
            return;
        }
        // Tells a waiting SuspendThread that this thread has stopped. The loop then tests
        // everything again after each wake-up, since the condition variable also serves other
        // changes.
        record.heldAtCheckpoint = true;
        record.changed.notify_all();
        record.changed.wait(held);
        record.heldAtCheckpoint = false;
    }
}

void RunThread(std::shared_ptr<ThreadRecord> record, LPTHREAD_START_ROUTINE entry,
               LPVOID parameter) {
    currentRecord = record;
    platform_detail::checkpointAttention = &record->attention;
    DWORD code = 0;
    try {
        {
            std::unique_lock<std::mutex> held(record->lock);
            // Set under the same lock as the priority: a SetThreadPriority before this only stores
            // the level, which the next line applies; one after it finds the id and applies the
            // level itself.
            record->osThreadId = OsThreadId();
            ApplyPriority(*record);
            // A thread created suspended waits here before its entry. Being inside the try block,
            // one that is ended while still held never runs the entry and takes the terminate
            // code.
            HoldWhileSuspended(*record, held);
        }
        code = entry(parameter);
        // The entry's result stands even if a forced end was requested but met no safe point
        // before the return.
        std::lock_guard<std::mutex> guard(record->lock);
        MarkLeaving(*record);
    } catch (const ThreadTermination&) {
        // Whoever threw has already marked the record as leaving, so only the code is left to
        // fetch.
        std::lock_guard<std::mutex> guard(record->lock);
        code = record->terminateCode;
    }
    // Everything the thread holds goes back before its end is visible.
    for (auto& slot : threadEndReleases) {
        if (void (*release)() = slot.load()) {
            release();
        }
    }
    // Comes after the releases, since a release that asked for the current record would otherwise
    // be given a new one. The parameter still keeps the old record alive.
    currentRecord.reset();
    platform_detail::checkpointAttention = nullptr;
    std::lock_guard<std::mutex> guard(record->lock);
    // Pairs with the acquire load in GetExitCodeThread, which takes no lock: whoever reads the
    // final code also sees what the releases did.
    record->exitCode.store(code, std::memory_order_release);
    record->finished = true;
    record->changed.notify_all();
}

} // namespace

namespace platform_detail {
void CheckpointSlowPath() {
    // Uses the record without a test, so the calling thread must already have one.
    ThreadRecord& record = *currentRecord;
    std::unique_lock<std::mutex> held(record.lock);
    HoldWhileSuspended(record, held);
}
} // namespace platform_detail

std::shared_ptr<ThreadRecord> CurrentThreadRecord() {
    return RecordOfCurrentThread();
}

void ReleaseAtEveryThreadEnd(void (*release)()) {
    for (auto& slot : threadEndReleases) {
        void (*empty)() = nullptr;
        // A failed exchange puts the slot's content into empty, which lets the second test
        // recognise the same release. With A and B stored, adding B again passes over A and stops
        // at the second slot.
        if (slot.compare_exchange_strong(empty, release) || empty == release) {
            return;
        }
    }
    std::abort(); // more releases than the layer has room for: a fault of the layer itself
}

bool WaitAtSafePoint(const std::function<bool()>& ready, long timeoutMs) {
    std::shared_ptr<ThreadRecord> self = RecordOfCurrentThread();
    ThreadRecord& record = *self;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> held(record.lock);
    // From here the thread counts as stopped, and the notification lets a SuspendThread waiting
    // for that return.
    record.inPlatformWait = true;
    record.changed.notify_all();
    bool isReady = false;
    // Once a forced end is requested there is no waiting at all. A thread already leaving because
    // of it gets false back at once, even from a Sleep in a destructor.
    while (!record.terminateRequested) {
        if (WaitBreakerDue(record)) {
            // Serving runs ordinary code, so the thread does not count as stopped meanwhile.
            // Everything is tested again afterwards because the lock was open.
            record.inPlatformWait = false;
            held.unlock();
            ServeWaitBreaker();
            held.lock();
            record.inPlatformWait = true;
            continue;
        }
        if (ready()) {
            isReady = true;
            break;
        }
        if (timeoutMs < 0) {
            record.changed.wait(held);
        } else if (record.changed.wait_until(held, deadline) == std::cv_status::timeout) {
            // One last test, since the condition may have come true just as the time ran out.
            isReady = ready();
            break;
        }
    }
    record.inPlatformWait = false;
    // A pending suspension holds the thread here, after its wait is over; a forced end throws from
    // here, and the caller never sees the result.
    HoldWhileSuspended(record, held);
    return isReady;
}

void BreakPlatformWaitsFor(bool (*due)(const ThreadRecord& waiter), void (*serve)()) {
    // In the other order a waiter could find work due with nothing to serve it, and would go round
    // its loop without sleeping.
    waitBreakerServe.store(serve);
    waitBreakerDue.store(due);
}

void WakeThreadRecord(const std::shared_ptr<ThreadRecord>& thread) {
    if (thread) {
        // With the lock held, the waiter is either before its test or already asleep, so the
        // notification cannot fall between the two and be lost.
        std::lock_guard<std::mutex> guard(thread->lock);
        thread->changed.notify_all();
    }
}

HANDLE CreateThread(void* /*security*/, SIZE_T /*stackSize*/, LPTHREAD_START_ROUTINE entry,
                    LPVOID parameter, DWORD flags, DWORD* threadId) {
    if (entry == nullptr) {
        return nullptr;
    }
    auto record = std::make_shared<ThreadRecord>();
    record->id = nextThreadId.fetch_add(1);
    // Set before the thread exists, hence without the lock; the new thread finds the count at its
    // first safe point.
    record->suspendCount = (flags & CREATE_SUSPENDED) != 0 ? 1 : 0;
    UpdateAttention(*record);
    try {
        // Nobody joins the thread; its end shows through the record, of which RunThread holds its
        // own share. It may be running before its handle and id are handed out below.
        std::thread(RunThread, record, entry, parameter).detach();
    } catch (const std::system_error&) {
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(handleTableLock);
    std::uintptr_t number = nextHandleNumber;
    nextHandleNumber += 4;
    handleTable.emplace(number, record);
    if (threadId != nullptr) {
        *threadId = record->id;
    }
    return reinterpret_cast<HANDLE>(number);
}

DWORD SuspendThread(HANDLE thread) {
    std::shared_ptr<ThreadRecord> target = Lookup(thread);
    if (!target) {
        return SUSPEND_FAILED;
    }
    std::unique_lock<std::mutex> held(target->lock);
    DWORD previous = static_cast<DWORD>(target->suspendCount++);
    UpdateAttention(*target);
    // A thread suspending itself stops inside this call and gets the result only after another
    // thread has resumed it.
    if (target == currentRecord) {
        HoldWhileSuspended(*target, held);
    } else if (previous == 0) {
        // Returns only once the target has stopped at a safe point or ended, so a target busy in
        // its own code delays the caller. When the count was already above 0 there is no wait.
        target->changed.wait(held, [&] {
            return target->heldAtCheckpoint || target->inPlatformWait || target->finished;
        });
    }
    return previous;
}

DWORD ResumeThread(HANDLE thread) {
    std::shared_ptr<ThreadRecord> target = Lookup(thread);
    if (!target) {
        return SUSPEND_FAILED;
    }
    std::lock_guard<std::mutex> guard(target->lock);
    // Returns the count before the call: from 2 it goes to 1, returns 2, and the thread stays
    // held.
    DWORD previous = static_cast<DWORD>(target->suspendCount);
    if (target->suspendCount > 0) {
        --target->suspendCount;
    }
    UpdateAttention(*target);
    target->changed.notify_all();
    return previous;
}

BOOL TerminateThread(HANDLE thread, DWORD exitCode) {
    std::shared_ptr<ThreadRecord> target = Lookup(thread);
    if (!target) {
        return FALSE;
    }
    std::shared_ptr<ThreadRecord> self = RecordOfCurrentThread();
    std::unique_lock<std::mutex> held(target->lock);
    if (target->finished) {
        return TRUE;
    }
    // The first request decides the exit code; later ones only wait for the end.
    if (!target->terminateRequested) {
        target->terminateRequested = true;
        target->terminateCode = exitCode;
        UpdateAttention(*target);
        target->changed.notify_all();
    }
    if (target == self) {
        if (target->leaving) {
            return TRUE; // on its way out already
        }
        // The thread ends itself by unwinding to RunThread, so this call does not return.
        MarkLeaving(*target);
        held.unlock();
        throw ThreadTermination{};
    }
    // A thread that has handed work over to this one (a fatal message) waits for it and never
    // ends.
    for (;;) {
        // The lock is the target's but the work due is the caller's own, hence self. The lock is
        // released while serving so that the target can go on towards its end.
        target->changed.wait(held, [&] { return target->finished || WaitBreakerDue(*self); });
        if (target->finished) {
            return TRUE;
        }
        held.unlock();
        ServeWaitBreaker();
        held.lock();
    }
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
    std::shared_ptr<ThreadRecord> target = Lookup(thread);
    if (!target || exitCode == nullptr) {
        return FALSE;
    }
    *exitCode = target->exitCode.load(std::memory_order_acquire);
    return TRUE;
}

int GetThreadPriority(HANDLE thread) {
    std::shared_ptr<ThreadRecord> target = Lookup(thread);
    if (!target) {
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    // Reports the level last stored, whether or not the system granted the matching nice value.
    std::lock_guard<std::mutex> guard(target->lock);
    return target->priority;
}

BOOL SetThreadPriority(HANDLE thread, int level) {
    std::shared_ptr<ThreadRecord> target = Lookup(thread);
    if (!target || level < THREAD_PRIORITY_LOWEST || level > THREAD_PRIORITY_HIGHEST) {
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(target->lock);
    target->priority = level;
    // An ended thread's Linux id may already name another thread or process.
    if (!target->finished) {
        ApplyPriority(*target);
    }
    return TRUE;
}

// The value means whichever thread uses it, so handing it to another thread makes it name that
// one.
HANDLE GetCurrentThread() {
    return currentThreadPseudoHandle;
}

DWORD GetCurrentThreadId() {
    return RecordOfCurrentThread()->id;
}

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        // The second checkpoint catches a suspension or forced end that arrived during the yield.
        ThreadCheckpoint();
        std::this_thread::yield();
        ThreadCheckpoint();
        return;
    }
    // The condition never holds, so the sleep ends with its time, or by the throw of a forced end.
    WaitAtSafePoint([] { return false; }, static_cast<long>(milliseconds));
}

BOOL CloseHandle(HANDLE object) {
    if (object == currentThreadPseudoHandle) {
        return TRUE;
    }
    std::lock_guard<std::mutex> guard(handleTableLock);
    // Drops only the table's share of the record: a running thread goes on, and closing the same
    // handle twice returns FALSE.
    return handleTable.erase(reinterpret_cast<std::uintptr_t>(object)) > 0 ? TRUE : FALSE;
}
