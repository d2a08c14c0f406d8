// Combo boxes on the toolkit's editable combo box: the list's messages, the edit field that
// keys reach only through its window procedure, and owner-drawn list items.
#include "platform/backend/combo_box.h"

#include "platform/backend/key_codes.h"
#include "platform/backend/key_routing.h"
#include "platform/backend/native_focus.h"
#include "platform/backend/native_widgets.h"
#include "platform/backend/opaque_image.h"
#include "platform/backend/system_font.h"
#include "platform/controls.h"
#include "platform/core/gdi_objects.h"
#include "platform/core/message_queue.h"
#include "platform/gdi.h"
#include "platform/message_loop.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstring>

namespace {

// The edit field's identifier inside its combo box.
constexpr UINT_PTR comboEditIdentifier = 1001;

// The KeyRouting base lets ReplayKeyToEditField find this widget by dynamic_cast. The record of a
// combo box's edit field has the box itself as its client widget, so without that base each
// replayed key would be dropped.
class ComboWidget : public QComboBox, public KeyRouting {
  public:
    ComboWidget(HWND window, QWidget* parent) : QComboBox(parent), window_(window) {}

  protected:
    // Keys reach the line edit from here by a direct call, so this is where they are taken.
    bool event(QEvent* event) override {
        // Looked up again at each event, because the widget holds only a handle. With no record
        // the event goes straight to the toolkit.
        auto record = LookupWindow(window_);
        if (record != nullptr && TakeKey(EditFieldOf(*record), event)) {
            return true;
        }
        return QComboBox::event(event);
    }

  private:
    HWND window_;
};

// Each list item is drawn by the combo box's parent (WM_DRAWITEM) into a bitmap of the item's
// size, which is then shown in the item's place.
class OwnerDrawDelegate : public QStyledItemDelegate {
  public:
    OwnerDrawDelegate(HWND combo, QObject* parent) : QStyledItemDelegate(parent), combo_(combo) {}

    // The parent draws in the item's own coordinates, not the list's. An item 120 by 16 at (0, 32)
    // is sent with rcItem {0, 0, 120, 16}, and the finished picture is then painted at (0, 32).
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        auto record = LookupWindow(combo_);
        int width = option.rect.width();
        int height = option.rect.height();
        if (record == nullptr || record->destroying || width <= 0 || height <= 0) {
            return;
        }
        HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        HDC context = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(context, bitmap);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_COMBOBOX;
        item.CtlID = static_cast<UINT>(record->childId);
        item.itemID = index.isValid() ? static_cast<UINT>(index.row()) : static_cast<UINT>(-1);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = ((option.state & QStyle::State_Selected) ? ODS_SELECTED : 0) |
                         ((option.state & QStyle::State_HasFocus) ? ODS_FOCUS : 0);
        item.hwndItem = combo_;
        item.hDC = context;
        item.rcItem = RECT{0, 0, width, height};
        // The value that CB_SETITEMDATA stored under the same role; an item never given one yields
        // 0.
        item.itemData = static_cast<UINT_PTR>(index.data(Qt::UserRole).toLongLong());
        // Sent, not posted: the picture must be finished before it is read below, and both `item`
        // and the bitmap last only for this call.
        SendMessageA(record->parent, WM_DRAWITEM, record->childId, reinterpret_cast<LPARAM>(&item));
        if (PlatformBitmap* drawn = LookupBitmap(bitmap)) {
            std::shared_lock<std::shared_mutex> reading(drawn->surface->lock);
            painter->drawImage(option.rect.topLeft(),
                               OpaqueImageOf(*drawn->surface, QRect(0, 0, width, height)));
        }
        // The context's first bitmap goes back in before anything is deleted, since GDI does not
        // delete a bitmap that is still selected into a context.
        SelectObject(context, previous);
        DeleteDC(context);
        DeleteObject(bitmap);
    }

  private:
    HWND combo_;
};

int ItemCount(const PlatformWindow& record) {
    QComboBox* combo = ComboWidgetOf(record);
    return combo != nullptr ? combo->count() : 0;
}

// The signed cast turns a WPARAM of -1 into a negative index rather than a huge one. With 3 items,
// 0 to 2 pass, while 3 and -1 fail; a record without a combo box counts 0 items, so every index
// fails.
bool ValidIndex(const PlatformWindow& record, WPARAM wParam) {
    auto index = static_cast<std::intptr_t>(wParam);
    return index >= 0 && index < ItemCount(record);
}

