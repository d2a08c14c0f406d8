// Combo boxes on the toolkit's combo box, and the edit field's procedure, through which the keys
// typed into an edit field travel as messages before its widget sees them. Interface thread
// only.
#pragma once

#include "platform/core/window_record.h"

class QComboBox;
class QWidget;

// The combo box widget, made for the window's record; keys typed into it travel as messages
// through its edit field's window procedure before the edit field sees them.
QComboBox* MakeComboWidget(const std::shared_ptr<PlatformWindow>& record, QWidget* parent);
// The toolkit's combo box behind a combo box window or its edit field, or none.
QComboBox* ComboWidgetOf(const PlatformWindow& record);

// The procedures of the COMBOBOX and EDIT classes.
LRESULT ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditFieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
