// Starting the platform for tests and pumping its messages with a time limit.
#include "tests/support/platform_session.h"

#include "platform/gdi.h"
#include "platform/message_loop.h"
#include "platform/platform_startup.h"
#include "platform/window_api.h"

#include <chrono>
#include <cstdlib>
#include <thread>

bool RegisterTestWindowClass(const char* name, WNDPROC procedure, int stockBrush) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(stockBrush));
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass) != 0;
}

void StartPlatformForTests() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static char name[] = "astrelon_test";
    static char* arguments[] = {name, nullptr};
    PlatformStartup(1, arguments);
}

bool PumpMessagesUntil(const std::function<bool()>& done, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        MSG message;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    return true;
}

void PumpPendingMessages() {
    MSG message;
    for (int round = 0; round < 10000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
         ++round) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// The toolkit's file dialog reads folders on threads of its own, which the toolkit synchronises
// with locks that ThreadSanitizer cannot see (the toolkit is not built for it): the memory
// functions that the toolkit itself calls are left out of the race checks.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libQt6Core.so.6\n"
           "called_from_lib:libQt6Gui.so.6\n"
           "called_from_lib:libQt6Widgets.so.6\n";
}

// The font library keeps a cache it never frees, and the desktop bus library that the X11
// platform starts keeps a block; neither is ours to fix.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
