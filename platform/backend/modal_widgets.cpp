// The widgets of dialogs and message boxes: the backend's side of core/backend_modal_widgets.h.
#include "platform/backend/native_widgets.h"
#include "platform/backend/system_font.h"
#include "platform/core/backend_modal_widgets.h"
#include "platform/core/interface_thread.h"
#include "platform/dialogs.h"
#include "platform/message_loop.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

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

    void reject() override { PostMessageA(window_, WM_COMMAND, IDCANCEL, 0); }

  protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        PostMessageA(window_, WM_COMMAND, IDCANCEL, 0);
    }

  private:
    HWND window_;
};

// The frame of the owner's top-level window, or none.
QWidget* OwnerWidgetOf(HWND owner) {
    auto record = TopLevelOf(owner);
    return record != nullptr ? FrameWidgetOf(*record) : nullptr;
}

// Places a dialog or message box about to be shown centred over its owner's window (the
// screen's, without one). The toolkit's own placement guesses a frame where there is none.
void CentreOverOwner(QWidget* dialog, QWidget* owner) {
    dialog->adjustSize();
    QRect over = owner != nullptr ? owner->frameGeometry() : QRect();
    if (over.isEmpty()) {
        QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
        over = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 0, 0);
    }
    QPoint corner = over.center() - QPoint(dialog->width() / 2, dialog->height() / 2);
    dialog->move(std::max(corner.x(), over.left()), std::max(corner.y(), over.top()));
}

} // namespace

void CreateDialogWidget(PlatformWindow& record, HWND owner, bool closeBox) {
    QWidget* ownerWidget = OwnerWidgetOf(owner);
    auto* dialog = new DialogWidget(HandleOf(&record), ownerWidget, closeBox);
    dialog->setWindowTitle(QString::fromLatin1(record.text.c_str()));
    dialog->setFont(SystemFontCopy());
    dialog->setFixedSize(record.width, record.height);
    dialog->setWindowModality(Qt::ApplicationModal);
    // Centred over its owner's window, never in the screen's corner: the template's position is
    // not used.
    CentreOverOwner(dialog, ownerWidget);
    SetNativeWidgets(record, dialog, dialog);
}

void ShowDialogWidget(PlatformWindow& record) {
    FrameWidgetOf(record)->show();
}

MessageBoxWidget* ShowMessageBoxWidget(HWND owner, LPCSTR text, LPCSTR caption, bool& finished) {
    QWidget* ownerWidget = OwnerWidgetOf(owner);
    auto* box =
        new QMessageBox(QMessageBox::NoIcon, QString::fromLatin1(caption ? caption : ""),
                        QString::fromLatin1(text ? text : ""), QMessageBox::Ok, ownerWidget);
    box->setFont(SystemFontCopy());
    box->setWindowModality(Qt::ApplicationModal);
    bool* ended = &finished;
    auto connection = QObject::connect(box, &QDialog::finished, [ended] {
        *ended = true;
        WakeInterfaceThread();
    });
    CentreOverOwner(box, ownerWidget);
    box->show();
    return new MessageBoxWidget{box, connection};
}

void CloseMessageBoxWidget(MessageBoxWidget* box) {
    QObject::disconnect(box->finished);
    box->box->hide();
    box->box->deleteLater();
    delete box;
}
