// Icons from the program's icon files, and the stock arrow cursor.
#include "platform/backend/icon_record.h"
#include "platform/core/resource_tables.h"

#include <QImage>
#include <QPixmap>

#include <mutex>
#include <unordered_set>

namespace {

// Turns icon resources into heap records whose addresses serve as handles, and gives out one
// static record as the arrow cursor. LoadIconA decodes and registers a record, NativeIconOf looks
// it up to draw it, and DestroyIcon takes it out and frees it. A handle counts only while it is in
// the live set, which iconsLock guards.
std::mutex iconsLock;
// Never destroyed: icons live as long as the classes that show them, to the process's end, and
// stay reachable from here until then.
std::unordered_set<const PlatformIcon*>& LiveIcons() {
    static auto* live = new std::unordered_set<const PlatformIcon*>;
    return *live;
}

PlatformCursor arrowCursor{32512};

} // namespace

HICON LoadIconA(HINSTANCE /*instance*/, LPCSTR name) {
    const BinaryResource* resource = FindBinaryResource(name, true);
    if (resource == nullptr) {
        return nullptr;
    }
    auto* icon = new PlatformIcon;
    if (!DecodeIconFile(resource->bytes, resource->length, icon->image)) {
        delete icon;
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(iconsLock);
    LiveIcons().insert(icon);
    return icon;
}

BOOL DestroyIcon(HICON icon) {
    {
        std::lock_guard<std::mutex> guard(iconsLock);
        // Of two calls with the same handle, the one that erases it goes on to delete; the other
        // gets FALSE, as does a null handle.
        if (LiveIcons().erase(icon) == 0) {
            return FALSE;
        }
    }
    delete icon;
    return TRUE;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    return instance == nullptr && name == IDC_ARROW ? &arrowCursor : nullptr;
}

QIcon NativeIconOf(HICON icon) {
    // Held until the picture is built, so that DestroyIcon cannot free the record while its pixels
    // are read.
    std::lock_guard<std::mutex> guard(iconsLock);
    if (LiveIcons().count(icon) == 0) {
        return QIcon();
    }
    const DibImage& image = icon->image;
    QImage picture(image.width, image.height, QImage::Format_ARGB32);
    for (LONG y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (LONG x = 0; x < image.width; ++x) {
            std::size_t at = static_cast<std::size_t>(y) * image.width + x;
            // Pixels beyond the end of the mask count as opaque, so an empty mask gives a solid
            // picture.
            bool clear = at < image.transparent.size() && image.transparent[at] != 0;
            row[x] = clear ? 0 : (0xFF000000u | image.pixels[at]);
        }
    }
    return QIcon(QPixmap::fromImage(picture));
}
