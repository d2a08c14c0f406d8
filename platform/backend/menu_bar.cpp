// A top-level window's menu bar, built from its menu record: `&` access letters, separators,
// drop-down menus, check marks, and items that post WM_COMMAND with their identifier when chosen.
#include "platform/backend/menu_bar.h"

#include "platform/backend/system_font.h"
#include "platform/core/backend_menus.h"
#include "platform/core/menu_record.h"
#include "platform/menu_bar_view.h"
#include "platform/message_loop.h"
#include "platform/resources.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <unordered_map>

namespace {

// The bar built from each menu, for its check marks. Interface thread only.
std::unordered_map<HMENU, QPointer<QMenuBar>>& BarsOfMenus() {
    static std::unordered_map<HMENU, QPointer<QMenuBar>> bars;
    return bars;
}

// A command's action is checkable only while its item is checked, so that an unchecked item
// looks like any other.
void ShowCheck(QAction* action, HMENU menu) {
    UINT state = GetMenuState(menu, action->data().toUInt(), MF_BYCOMMAND);
    bool checked = state != MENU_ITEM_MISSING && (state & MF_CHECKED) != 0;
    action->setCheckable(checked);
    action->setChecked(checked);
}

void AddItems(QWidget* menu, HWND window, HMENU record, const PlatformMenu& items);

void AddItem(QWidget* menu, HWND window, HMENU record, const PlatformMenuItem& item) {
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
        AddItems(popup, window, record, *item.popup);
        return;
    }
    QAction* action = bar != nullptr ? bar->addAction(text) : dropDown->addAction(text);
    WORD identifier = item.identifier;
    action->setData(static_cast<uint>(identifier));
    ShowCheck(action, record);
    // Posted: the command runs from the loop, after the menu has closed, not inside its click.
    // The toolkit flips a checkable action's mark when it is chosen; the mark stays the record's
    // until the program sets it.
    QObject::connect(action, &QAction::triggered, [window, identifier, action, record] {
        ShowCheck(action, record);
        PostMessageA(window, WM_COMMAND, identifier, 0);
    });
}

void AddItems(QWidget* menu, HWND window, HMENU record, const PlatformMenu& items) {
    for (const PlatformMenuItem& item : items.items) {
        AddItem(menu, window, record, item);
    }
}

} // namespace

QMenuBar* CreateNativeMenuBar(HWND window, HMENU menu, QWidget* frame) {
    auto* bar = new QMenuBar(frame);
    bar->setNativeMenuBar(false); // inside the window on every desktop
    bar->setFont(SystemFontCopy());
    if (IsLiveMenu(menu)) {
        AddItems(bar, window, menu, *menu);
        BarsOfMenus()[menu] = bar;
    }
    return bar;
}

void ShowMenuChecks(HMENU menu) {
    auto found = BarsOfMenus().find(menu);
    if (found == BarsOfMenus().end()) {
        return;
    }
    QMenuBar* bar = found->second;
    if (bar == nullptr || !IsLiveMenu(menu)) { // the bar or the menu is gone
        BarsOfMenus().erase(found);
        return;
    }
    for (QAction* action : bar->findChildren<QAction*>()) {
        if (action->data().isValid()) { // a command's, not a separator's or a drop-down menu's
            ShowCheck(action, menu);
        }
    }
}

BOOL IsMenuBarItemShownChecked(HWND window, UINT identifier) {
    auto found = BarsOfMenus().find(GetMenu(window));
    if (found == BarsOfMenus().end() || found->second == nullptr) {
        return FALSE;
    }
    for (QAction* action : found->second->findChildren<QAction*>()) {
        if (action->data().isValid() && action->data().toUInt() == identifier) {
            return action->isChecked() ? TRUE : FALSE;
        }
    }
    return FALSE;
}
