// The system font and the metrics that follow from it (those of core/backend_text.h).
#include "platform/backend/system_font.h"

#include "platform/core/backend_text.h"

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

LONG SystemFontLetterWidth() {
    return horizontalBaseUnit;
}
