// SendMessageA of platform/message_loop.h. On the interface thread it is a call of the window
// procedure. From another thread the message travels as a task to the interface thread,
// whichever of its loops is running; the sender waits at a safe point for the result. The
// message record is shared, so that it outlives a sender that is ended while it waits: the
// interface thread then drops it, or, if it is already handling it, finishes before the sender's
// stack goes away.
#include "platform/core/interface_thread.h"
#include "platform/core/thread_wait.h"
#include "platform/core/window_record.h"
#include "platform/message_loop.h"
#include "platform/threads.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

enum SentState { Pending, Handling, Done, Abandoned };

struct SentMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::shared_ptr<ThreadRecord> sender;
    std::mutex lock;
    std::condition_variable handled;
    std::atomic<int> state{Pending};
    LRESULT result = 0;
};

void Serve(const std::shared_ptr<SentMessage>& sent) {
    {
        std::lock_guard<std::mutex> guard(sent->lock);
        if (sent->state.load() == Abandoned) {
            return;
        }
        sent->state.store(Handling);
    }
    auto record = LookupWindow(sent->window);
    LRESULT result = record != nullptr && !record->destroying
                         ? CallProcedureOf(record, sent->message, sent->wParam, sent->lParam)
                         : 0;
    {
        std::lock_guard<std::mutex> guard(sent->lock);
        sent->result = result;
        sent->state.store(Done, std::memory_order_release);
        sent->handled.notify_all();
    }
    WakeThreadRecord(sent->sender);
}

// Runs only when the sender is unwound out of its wait: whatever the message's parameters
// point to lives on the sender's stack, so the interface thread must not be using them after.
struct AbandonOnUnwind {
    std::shared_ptr<SentMessage> sent;
    bool finished = false;
    ~AbandonOnUnwind() {
        if (finished) {
            return;
        }
        std::unique_lock<std::mutex> held(sent->lock);
        if (sent->state.load() == Pending) {
            sent->state.store(Abandoned);
        }
        sent->handled.wait(held, [&] { return sent->state.load() != Handling; });
    }
};

} // namespace

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ThreadCheckpoint();
    auto record = LookupWindow(window);
    if (record == nullptr) {
        return 0;
    }
    if (IsInterfaceThread() || !PlatformStarted()) {
        return CallProcedureOf(record, message, wParam, lParam);
    }
    auto sent = std::make_shared<SentMessage>();
    sent->window = window;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = CurrentThreadRecord();
    record.reset();
    RunOnInterfaceThread([sent] { Serve(sent); });
    AbandonOnUnwind guard{sent};
    WaitAtSafePoint([&] { return sent->state.load(std::memory_order_acquire) == Done; }, -1);
    guard.finished = true;
    return sent->result;
}
