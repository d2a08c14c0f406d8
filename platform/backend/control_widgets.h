// What the files of the standard controls share: the classes' registration, the toolkit
// widgets behind each kind of control, and the menu bar of a top-level window.
#pragma once

#include "platform/controls.h"
#include "platform/core/window_record.h"

class QComboBox;
class QLineEdit;
class QMenuBar;
class QWidget;

// Registers COMBOBOX, EDIT, BUTTON and STATIC, and the dialogs' own class. At start-up.
void RegisterStandardControlClasses();

// A control's widget as a child of its parent's client widget, sized and placed.
void CreateControlWidgets(const std::shared_ptr<PlatformWindow>& record);
void PlaceControlWidgets(PlatformWindow& record);

// The toolkit's combo box behind a combo box window or its edit field, or none.
QComboBox* ComboWidgetOf(const PlatformWindow& record);
// The toolkit's line edit behind an edit field (on its own or a combo box's), or none.
QLineEdit* LineEditOf(const PlatformWindow& record);

// The procedures of the standard classes.
LRESULT ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditFieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The combo box widget, made for the window's record; keys typed into it travel as messages
// through its edit field's window procedure before the edit field sees them.
QComboBox* MakeComboWidget(const std::shared_ptr<PlatformWindow>& record, QWidget* parent);
// Hands a key that an edit field's procedure let through to the toolkit's edit field.
void ReplayKeyToEditField(PlatformWindow& edit, UINT message, WPARAM wParam);

// The menu bar of a top-level window, built from its menu; choosing an item posts WM_COMMAND.
QMenuBar* CreateNativeMenuBar(HWND window, HMENU menu, QWidget* frame);

// Key codes between the toolkit and the virtual keys (0 and Qt::Key_unknown for none).
WPARAM VirtualKeyFromQt(int qtKey);
int QtKeyFromVirtual(WPARAM virtualKey);

// A control's widget that got the focus from the toolkit (a click, a Tab inside a dialog)
// makes its window the focus window.
void FollowNativeFocus(QWidget* widget, HWND window);

