// A top-level window's menu bar, built from its menu record: `&` access letters, separators,
// drop-down menus, and items that post WM_COMMAND with their identifier when chosen.
#include "platform/backend/menu_bar.h"

#include "platform/backend/system_font.h"
#include "platform/core/menu_record.h"
#include "platform/message_loop.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

void AddItems(QWidget* menu, HWND window, const PlatformMenu& record);

void AddItem(QWidget* menu, HWND window, const PlatformMenuItem& item) {
    auto* bar = qobject_cast<QMenuBar*>(menu);
    auto* dropDown = qobject_cast<QMenu*>(menu);
    QString text = QString::fromLatin1(item.text.c_str());
    if (item.separator) {
        if (bar != nullptr) {
            bar->addSeparator();
        } else {
            dropDown->addSeparator();
        }
        return;
    }
    if (item.popup != nullptr) {
        QMenu* popup = bar != nullptr ? bar->addMenu(text) : dropDown->addMenu(text);
        popup->setFont(SystemFontCopy());
        AddItems(popup, window, *item.popup);
        return;
    }
    QAction* action = bar != nullptr ? bar->addAction(text) : dropDown->addAction(text);
    WORD identifier = item.identifier;
    // Posted: the command runs from the loop, after the menu has closed, not inside its click.
    QObject::connect(action, &QAction::triggered,
                     [window, identifier] { PostMessageA(window, WM_COMMAND, identifier, 0); });
}

void AddItems(QWidget* menu, HWND window, const PlatformMenu& record) {
    for (const PlatformMenuItem& item : record.items) {
        AddItem(menu, window, item);
    }
}

} // namespace

QMenuBar* CreateNativeMenuBar(HWND window, HMENU menu, QWidget* frame) {
    auto* bar = new QMenuBar(frame);
    bar->setNativeMenuBar(false); // inside the window on every desktop
    bar->setFont(SystemFontCopy());
    if (IsLiveMenu(menu)) {
        AddItems(bar, window, *menu);
    }
    return bar;
}
