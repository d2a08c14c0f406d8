// Modal widgets centred over their owner's window.
#include "platform/backend/modal_placement.h"

#include "platform/backend/native_widgets.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

// Finds the frame widget behind an owner handle and centres a modal widget over it. OwnerWidgetOf
// may return null, which CentreOverOwner accepts by falling back to the primary screen's available
// area.
QWidget* OwnerWidgetOf(HWND owner) {
    auto record = TopLevelOf(owner);
    return record != nullptr ? FrameWidgetOf(*record) : nullptr;
}

void CentreOverOwner(QWidget* dialog, QWidget* owner) {
    dialog->adjustSize();
    QRect over = owner != nullptr ? owner->frameGeometry() : QRect();
    if (over.isEmpty()) {
        QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
        over = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 0, 0);
    }
    QPoint corner = over.center() - QPoint(dialog->width() / 2, dialog->height() / 2);
    // Keeps the top left corner inside the area when the dialog is larger: 400 wide over an owner
    // 300 wide at x = 100 would start at 49, and is moved to 100.
    dialog->move(std::max(corner.x(), over.left()), std::max(corner.y(), over.top()));
}
