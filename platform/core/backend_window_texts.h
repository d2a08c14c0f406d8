// What the core asks of the backend for window texts: the widget that shows a window's text,
// and an edit field's text, which the user changes in the toolkit's widget. Implemented by the
// backend; interface thread only.
#pragma once

#include "platform/core/window_record.h"

#include <string>

// Shows the record's text in its widget: an edit field's, a button's or a label's text, or a
// top-level window's title.
void ShowTextInWidget(PlatformWindow& record);
// The text of an edit field (on its own or a combo box's) as its widget holds it; false for a
// window with no edit field's widget.
bool EditFieldText(const PlatformWindow& record, std::string& text);
