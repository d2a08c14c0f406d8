// Message boxes (one OK button, modal, with the interface thread's messages still served), and
// the fatal message shown in one before the process ends.
#include "platform/backend/control_widgets.h"
#include "platform/dialogs.h"
#include "platform/fatal_exit.h"
#include "platform/core/fatal_handover.h"
#include "platform/core/interface_thread.h"
#include "platform/core/modal_loop.h"
#include "platform/backend/system_font.h"
#include "platform/core/focus_capture.h"
#include "platform/core/window_record.h"
#include "platform/backend/native_widgets.h"

#include <QMessageBox>

namespace {

constexpr const char* fatalCaption = "Error";

QWidget* OwnerWidgetOf(HWND owner) {
    auto record = TopLevelOf(owner);
    return record != nullptr ? FrameWidgetOf(*record) : nullptr;
}

} // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT /*type*/) {
    if (!PlatformStarted() || !IsInterfaceThread()) {
        return 0;
    }
    auto* box = new QMessageBox(QMessageBox::NoIcon, QString::fromLatin1(caption ? caption : ""),
                                QString::fromLatin1(text ? text : ""), QMessageBox::Ok,
                                OwnerWidgetOf(owner));
    box->setFont(SystemFontCopy());
    box->setWindowModality(Qt::ApplicationModal);
    bool finished = false;
    auto connection = QObject::connect(box, &QDialog::finished, [&finished] {
        finished = true;
        WakeInterfaceThread();
    });
    HWND focusBefore = GetFocus();
    CentreOverOwner(box, OwnerWidgetOf(owner));
    box->show();
    RunModalLoop([&finished] { return finished; });
    QObject::disconnect(connection);
    box->hide();
    box->deleteLater();
    ReturnFocusAfterModal(focusBefore, owner);
    return IDOK;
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
