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
// The dialogs' class name, for the dialog windows that DialogBoxParamA makes.
constexpr const char* DIALOG_CLASS = "DIALOG";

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
LRESULT DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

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

// Places a dialog or message box about to be shown centred over its owner's window (the
// screen's, without one). The toolkit's own placement guesses a frame where there is none.
void CentreOverOwner(QWidget* dialog, QWidget* owner);

// Shows a fatal message in a message box, from either thread, before the process ends.
void PresentFatalMessage(LPCSTR text);
// The box itself, on the interface thread.
void ShowFatalMessage(LPCSTR text);
