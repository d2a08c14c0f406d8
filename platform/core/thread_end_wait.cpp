// Waiting for another thread's end on the interface thread without freezing: the toolkit's
// events go on (messages other threads send are answered, windows stay presented, a menu that
// has just closed disappears from the screen), while neither the interface thread's own messages
// nor input are dispatched. The thread being waited for may itself be waiting for an answer.
// Implements WaitForThreadEnd of platform/message_loop.h.
#include "platform/core/backend_event_loop.h"
#include "platform/core/interface_thread.h"
#include "platform/message_loop.h"
#include "platform/threads.h"

#include <chrono>

namespace {

// An exit code that cannot be read counts as a thread that has ended.
bool Ended(HANDLE thread) {
    DWORD code = STILL_ACTIVE;
    return GetExitCodeThread(thread, &code) == FALSE || code != STILL_ACTIVE;
}

} // namespace

BOOL WaitForThreadEnd(HANDLE thread, DWORD milliseconds) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    if (!PlatformStarted() || !IsInterfaceThread()) {
        while (!Ended(thread) && Clock::now() < deadline) {
            Sleep(1);
        }
        return Ended(thread) ? TRUE : FALSE;
    }
    ProcessToolkitEventsExceptInputUntil([&] { return Ended(thread) || Clock::now() >= deadline; });
    return Ended(thread) ? TRUE : FALSE;
}
