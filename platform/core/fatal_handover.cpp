// The handover of a fatal message: the first text is kept, the serving thread is woken, and its
// platform waits break off for it.
#include "platform/core/fatal_handover.h"

#include "platform/core/thread_record.h"
#include "platform/core/thread_wait.h"
#include "platform/fatal_exit.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::atomic<ThreadRecord*> server{nullptr};
std::atomic<void (*)(const char*)> showMessage{nullptr};

std::atomic<bool> claimed{false};
std::atomic<bool> handedOver{false}; // published once `text` is complete
std::atomic<bool> beingShown{false};
char text[256];

void Wake(ThreadRecord* record) {
    if (record != nullptr) {
        std::lock_guard<std::mutex> guard(record->lock);
        record->changed.notify_all();
    }
}

// Whether `record` is the serving thread's and a message waits for it: its waits break off then.
bool FatalMessageWaitsFor(const ThreadRecord& record) {
    return &record == server.load() && handedOver.load(std::memory_order_acquire) &&
           !beingShown.load();
}

} // namespace

void ServeFatalMessagesOnThisThread(void (*show)(const char* text)) {
    // Kept for the process's life: the record outlives every wait that looks at it.
    static auto* kept = new std::shared_ptr<ThreadRecord>(CurrentThreadRecord());
    showMessage.store(show);
    server.store(kept->get());
    BreakPlatformWaitsFor(FatalMessageWaitsFor, ServeHandedOverFatalMessage);
}

bool HandOverFatalMessage(const char* message) {
    ThreadRecord* serving = server.load();
    if (serving == nullptr) {
        return false;
    }
    if (!claimed.exchange(true)) {
        std::strncpy(text, message != nullptr ? message : "", sizeof text - 1);
        handedOver.store(true, std::memory_order_release);
    }
    // The serving thread waits either on its own record or, ending or suspending this thread, on
    // this thread's: both are woken, under their locks, after the message is there.
    Wake(serving);
    Wake(CurrentThreadRecord().get());
    return true;
}

void ParkUntilTheProcessEnds() {
    std::shared_ptr<ThreadRecord> self = CurrentThreadRecord();
    std::unique_lock<std::mutex> held(self->lock);
    self->inPlatformWait = true;
    self->changed.notify_all();
    for (;;) {
        self->changed.wait(held);
    }
}

void ServeHandedOverFatalMessage() {
    if (!handedOver.load(std::memory_order_acquire) || beingShown.exchange(true)) {
        return;
    }
    showMessage.load()(text);
    std::_Exit(FATAL_APP_EXIT_STATUS);
}
