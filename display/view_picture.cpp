// The view's capture: its surface blitted into a bitmap of its own, which is then read out.
#include "display/view_picture.h"

#include "display/display_windows.h"
#include "display/png_image.h"
#include "platform/gdi.h"
#include "platform/window_api.h"

bool CaptureViewPixels(HWND view, int& width, int& height, std::vector<std::uint32_t>& rgb) {
    rgb.clear();
    RECT client{};
    if (!GetClientRect(view, &client) || client.right <= client.left ||
        client.bottom <= client.top) {
        return false;
    }
    width = client.right - client.left;
    height = client.bottom - client.top;
    HDC screen = GetDC(view);
    if (screen == nullptr) {
        return false;
    }
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BOOL copied = BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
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
    rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    int lines = copied ? GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), rgb.data(), &info,
                                   DIB_RGB_COLORS)
                       : 0;
    DeleteDC(memory);
    DeleteObject(bitmap);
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
    if (!CaptureViewPixels(SimulationViewHandle, width, height, rgb)) {
        error = path + ": cannot write the picture: the view's pixels cannot be read";
        return false;
    }
    return WritePngFile(path, width, height, rgb, error);
}
