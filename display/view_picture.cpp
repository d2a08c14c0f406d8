// The view's capture: its surface blitted into a bitmap of its own, which is then read out.
#include "display/view_picture.h"

#include "display/display_windows.h"
#include "platform/gdi.h"
#include "platform/png_image.h"
#include "platform/window_api.h"

#include <algorithm>

namespace {

// The window's client rectangle cut to what its parent's client area shows of it.
RECT ShownPart(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    HWND parent = GetParent(window);
    RECT parentClient{};
    if (parent == nullptr || !GetClientRect(parent, &parentClient)) {
        return client;
    }
    // The parent's corners are mapped into the window's own coordinates so that the two rectangles
    // can be intersected. If the window starts 30 pixels left of the parent's client area, the
    // parent's left edge maps to 30 and the shown part begins there.
    POINT corners[2] = {{parentClient.left, parentClient.top},
                        {parentClient.right, parentClient.bottom}};
    MapWindowPoints(parent, window, corners, 2);
    // A window wholly outside its parent's client area gives right <= left or bottom <= top, which
    // CaptureViewPixels treats as nothing to read.
    return {std::max(client.left, corners[0].x), std::max(client.top, corners[0].y),
            std::min(client.right, corners[1].x), std::min(client.bottom, corners[1].y)};
}

} // namespace

bool CaptureViewPixels(HWND view, int& width, int& height, std::vector<std::uint32_t>& rgb) {
    rgb.clear();
    if (!IsWindow(view)) {
        return false;
    }
    RECT shown = ShownPart(view);
    if (shown.right <= shown.left || shown.bottom <= shown.top) {
        return false;
    }
    width = shown.right - shown.left;
    height = shown.bottom - shown.top;
    HDC screen = GetDC(view);
    if (screen == nullptr) {
        return false;
    }
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // The shown part lands at the bitmap's corner (0, 0), whatever its place in the window. The
    // result is kept rather than acted on here, so that a failed blit still passes through the
    // clean-up below. The window's context is not needed after this copy.
    BOOL copied = BitBlt(memory, 0, 0, width, height, screen, shown.left, shown.top, SRCCOPY);
    ReleaseDC(view, screen);
    // A bitmap is read once it is out of every context.
    SelectObject(memory, previous);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // At 32 bits a pixel the rows carry no padding, so width x height elements hold exactly what
    // GetDIBits writes. The sides are widened before the multiplication so that it is not done in
    // int.
    rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    int lines = copied ? GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), rgb.data(), &info,
                                   DIB_RGB_COLORS)
                       : 0;
    DeleteDC(memory);
    DeleteObject(bitmap);
    // GetDIBits returns the number of rows it read, so a partial read fails too. The height is at
    // least 1 here, so the 0 that stands for a failed blit can't pass as success.
    if (lines != height) {
        rgb.clear();
        return false;
    }
    return true;
}

bool SaveViewPicture(const std::string& path, std::string& error) {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    // Only a failed capture gets its message here; WritePngFile is handed `error` for its own
    // failures.
    if (!CaptureViewPixels(SimulationViewHandle, width, height, rgb)) {
        error = path + ": cannot write the picture: the view's pixels cannot be read";
        return false;
    }
    return WritePngFile(path, width, height, rgb, error);
}
