// Message boxes (one OK button, modal, with the interface thread's messages still served), and
// the fatal message shown in one before the process ends.
#include "platform/control_widgets.h"
#include "platform/dialogs.h"
#include "platform/fatal_exit.h"
#include "platform/interface_thread.h"
#include "platform/modal_loop.h"
#include "platform/system_font.h"
#include "platform/thread_wait.h"

#include <QMessageBox>

#include <cstdlib>
#include <string>

namespace {

constexpr const char* fatalCaption = "Error";

// Ends the process if the thread that shows a fatal message from afar is ended while it waits
// for the interface thread: a fatal exit ends the process in every case.
struct EndProcessOnUnwind {
    ~EndProcessOnUnwind() { std::_Exit(FATAL_APP_EXIT_STATUS); }
};

QWidget* OwnerWidgetOf(HWND owner) {
    auto record = LookupWindow(owner);
    while (record != nullptr && record->parent != nullptr) {
        record = LookupWindow(record->parent);
    }
    return record != nullptr ? record->frameWidget : nullptr;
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
    box->show();
    RunModalLoop([&finished] { return finished; });
    QObject::disconnect(connection);
    box->hide();
    box->deleteLater();
    if (IsWindow(focusBefore)) {
        SetFocus(focusBefore);
    }
    return IDOK;
}

void PresentFatalMessage(LPCSTR text) {
    if (IsInterfaceThread()) {
        MessageBoxA(nullptr, text, fatalCaption, MB_OK);
        return;
    }
    // The interface thread shows the box and then ends the process; this thread waits at a
    // safe point, so that suspending or ending it still works meanwhile.
    std::string message = text != nullptr ? text : "";
    RunOnInterfaceThread([message] {
        MessageBoxA(nullptr, message.c_str(), fatalCaption, MB_OK);
        std::_Exit(FATAL_APP_EXIT_STATUS);
    });
    EndProcessOnUnwind endProcess;
    WaitAtSafePoint([] { return false; }, -1);
}
