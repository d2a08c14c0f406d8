// Message boxes (OK, or Yes and No; modal, with the interface thread's messages still served),
// and the fatal message shown in one before the process ends. Implements MessageBoxA of
// platform/dialogs.h.
#include "platform/core/message_boxes.h"

#include "platform/core/backend_modal_widgets.h"
#include "platform/core/fatal_handover.h"
#include "platform/core/focus_capture.h"
#include "platform/core/interface_thread.h"
#include "platform/core/modal_loop.h"
#include "platform/dialogs.h"

namespace {

constexpr const char* fatalCaption = "Error";

} // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (!PlatformStarted() || !IsInterfaceThread()) {
        return 0;
    }
    bool yesNo = (type & MB_TYPEMASK) == MB_YESNO;
    HWND focusBefore = GetFocus();
    int answer = 0;
    MessageBoxWidget* box = ShowMessageBoxWidget(owner, text, caption, type, answer);
    RunModalLoop([&answer] { return answer != 0; });
    CloseMessageBoxWidget(box);
    ReturnFocusAfterModal(focusBefore, owner);
    // A box left by a quit request gives the answer of its Esc key.
    if (answer == 0) {
        answer = yesNo ? IDNO : IDOK;
    }
    return answer;
}

void ShowFatalMessage(LPCSTR text) {
    MessageBoxA(nullptr, text, fatalCaption, MB_OK);
}

void PresentFatalMessage(LPCSTR text) {
    if (IsInterfaceThread()) {
        ShowFatalMessage(text);
        return;
    }
    // The interface thread shows the box and then ends the process: from its loops through the
    // task, or from the platform wait it is in (a stop's sleep, a forced end). This thread waits
    // where neither a suspension nor a forced end takes it away from the message.
    if (HandOverFatalMessage(text)) {
        RunOnInterfaceThread([] { ServeHandedOverFatalMessage(); });
        ParkUntilTheProcessEnds();
    }
}
