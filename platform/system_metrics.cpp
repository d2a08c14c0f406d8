// The system font and what follows from it (dialog base units), and the system colours.
#include "platform/system_font.h"
#include "platform/window_api.h"

#include <QFontMetrics>

#include <mutex>

namespace {

// Builds one font to serve as the system font, measures it once and keeps the figures for text
// sizes and dialog base units; system colours come from a fixed palette that needs no set-up.
// CreateSystemFont comes first: until it has run, the metrics are all zero and SystemFontCopy
// hands out a default QFont.
QFont* systemFont = nullptr;
std::mutex systemFontLock;
TEXTMETRICA systemMetrics{};

// A face every set-up has, at a size whose cells are 16 pixels high, without smoothing so that
// text is the same pixels everywhere.
constexpr const char* systemFontFamily = "DejaVu Sans";
constexpr int systemFontPixelSize = 14;

} // namespace

void CreateSystemFont() {
    auto* font = new QFont(systemFontFamily);
    font->setPixelSize(systemFontPixelSize);
    font->setStyleStrategy(QFont::NoAntialias);
    font->setHintingPreference(QFont::PreferFullHinting);
    QFontMetrics metrics(*font);
    systemMetrics.tmHeight = metrics.height();
    systemMetrics.tmAscent = metrics.ascent();
    systemMetrics.tmDescent = metrics.descent();
    systemMetrics.tmInternalLeading = 0;
    // QFontMetrics may report a negative leading, which is stored as 0.
    systemMetrics.tmExternalLeading = metrics.leading() > 0 ? metrics.leading() : 0;
    systemMetrics.tmAveCharWidth = metrics.averageCharWidth();
    systemMetrics.tmMaxCharWidth = metrics.maxWidth();
    std::lock_guard<std::mutex> guard(systemFontLock);
    systemFont = font;
}

QFont SystemFontCopy() {
    std::lock_guard<std::mutex> guard(systemFontLock);
    // Copied while the lock is still held.
    return systemFont != nullptr ? *systemFont : QFont();
}

const TEXTMETRICA& SystemFontMetrics() {
    return systemMetrics;
}

LONG GetDialogBaseUnits() {
    const TEXTMETRICA& metrics = SystemFontMetrics();
    // A height of 16 and an average width of 7 give 0x00100007; the mask keeps the width out of
    // the upper half.
    return static_cast<LONG>((static_cast<DWORD>(metrics.tmHeight) << 16) |
                             (static_cast<DWORD>(metrics.tmAveCharWidth) & 0xFFFF));
}

COLORREF GetSysColor(int index) {
    switch (index) {
    case COLOR_WINDOW:
    case COLOR_HIGHLIGHTTEXT:
        return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_WINDOWFRAME:
    case COLOR_BTNTEXT:
        return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT:
        return RGB(0, 0, 128);
    case COLOR_BTNFACE:
    case COLOR_SCROLLBAR:
        return RGB(192, 192, 192);
    case COLOR_GRAYTEXT:
        return RGB(128, 128, 128);
    case COLOR_BACKGROUND:
        return RGB(0, 128, 128);
    // An index not listed above gives black, not an error.
    default:
        return RGB(0, 0, 0);
    }
}
