// The system font and what follows from it (dialog base units), and the system colours.
#include "platform/backend/system_font.h"
#include "platform/window_api.h"

#include <QFontMetrics>

#include <mutex>

namespace {

QFont* systemFont = nullptr;
std::mutex systemFontLock;
TEXTMETRICA systemMetrics{};
int horizontalBaseUnit = 0;

// A face every set-up has, without smoothing so that text is the same pixels everywhere, at a
// size whose dialog units give every label of the dialogs and every item of the toolbar's boxes
// the room it needs (13 pixels: base units 8 x 15).
constexpr const char* systemFontFamily = "DejaVu Sans";
constexpr int systemFontPixelSize = 13;

// The horizontal dialog base unit as the system defines it: the average width of the 52 letters,
// rounded to the nearest pixel.
int AverageLetterWidth(const QFontMetrics& metrics) {
    int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return (letters / 26 + 1) / 2;
}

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
    systemMetrics.tmExternalLeading = metrics.leading() > 0 ? metrics.leading() : 0;
    systemMetrics.tmAveCharWidth = metrics.averageCharWidth();
    systemMetrics.tmMaxCharWidth = metrics.maxWidth();
    horizontalBaseUnit = AverageLetterWidth(metrics);
    std::lock_guard<std::mutex> guard(systemFontLock);
    systemFont = font;
}

QFont SystemFontCopy() {
    std::lock_guard<std::mutex> guard(systemFontLock);
    return systemFont != nullptr ? *systemFont : QFont();
}

const TEXTMETRICA& SystemFontMetrics() {
    return systemMetrics;
}

// Vertical: the font's height.
LONG GetDialogBaseUnits() {
    const TEXTMETRICA& metrics = SystemFontMetrics();
    return static_cast<LONG>((static_cast<DWORD>(metrics.tmHeight) << 16) |
                             (static_cast<DWORD>(horizontalBaseUnit) & 0xFFFF));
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
    default:
        return RGB(0, 0, 0);
    }
}
