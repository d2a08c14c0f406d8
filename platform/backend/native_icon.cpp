// The toolkit's icon made from the decoded picture of one of the program's icons.
#include "platform/backend/native_icon.h"

#include "platform/core/icons_cursors.h"

#include <QImage>
#include <QPixmap>

// Builds a toolkit icon from a copy of an icon's decoded picture, or an empty icon when the copy
// fails. Masked pixels become fully transparent and the rest fully opaque.
QIcon NativeIconOf(HICON icon) {
    DibImage image;
    if (!CopyIconPicture(icon, image)) {
        return QIcon();
    }
    QImage picture(image.width, image.height, QImage::Format_ARGB32);
    for (LONG y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (LONG x = 0; x < image.width; ++x) {
            std::size_t at = static_cast<std::size_t>(y) * image.width + x;
            bool clear = at < image.transparent.size() && image.transparent[at] != 0;
            // The alpha byte is forced to full: 0x00336699 becomes 0xFF336699, since a zero alpha
            // would make the pixel invisible.
            row[x] = clear ? 0 : (0xFF000000u | image.pixels[at]);
        }
    }
    return QIcon(QPixmap::fromImage(picture));
}
