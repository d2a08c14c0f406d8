// The modal loop: the same queue and the same toolkit events as the message loop, until the
// dialog or box that runs it is done.
#include "platform/core/modal_loop.h"

#include "platform/core/timers.h"
#include "platform/message_loop.h"

void RunModalLoop(const std::function<bool()>& ended) {
    while (!ended()) {
        MSG message;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
            continue;
        }
        if (ended()) {
            return;
        }
        WaitForToolkitEventsOrTimer();
    }
}