// The selected item: the current one while the edit field shows its text, else the item whose
// text the user typed, else none.
LRESULT CurrentSelection(QComboBox& combo) {
    int current = combo.currentIndex();
    if (combo.lineEdit() == nullptr) {
        return current >= 0 ? current : CB_ERR;
    }
    QString text = combo.lineEdit()->text();
    if (current >= 0 && combo.itemText(current) == text) {
        return current;
    }
    // MatchFixedString ignores case. With items Red and Blue, Red current and "blue" typed, the
    // test above fails and this finds 1. Empty text is left out so that it cannot select an item
    // whose text is empty.
    int typed = text.isEmpty() ? -1 : combo.findText(text, Qt::MatchFixedString);
    return typed >= 0 ? typed : CB_ERR;
}

// An index outside the list, such as -1, removes the selection and returns CB_ERR, so that result
// also answers a deliberate deselection.
LRESULT SetSelection(QComboBox& combo, WPARAM wParam) {
    auto index = static_cast<std::intptr_t>(wParam);
    if (index < 0 || index >= combo.count()) {
        combo.setCurrentIndex(-1);
        if (combo.lineEdit() != nullptr) {
            // Text left here would still count as a selection, since CurrentSelection looks up
            // whatever the field shows.
            combo.lineEdit()->clear();
        }
        return CB_ERR;
    }
    combo.setCurrentIndex(static_cast<int>(index));
    if (combo.lineEdit() != nullptr) {
        // The field must show exactly the item's text for CurrentSelection to report this index.
        // It also keeps duplicates apart: the second of two equal items stays selected as itself,
        // not as the first match.
        combo.lineEdit()->setText(combo.itemText(static_cast<int>(index)));
    }
    return static_cast<LRESULT>(index);
}

// Returns the length without the terminator; a zero lParam only measures. For "Red" it returns 3
// and writes 4 bytes, so the buffer needs one byte more than the length. The caller must have
// checked the index.
LRESULT CopyItemText(QComboBox& combo, WPARAM wParam, LPARAM lParam) {
    QByteArray text = combo.itemText(static_cast<int>(wParam)).toLatin1();
    if (lParam != 0) {
        auto* buffer = reinterpret_cast<char*>(lParam);
        std::memcpy(buffer, text.constData(), static_cast<std::size_t>(text.size()));
        buffer[text.size()] = '\0';
    }
    return text.size();
}

// The toolkit selects the first item added to an empty box; here a box has no selection until
// it is given one, and what the edit field shows stays.
LRESULT AddItem(QComboBox& combo, const char* text) {
    // A negative index before and a valid one after show that the toolkit made the selection
    // itself. The text is saved first because removing that selection changes the field.
    int before = combo.currentIndex();
    QString shown = combo.lineEdit() != nullptr ? combo.lineEdit()->text() : QString();
    combo.addItem(QString::fromLatin1(text));
    if (before < 0 && combo.currentIndex() >= 0) {
        combo.setCurrentIndex(-1);
        if (combo.lineEdit() != nullptr) {
            combo.lineEdit()->setText(shown);
        }
    }
    // addItem appends, so the new item's index is the last one.
    return combo.count() - 1;
}

// Gives an editable box a child window for its line edit, so that keys have a window procedure to
// pass through. CreateControlWidgets recognises an edit field under a combo box and links it to
// the box's widget instead of making another.
void CreateEditField(const std::shared_ptr<PlatformWindow>& record) {
    QComboBox* combo = ComboWidgetOf(*record);
    if (combo == nullptr || combo->lineEdit() == nullptr) {
        return;
    }
    HWND handle = HandleOf(record.get());
    HWND edit = CreateWindowExA(0, EDIT_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, record->width,
                                record->height, handle,
                                reinterpret_cast<HMENU>(comboEditIdentifier), nullptr, nullptr);
    if (edit != nullptr) {
        FollowNativeFocus(combo, edit);
    }
}

} // namespace

