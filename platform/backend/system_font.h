// The one font of the layer (the system font) and its metrics, made at start-up.
#pragma once

#include "platform/gdi.h"

#include <QFont>

void CreateSystemFont();
// A copy for the calling thread's drawing.
QFont SystemFontCopy();
const TEXTMETRICA& SystemFontMetrics();
