// The widgets of dialogs and message boxes: the backend's side of core/backend_modal_widgets.h.
#include "platform/backend/modal_placement.h"
#include "platform/backend/native_widgets.h"
#include "platform/backend/system_font.h"
#include "platform/core/backend_modal_widgets.h"
#include "platform/core/interface_thread.h"
#include "platform/dialogs.h"
#include "platform/message_loop.h"

#include <QCloseEvent>
#include <QDialog>
#include <QMessageBox>

// Builds and shows the toolkit widgets for dialogs and message boxes without waiting for them to
// end. A dialog turns attempts to dismiss it into posted commands and stays open. A message box
// writes its result into the caller's answer and wakes the interface thread. MessageBoxWidget
// keeps the box with its signal connection, so that CloseMessageBoxWidget can cut the connection
// before it disposes of both.
struct MessageBoxWidget {
    QMessageBox* box;
    QMetaObject::Connection finished;
};

namespace {

// Esc (which the toolkit's dialog turns into a rejection) and the close box both become the
// Cancel command, which the dialog procedure answers.
class DialogWidget : public QDialog {
  public:
    DialogWidget(HWND window, QWidget* owner, bool closeBox)
        : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             (closeBox ? Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint
                                       : Qt::WindowFlags())),
          window_(window) {}

    // The base reject() is not called, because it would hide the dialog before the dialog
    // procedure has answered the command.
    void reject() override { PostMessageA(window_, WM_COMMAND, IDCANCEL, 0); }

  protected:
    void closeEvent(QCloseEvent* event) override {
        // An accepted close event would hide the widget; ignoring it leaves the dialog up while
        // the posted command waits in the queue.
        event->ignore();
        PostMessageA(window_, WM_COMMAND, IDCANCEL, 0);
    }

  private:
    HWND window_;
};

QMessageBox::Icon IconOf(UINT type) {
    // The type packs icon, button set and default button into separate bit groups, so each is
    // masked out before it is compared.
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

void CreateDialogWidget(PlatformWindow& record, HWND owner, bool closeBox) {
    QWidget* ownerWidget = OwnerWidgetOf(owner);
    auto* dialog = new DialogWidget(HandleOf(&record), ownerWidget, closeBox);
    dialog->setWindowTitle(QString::fromLatin1(record.text.c_str()));
    dialog->setFont(SystemFontCopy());
    // Must come before the centring, which adjusts the dialog's size and then reads its width and
    // height; the fixed size makes that the record's size.
    dialog->setFixedSize(record.width, record.height);
    dialog->setWindowModality(Qt::ApplicationModal);
    // Centred over its owner's window, never in the screen's corner: the template's position is
    // not used.
    CentreOverOwner(dialog, ownerWidget);
    // ShowDialogWidget later reaches the dialog through the record, so it has to be registered
    // before that call.
    SetNativeWidgets(record, dialog, dialog);
}

void ShowDialogWidget(PlatformWindow& record) {
    FrameWidgetOf(record)->show();
}

MessageBoxWidget* ShowMessageBoxWidget(HWND owner, LPCSTR text, LPCSTR caption, UINT type,
                                       int& answer) {
    QWidget* ownerWidget = OwnerWidgetOf(owner);
    // Any other button set is shown with a single OK button.
    bool yesNo = (type & MB_TYPEMASK) == MB_YESNO;
    auto* box =
        new QMessageBox(IconOf(type), QString::fromUtf8(caption ? caption : ""),
                        QString::fromUtf8(text ? text : ""),
                        yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, ownerWidget);
    box->setFont(SystemFontCopy());
    box->setWindowModality(Qt::ApplicationModal);
    if (yesNo) {
        // Enter presses the default button, so MB_DEFBUTTON2 makes No the answer to a bare Enter.
        bool noFirst = (type & MB_DEFMASK) == MB_DEFBUTTON2;
        box->setDefaultButton(noFirst ? QMessageBox::No : QMessageBox::Yes);
        // Esc and the close box press No.
        box->setEscapeButton(QMessageBox::No);
    }
    // The answer belongs to the caller and must stay alive until CloseMessageBoxWidget has
    // disconnected the handler.
    int* given = &answer;
    auto connection = QObject::connect(box, &QDialog::finished, [box, given, yesNo] {
        // Anything but a click on Yes counts as No in a yes/no box; a box with only OK answers
        // IDOK however it was closed.
        bool yes = box->standardButton(box->clickedButton()) == QMessageBox::Yes;
        *given = !yesNo ? IDOK : yes ? IDYES : IDNO;
        WakeInterfaceThread();
    });
    CentreOverOwner(box, ownerWidget);
    box->show();
    return new MessageBoxWidget{box, connection};
}

void CloseMessageBoxWidget(MessageBoxWidget* box) {
    // Comes first so that nothing which happens while the box is put away can write to the
    // caller's answer.
    QObject::disconnect(box->finished);
    box->box->hide();
    // Deleted from the event loop rather than here, in case one of the box's own signal handlers
    // is still running.
    box->box->deleteLater();
    delete box;
}