QComboBox* MakeComboWidget(const std::shared_ptr<PlatformWindow>& record, QWidget* parent) {
    HWND handle = HandleOf(record.get());
    auto* combo = new ComboWidget(handle, parent);
    // The low two bits hold the kind as a number, not as separate flags. A drop-down list (3)
    // therefore matches neither test below and gets no line edit.
    DWORD kind = record->style & 0x3;
    combo->setEditable(kind == CBS_SIMPLE || kind == CBS_DROPDOWN);
    // Must follow setEditable, which creates the line edit the completer belongs to. Completion
    // would alter the typed text that CurrentSelection compares.
    combo->setCompleter(nullptr);
    // Otherwise Enter would add the typed text as an item, changing the count and possibly the
    // indexes the program works with.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFont(SystemFontCopy());
    if (record->style & CBS_OWNERDRAWFIXED) {
        // Parented to the box, so the delegate does not outlive it.
        combo->setItemDelegate(new OwnerDrawDelegate(handle, combo));
    }
    // A box's list scrolls only when it has the scroll-bar style.
    if ((record->style & WS_VSCROLL) == 0) {
        combo->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    return combo;
}

QComboBox* ComboWidgetOf(const PlatformWindow& record) {
    return qobject_cast<QComboBox*>(ClientWidgetOf(record));
}

namespace {

// Hands a key that an edit field's procedure let through to the toolkit's edit field.
void ReplayKeyToEditField(PlatformWindow& edit, UINT message, WPARAM wParam) {
    QWidget* target = ClientWidgetOf(edit);
    auto* routing = dynamic_cast<KeyRouting*>(target);
    if (target == nullptr || routing == nullptr) {
        return;
    }
    // The modifiers held with this key, not with whatever was typed after it.
    auto modifiers = Qt::KeyboardModifiers::fromInt(static_cast<int>(ModifiersOfCurrentKey()));
    QEvent::Type type = message == WM_KEYUP ? QEvent::KeyRelease : QEvent::KeyPress;
    int key = QtKeyFromVirtual(wParam);
    QString text;
    if (message == WM_CHAR) {
        // Only typed characters insert text; the keys themselves came with WM_KEYDOWN.
        if (wParam < 32 || wParam == 127 || wParam > 255) {
            // Backspace, for example, also arrives as character 8, but its WM_KEYDOWN has already
            // been replayed as a key.
            return;
        }
        // A character made with AltGr can arrive with Ctrl and Alt held; with those modifiers the
        // line edit could take it for a shortcut instead of inserting it.
        modifiers &= ~(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        key = Qt::Key_unknown;
        // Latin-1 codes equal the first 256 UTF-16 units, so 0xE9 becomes é without a table.
        text = QString(QChar(static_cast<char16_t>(wParam)));
    } else if (key == Qt::Key_unknown) {
        return;
    }
    QKeyEvent replayed(type, key, modifiers, text);
    ReplayKey(target, replayed);
}

} // namespace

LRESULT ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto record = LookupWindow(window);
    QComboBox* combo = record != nullptr ? ComboWidgetOf(*record) : nullptr;
    // Without a combo box widget behind the window, every message, WM_CREATE included, gets
    // default handling.
    if (combo == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_CREATE:
        CreateEditField(record);
        return 0;
    case CB_ADDSTRING:
        return AddItem(*combo, lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
    case CB_GETCOUNT:
        return combo->count();
    case CB_RESETCONTENT:
        combo->clear();
        return 0;
    case CB_SETITEMDATA:
        if (!ValidIndex(*record, wParam)) {
            return CB_ERR;
        }
        combo->setItemData(static_cast<int>(wParam), QVariant(static_cast<qlonglong>(lParam)),
                           Qt::UserRole);
        return 0;
    case CB_GETITEMDATA:
        if (!ValidIndex(*record, wParam)) {
            return CB_ERR;
        }
        // Stored data of -1 looks the same to the caller as CB_ERR.
        return static_cast<LRESULT>(combo->itemData(static_cast<int>(wParam)).toLongLong());
    case CB_SETCURSEL:
        // Passed on without ValidIndex, because SetSelection gives an index outside the list its
        // own meaning.
        return SetSelection(*combo, wParam);
    case CB_GETCURSEL:
        return CurrentSelection(*combo);
    case CB_GETLBTEXT:
        return ValidIndex(*record, wParam) ? CopyItemText(*combo, wParam, lParam) : CB_ERR;
    case CB_GETLBTEXTLEN:
        return ValidIndex(*record, wParam) ? CopyItemText(*combo, wParam, 0) : CB_ERR;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// The last stop of a key's trip as a message: replaying it here is what makes it act on the
// widget. A procedure placed in front of this one can therefore swallow a key by not passing it
// on.
LRESULT EditFieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        if (auto record = LookupWindow(window)) {
            ReplayKeyToEditField(*record, message, wParam);
        }
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
