// GetDIBits of platform/gdi.h: a bitmap's rows copied out as 32-bit device-independent rows, the
// bitmap's pixels held shared for the copy.
#include "platform/core/device_context.h"
#include "platform/core/gdi_objects.h"
#include "platform/threads.h"

#include <cstring>

namespace {

// The header asks for what this layer can give: 32-bit BI_RGB of the bitmap's own size.
bool ReadableFormat(const BITMAPINFOHEADER& header, LONG width, LONG height) {
    // Widened before the sign changes, because negating the lowest 32-bit height would overflow.
    long long rows = header.biHeight < 0 ? -static_cast<long long>(header.biHeight)
                                         : static_cast<long long>(header.biHeight);
    return header.biSize >= sizeof(BITMAPINFOHEADER) && header.biBitCount == 32 &&
           header.biCompression == BI_RGB && header.biWidth == width && rows == height;
}

// The height is given as positive, so a caller that passes this header back receives the bottom
// row first.
void Describe(BITMAPINFOHEADER& header, LONG width, LONG height) {
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    // Rows of 32-bit pixels need no padding: 100 by 50 gives 20000 bytes.
    header.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
    header.biXPelsPerMeter = 0;
    header.biYPelsPerMeter = 0;
    header.biClrUsed = 0;
    header.biClrImportant = 0;
}

} // namespace

int GetDIBits(HDC context, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info,
              UINT usage) {
    ThreadCheckpoint();
    PlatformBitmap* record = LookupBitmap(bitmap);
    // The context is only checked for validity. A bitmap selected into a memory context is
    // refused.
    if (LookupContext(context) == nullptr || record == nullptr || info == nullptr ||
        usage != DIB_RGB_COLORS || record->selectedCount.load() > 0) {
        return 0;
    }
    PixelSurface& surface = *record->surface;
    std::shared_lock<std::shared_mutex> held(surface.lock);
    BITMAPINFOHEADER& header = info->bmiHeader;
    // Without a buffer this is a query: it fills in the header and returns the height, which lets
    // the caller size its buffer for a second call.
    if (bits == nullptr) {
        Describe(header, surface.width, surface.height);
        return surface.height;
    }
    if (!ReadableFormat(header, surface.width, surface.height)) {
        return 0;
    }
    bool topDown = header.biHeight < 0;
    UINT height = static_cast<UINT>(surface.height);
    // With 100 rows, a start of 90 and 20 lines, 10 are copied; a start of 100 copies none.
    // Testing start first keeps the unsigned subtraction from wrapping.
    UINT copied = start < height ? (lines < height - start ? lines : height - start) : 0;
    auto* to = static_cast<DWORD*>(bits);
    std::size_t width = static_cast<std::size_t>(surface.width);
    for (UINT k = 0; k < copied; ++k) {
        UINT line = start + k;
        UINT row = topDown ? line : height - 1 - line;
        std::memcpy(to + k * width, &surface.pixels[row * width], width * sizeof(DWORD));
    }
    return static_cast<int>(copied);
}
