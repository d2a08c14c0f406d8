// Window timers on the monotonic clock: a small table, looked at when the queue is empty.
// Implements SetTimer and KillTimer of platform/message_loop.h.
#include "platform/core/timers.h"

#include "platform/core/backend_event_loop.h"
#include "platform/core/interface_thread.h"
#include "platform/core/window_record.h"
#include "platform/message_loop.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct WindowTimer {
    HWND window;
    UINT_PTR id;
    std::chrono::milliseconds interval;
    TIMERPROC procedure;
    Clock::time_point due;
};

// Interface thread only, in the order the timers were set.
std::vector<WindowTimer>& Timers() {
    static std::vector<WindowTimer> timers;
    return timers;
}

std::vector<WindowTimer>::iterator Find(HWND window, UINT_PTR id) {
    auto& timers = Timers();
    return std::find_if(timers.begin(), timers.end(), [&](const WindowTimer& timer) {
        return timer.window == window && timer.id == id;
    });
}

// The timer due earliest; the first set among those due at the same time. Timers not empty.
std::vector<WindowTimer>::iterator Earliest() {
    auto& timers = Timers();
    return std::min_element(
        timers.begin(), timers.end(),
        [](const WindowTimer& a, const WindowTimer& b) { return a.due < b.due; });
}

DWORD Milliseconds(Clock::time_point at) {
    return static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count());
}

} // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc) {
    if (!PlatformStarted() || !IsInterfaceThread() || LookupWindow(window) == nullptr) {
        return 0;
    }
    std::chrono::milliseconds interval(std::max(elapse, USER_TIMER_MINIMUM));
    WindowTimer timer{window, id, interval, timerProc, Clock::now() + interval};
    auto existing = Find(window, id);
    if (existing != Timers().end()) {
        *existing = timer;
    } else {
        Timers().push_back(timer);
    }
    // An identifier of 0 is valid for a window timer, but 0 is also the failure: report 1 then.
    return id != 0 ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    if (!IsInterfaceThread()) {
        return FALSE;
    }
    auto existing = Find(window, id);
    if (existing == Timers().end()) {
        return FALSE;
    }
    Timers().erase(existing);
    return TRUE;
}

bool TakeDueTimer(MSG* message, bool remove) {
    if (Timers().empty()) {
        return false;
    }
    auto earliest = Earliest();
    Clock::time_point now = Clock::now();
    if (earliest->due > now) {
        return false;
    }
    *message = MSG{};
    message->hwnd = earliest->window;
    message->message = WM_TIMER;
    message->wParam = earliest->id;
    message->lParam = reinterpret_cast<LPARAM>(earliest->procedure);
    message->time = Milliseconds(now);
    if (remove) {
        earliest->due = now + earliest->interval;
    }
    return true;
}

void WaitForToolkitEventsOrTimer() {
    if (Timers().empty()) {
        ProcessToolkitEvents();
        return;
    }
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(Earliest()->due - Clock::now());
    ProcessToolkitEventsAtMost(static_cast<int>(std::max<long long>(wait.count(), 0)));
}

void ForgetTimersOf(HWND window) {
    auto& timers = Timers();
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [window](const WindowTimer& t) { return t.window == window; }),
                 timers.end());
}
