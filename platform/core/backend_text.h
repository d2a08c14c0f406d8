// What the core asks of the backend for text: the system font's metrics, and text in that font
// measured and rendered by the toolkit. Implemented by the backend; any thread once the platform
// has started.
#pragma once

#include "platform/gdi.h"

#include <vector>

const TEXTMETRICA& SystemFontMetrics();
// The average width of the 52 letters in the system font, rounded to the nearest pixel: the
// horizontal dialog base unit.
LONG SystemFontLetterWidth();

// The width and height of `count` characters drawn on one line in the system font.
SIZE MeasureSystemText(LPCSTR text, int count);

// Text as the toolkit renders it in the system font, one entry per pixel of its cell.
struct GlyphMask {
    LONG width = 0;            // the text's advance: the sum of the spacing, when given
    LONG height = 0;           // the font's height
    std::vector<BYTE> covered; // row by row, 1 where a glyph covers the pixel; width * height
                               // entries, none when either is not positive
};
// `count` characters with their cell's top left at the origin; `spacing` (per-character
// advances) may be none.
GlyphMask RenderSystemText(LPCSTR text, UINT count, const int* spacing);
