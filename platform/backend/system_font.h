// The one font of the layer (the system font), made at start-up, for the toolkit's widgets and
// for the text that the core draws.
#pragma once

#include <QFont>

void CreateSystemFont();
// A copy for the calling thread's drawing.
QFont SystemFontCopy();
