// The standard control classes and the toolkit widget behind each control: the classes'
// registration, and the widgets of combo boxes, edit fields, push buttons and static labels.
// Interface thread only.
#pragma once

#include "platform/core/window_record.h"

class QLineEdit;

// Registers COMBOBOX, EDIT, BUTTON and STATIC, and the dialogs' own class. At start-up.
void RegisterStandardControlClasses();

// A control's widget as a child of its parent's client widget, sized and placed.
void CreateControlWidgets(const std::shared_ptr<PlatformWindow>& record);
void PlaceControlWidgets(PlatformWindow& record);

// The toolkit's line edit behind an edit field (on its own or a combo box's), or none.
QLineEdit* LineEditOf(const PlatformWindow& record);
