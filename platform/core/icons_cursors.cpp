// Icons from the program's icon files, and the stock arrow cursor.
#include "platform/core/icons_cursors.h"

#include "platform/core/resource_tables.h"

#include <mutex>
#include <unordered_set>

// The records behind icon and cursor handles.
struct PlatformIcon {
    DibImage image; // with its transparency mask
};

struct PlatformCursor {
    int shape; // the stock cursor's number
};

namespace {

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

bool CopyIconPicture(HICON icon, DibImage& picture) {
    std::lock_guard<std::mutex> guard(iconsLock);
    if (LiveIcons().count(icon) == 0) {
        return false;
    }
    picture = icon->image;
    return true;
}
