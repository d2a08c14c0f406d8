// The standard control classes and the toolkit widget behind each control: combo boxes, edit
// fields, push buttons and static labels, placed in their parent's client widget.
#include "platform/backend/control_widgets.h"

#include "platform/backend/combo_box.h"
#include "platform/backend/key_routing.h"
#include "platform/backend/native_focus.h"
#include "platform/backend/native_widgets.h"
#include "platform/backend/system_font.h"
#include "platform/controls.h"
#include "platform/core/dialog_boxes.h"
#include "platform/message_loop.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// An edit field on its own: its keys go through its window procedure first.
class EditWidget : public QLineEdit, public KeyRouting {
  public:
    EditWidget(HWND window, QWidget* parent) : QLineEdit(parent), window_(window) {}

  protected:
    bool event(QEvent* event) override {
        return TakeKey(window_, event) || QLineEdit::event(event);
    }

  private:
    HWND window_;
};

Qt::FocusPolicy FocusPolicyOf(DWORD style) {
    return (style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
}

QWidget* MakeEdit(const std::shared_ptr<PlatformWindow>& record, QWidget* parent) {
    auto* edit = new EditWidget(HandleOf(record.get()), parent);
    edit->setFrame((record->style & WS_BORDER) != 0);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit->setText(QString::fromLatin1(record->text.c_str()));
    edit->setFocusPolicy(FocusPolicyOf(record->style));
    return edit;
}

QWidget* MakeButton(const std::shared_ptr<PlatformWindow>& record, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(record->text.c_str()), parent);
    button->setDefault((record->style & 0xF) == BS_DEFPUSHBUTTON);
    button->setFocusPolicy(FocusPolicyOf(record->style));
    HWND handle = HandleOf(record.get());
    // Posted, so that the command is handled by the loop and not inside the click.
    QObject::connect(button, &QPushButton::clicked, [handle] {
        auto self = LookupWindow(handle);
        if (self != nullptr && !self->destroying) {
            PostMessageA(self->parent, WM_COMMAND,
                         static_cast<WPARAM>(self->childId & 0xFFFF) |
                             (static_cast<WPARAM>(BN_CLICKED) << 16),
                         reinterpret_cast<LPARAM>(handle));
        }
    });
    return button;
}

Qt::Alignment AlignmentOfStatic(DWORD style) {
    switch (style & 0x3) {
    case SS_CENTER:
        return Qt::AlignHCenter | Qt::AlignTop;
    case SS_RIGHT:
        return Qt::AlignRight | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

QWidget* MakeStatic(const std::shared_ptr<PlatformWindow>& record, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(record->text.c_str()), parent);
    label->setAlignment(AlignmentOfStatic(record->style));
    label->setTextFormat(Qt::PlainText);
    // A label breaks its lines between words, unless it is one line.
    label->setWordWrap((record->style & SS_TYPEMASK) != SS_LEFTNOWORDWRAP);
    return label;
}

// A combo box shows its closed height; its list opens whole, up to this many items, whatever
// height the box was given, as the system's lists do.
int ClosedComboHeight(QComboBox& combo) {
    return combo.sizeHint().height();
}
constexpr int LIST_ITEMS_SHOWN = 30;

} // namespace

void RegisterStandardControlClasses() {
    struct StandardClass {
        const char* name;
        WNDPROC procedure;
        ControlKind kind;
    };
    const StandardClass classes[] = {{COMBOBOX_CLASS, ComboBoxProc, ControlKind::ComboBox},
                                     {EDIT_CLASS, EditFieldProc, ControlKind::Edit},
                                     {BUTTON_CLASS, DefWindowProcA, ControlKind::Button},
                                     {STATIC_CLASS, DefWindowProcA, ControlKind::Static},
                                     {DIALOG_CLASS, DialogWindowProc, ControlKind::Dialog}};
    for (const StandardClass& standard : classes) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = standard.procedure;
        windowClass.lpszClassName = standard.name;
        RegisterControlClass(windowClass, standard.kind);
    }
}

void CreateControlWidgets(const std::shared_ptr<PlatformWindow>& record) {
    auto parent = LookupWindow(record->parent);
    QWidget* parentWidget = parent != nullptr ? ClientWidgetOf(*parent) : nullptr;
    if (record->controlKind == ControlKind::Edit && parent != nullptr &&
        parent->controlKind == ControlKind::ComboBox) {
        // A combo box's edit field is the combo box's own line edit, reached through it.
        SetNativeWidgets(*record, nullptr, ClientWidgetOf(*parent));
        return;
    }
    QWidget* widget = nullptr;
    switch (record->controlKind) {
    case ControlKind::ComboBox:
        widget = MakeComboWidget(record, parentWidget);
        break;
    case ControlKind::Edit:
        widget = MakeEdit(record, parentWidget);
        FollowNativeFocus(widget, HandleOf(record.get()));
        break;
    case ControlKind::Button:
        widget = MakeButton(record, parentWidget);
        FollowNativeFocus(widget, HandleOf(record.get()));
        break;
    default:
        widget = MakeStatic(record, parentWidget);
        break;
    }
    widget->setFont(SystemFontCopy());
    widget->hide();
    SetNativeWidgets(*record, widget, widget);
    PlaceControlWidgets(*record);
}

void PlaceControlWidgets(PlatformWindow& record) {
    if (FrameWidgetOf(record) == nullptr) {
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(FrameWidgetOf(record))) {
        int closed = ClosedComboHeight(*combo);
        combo->setGeometry(record.x, record.y, record.width, closed);
        combo->setMaxVisibleItems(LIST_ITEMS_SHOWN);
        return;
    }
    FrameWidgetOf(record)->setGeometry(record.x, record.y, record.width, record.height);
}

QLineEdit* LineEditOf(const PlatformWindow& record) {
    if (auto* combo = qobject_cast<QComboBox*>(ClientWidgetOf(record))) {
        return combo->lineEdit();
    }
    return qobject_cast<QLineEdit*>(ClientWidgetOf(record));
}
