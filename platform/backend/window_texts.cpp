// Window texts in the toolkit's widgets: the backend's side of core/backend_window_texts.h.
#include "platform/backend/control_widgets.h"
#include "platform/backend/native_widgets.h"
#include "platform/core/backend_window_texts.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

// The first match decides, and the window title comes last: a child window whose widget is none of
// these kinds shows no text.
void ShowTextInWidget(PlatformWindow& record) {
    QString shown = QString::fromLatin1(record.text.c_str());
    if (QLineEdit* edit = LineEditOf(record)) {
        edit->setText(shown);
    } else if (auto* button = qobject_cast<QAbstractButton*>(ClientWidgetOf(record))) {
        button->setText(shown);
    } else if (auto* label = qobject_cast<QLabel*>(ClientWidgetOf(record))) {
        label->setText(shown);
    } else if (record.parent == nullptr && FrameWidgetOf(record) != nullptr) {
        FrameWidgetOf(record)->setWindowTitle(shown);
    }
}

// When there is no edit field, the result is false and the caller's string is left untouched.
bool EditFieldText(const PlatformWindow& record, std::string& text) {
    QLineEdit* edit = LineEditOf(record);
    if (edit == nullptr) {
        return false;
    }
    // The field can hold characters outside Latin-1, which do not survive this conversion; the
    // others become one byte each.
    QByteArray bytes = edit->text().toLatin1();
    text.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}
