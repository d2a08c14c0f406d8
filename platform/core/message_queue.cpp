// The interface thread's queue of posted and input messages, and the loop's GetMessageA:
// posted messages first, then the quit request, then WM_PAINT, then WM_TIMER, and otherwise a
// wait, until the next timer at most, in the toolkit's event processing, which also serves
// messages sent from other threads. Implements the queue's part of platform/message_loop.h.
#include "platform/core/message_queue.h"

#include "platform/core/backend_event_loop.h"
#include "platform/core/interface_thread.h"
#include "platform/core/painting.h"
#include "platform/core/timers.h"
#include "platform/core/window_record.h"
#include "platform/message_loop.h"
#include "platform/threads.h"

#include <chrono>
#include <deque>
#include <mutex>

namespace {

// Carries messages from their senders to the window procedures. PostInputMessage and PostMessageA
// append under queueLock; GetMessageA and PeekMessageA take the next one through NextMessage,
// which makes up quit and paint messages when the queue is empty. The loop then passes each
// message to TranslateMessage, which may put a WM_CHAR at the front, and to DispatchMessageA. The
// lock guards the queue, while the quit state relies on staying on one thread.
std::mutex queueLock;
std::deque<MSG>& Queue() {
    static std::deque<MSG> queue;
    return queue;
}

// Interface thread only.
bool quitPending = false;
int quitCode = 0;
DWORD currentKeyModifiers = 0;

// Milliseconds since the first message, on the monotonic clock.
DWORD MessageTime() {
    using Clock = std::chrono::steady_clock;
    // Set by the first call, so times start near 0; the DWORD wraps after 2^32 ms, about 49.7
    // days.
    static const Clock::time_point started = Clock::now();
    return static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count());
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD character) {
    MSG made{};
    made.hwnd = window;
    made.message = message;
    made.wParam = wParam;
    made.lParam = lParam;
    // The character a key press types travels here until TranslateMessage reads it; 0 means that
    // the key types none.
    made.lPrivate = character;
    return made;
}

bool TakeQueued(MSG* message, bool remove) {
    std::lock_guard<std::mutex> guard(queueLock);
    if (Queue().empty()) {
        return false;
    }
    *message = Queue().front();
    // A mere peek leaves the modifiers alone, since they belong to the key being handled, not to
    // one still queued.
    if (remove) {
        Queue().pop_front();
        if (message->message == WM_KEYDOWN || message->message == WM_KEYUP ||
            message->message == WM_CHAR) {
            currentKeyModifiers = message->lModifiers;
        }
    }
    return true;
}

// The next message without waiting; WM_QUIT when the quit request is due; WM_TIMER last.
bool NextMessage(MSG* message, bool remove) {
    if (TakeQueued(message, remove)) {
        return true;
    }
    if (quitPending) {
        *message = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0, 0);
        // A peek without removal keeps the request pending, so the next call reports WM_QUIT
        // again.
        if (remove) {
            quitPending = false;
        }
        return true;
    }
    // WM_PAINT is never stored: it comes back on each call until BeginPaint or ValidateRect
    // empties the invalid area, and timers wait behind it.
    if (auto record = NextWindowToPaint()) {
        *message = MakeMessage(HandleOf(record.get()), WM_PAINT, 0, 0, 0);
        return true;
    }
    return TakeDueTimer(message, remove);
}

} // namespace

void PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD character,
                      DWORD modifiers) {
    MSG made = MakeMessage(window, message, wParam, lParam, character);
    made.lModifiers = modifiers;
    made.time = MessageTime();
    std::lock_guard<std::mutex> guard(queueLock);
    auto& queue = Queue();
    // Only the last entry is compared, so move, button press, move stay three messages and the
    // press keeps its place between them.
    if (message == WM_MOUSEMOVE && !queue.empty() && queue.back().message == WM_MOUSEMOVE &&
        queue.back().hwnd == window) {
        queue.back() = made; // only the latest position of a run of moves matters
        return;
    }
    queue.push_back(made);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ThreadCheckpoint();
    if (!PlatformStarted() || (window != nullptr && LookupWindow(window) == nullptr)) {
        return FALSE;
    }
    MSG made = MakeMessage(window, message, wParam, lParam, 0);
    made.time = MessageTime();
    {
        std::lock_guard<std::mutex> guard(queueLock);
        Queue().push_back(made);
    }
    // The interface thread needs no wake for its own post, because its loops look at the queue
    // again before they wait.
    if (!IsInterfaceThread()) {
        WakeInterfaceThread();
    }
    return TRUE;
}

BOOL GetMessageA(MSG* message, HWND /*window*/, UINT /*filterMin*/, UINT /*filterMax*/) {
    if (message == nullptr || !PlatformStarted() || !IsInterfaceThread()) {
        return FALSE;
    }
    for (;;) {
        if (NextMessage(message, true)) {
            return message->message == WM_QUIT ? FALSE : TRUE;
        }
        // The wait may end for a task or an event that queued nothing, so the loop looks again
        // rather than returning.
        WaitForToolkitEventsOrTimer();
    }
}

BOOL PeekMessageA(MSG* message, HWND /*window*/, UINT /*filterMin*/, UINT /*filterMax*/,
                  UINT removeFlags) {
    if (message == nullptr || !PlatformStarted() || !IsInterfaceThread()) {
        return FALSE;
    }
    if (NextMessage(message, (removeFlags & PM_REMOVE) != 0)) {
        return TRUE;
    }
    // Toolkit events run only when nothing was ready; they may post input, hence the second look.
    ProcessPendingToolkitEvents();
    return NextMessage(message, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* message) {
    if (message == nullptr || message->message != WM_KEYDOWN || message->lPrivate == 0) {
        return FALSE;
    }
    MSG typed = MakeMessage(message->hwnd, WM_CHAR, message->lPrivate, message->lParam, 0);
    typed.time = message->time;
    typed.lModifiers = message->lModifiers;
    std::lock_guard<std::mutex> guard(queueLock);
    // The front keeps typing in order: with presses of A and B queued, the character of A is
    // handled before the press of B.
    Queue().push_front(typed);
    return TRUE;
}

DWORD ModifiersOfCurrentKey() {
    return currentKeyModifiers;
}

LRESULT DispatchMessageA(const MSG* message) {
    if (message == nullptr) {
        return 0;
    }
    auto record = LookupWindow(message->hwnd);
    // The window may have gone while its message was queued; the message is then dropped.
    if (record == nullptr || record->destroying) {
        return 0;
    }
    // A timer with a callback carries its address in lParam, and the window procedure is not
    // called.
    if (message->message == WM_TIMER && message->lParam != 0) {
        reinterpret_cast<TIMERPROC>(message->lParam)(message->hwnd, WM_TIMER, message->wParam,
                                                     message->time);
        return 0;
    }
    return CallProcedureOf(record, message->message, message->wParam, message->lParam);
}

void PostQuitMessage(int exitCode) {
    if (IsInterfaceThread()) {
        // A flag rather than a queue entry lets messages already posted go first. A second request
        // before the first is taken replaces the exit code.
        quitPending = true;
        quitCode = exitCode;
    }
}
