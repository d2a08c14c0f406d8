// Text measured and rendered in the system font by the toolkit, for the core's text drawing:
// the text part of core/backend_text.h. Glyphs go into a private image, never into a surface,
// so that the core sets them into its pixels under its own lock.
#include "platform/backend/system_font.h"
#include "platform/core/backend_text.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>

SIZE MeasureSystemText(LPCSTR text, int count) {
    QFontMetrics metrics(SystemFontCopy());
    return SIZE{metrics.horizontalAdvance(QString::fromLatin1(text, count)), metrics.height()};
}

GlyphMask RenderSystemText(LPCSTR text, UINT count, const int* spacing) {
    QString characters = QString::fromLatin1(text != nullptr ? text : "", static_cast<int>(count));
    QFont font = SystemFontCopy();
    QFontMetrics metrics(font);
    GlyphMask mask;
    if (spacing != nullptr) {
        for (UINT i = 0; i < count; ++i) {
            mask.width += spacing[i];
        }
    } else {
        mask.width = metrics.horizontalAdvance(characters);
    }
    mask.height = metrics.height();
    QImage glyphs(std::max<LONG>(mask.width, 1), std::max<LONG>(mask.height, 1),
                  QImage::Format_ARGB32_Premultiplied);
    glyphs.fill(0);
    if (!characters.isEmpty()) {
        QPainter painter(&glyphs);
        painter.setFont(font);
        painter.setPen(Qt::white);
        if (spacing != nullptr) {
            int advance = 0;
            for (UINT i = 0; i < count; ++i) {
                painter.drawText(advance, metrics.ascent(), characters.mid(static_cast<int>(i), 1));
                advance += spacing[i];
            }
        } else {
            painter.drawText(0, metrics.ascent(), characters);
        }
    }
    if (mask.width <= 0 || mask.height <= 0) {
        return mask;
    }
    // The font is drawn without smoothing; a pixel at least half covered counts.
    mask.covered.resize(static_cast<std::size_t>(mask.width) * mask.height);
    for (LONG row = 0; row < mask.height; ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(glyphs.constScanLine(row));
        BYTE* covered = &mask.covered[static_cast<std::size_t>(row) * mask.width];
        for (LONG column = 0; column < mask.width; ++column) {
            covered[column] = qAlpha(line[column]) >= 128 ? 1 : 0;
        }
    }
    return mask;
}
