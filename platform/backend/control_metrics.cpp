// Where the controls' widgets lay out their texts: platform/control_metrics.h, from the
// toolkit's own styles.
#include "platform/control_metrics.h"

#include "platform/backend/control_widgets.h"
#include "platform/backend/native_widgets.h"
#include "platform/controls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

namespace {

RECT RectOf(const QRect& area) {
    return RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

// A line edit's text area: its contents less its text margins and the margins it keeps itself
// around the text (two pixels across, one down).
QRect LineEditTextArea(QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    QMargins margins = edit.textMargins();
    return contents.marginsRemoved(margins).adjusted(2, 1, -2, -1);
}

} // namespace

BOOL GetControlTextRect(HWND control, RECT* area) {
    auto record = LookupWindow(control);
    if (record == nullptr || area == nullptr || ClientWidgetOf(*record) == nullptr) {
        return FALSE;
    }
    QWidget* widget = ClientWidgetOf(*record);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        *area = RectOf(label->contentsRect());
        return TRUE;
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        *area =
            RectOf(button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button));
        return TRUE;
    }
    if (QLineEdit* edit = LineEditOf(*record)) {
        QRect text = LineEditTextArea(*edit);
        if (edit != widget) { // a combo box's edit field, placed inside the box
            text.translate(edit->geometry().topLeft());
        }
        *area = RectOf(text);
        return TRUE;
    }
    return FALSE;
}

BOOL GetComboListItemRects(HWND combo, RECT* item, RECT* text) {
    auto record = LookupWindow(combo);
    auto* box = record != nullptr ? qobject_cast<QComboBox*>(ClientWidgetOf(*record)) : nullptr;
    if (box == nullptr || box->count() == 0 || item == nullptr || text == nullptr) {
        return FALSE;
    }
    box->showPopup();
    QAbstractItemView* view = box->view();
    QRect first = view->visualRect(box->model()->index(0, 0));
    box->hidePopup();
    *item = RectOf(first);
    if (record->style & CBS_OWNERDRAWFIXED) {
        *text = *item;
        return TRUE;
    }
    // An item view's text keeps the focus frame's margin and one pixel on each side.
    int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    *text = RectOf(first.adjusted(margin, 0, -margin, 0));
    return TRUE;
}
