// Drawing: device contexts, brushes, pens and bitmaps, blits, pattern fills, lines and text.
// Every pixel is 32 bits; a window context draws into the window's own pixels, clipped to its
// client area, and may be used from either thread. Each call is whole with respect to calls of
// other threads; a context itself belongs to the thread that uses it.
#pragma once

#include "platform/win32_types.h"

// A window context; the window's client area, drawn into from any thread until ReleaseDC.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC context);
// A memory context with a 1 x 1 bitmap until SelectObject gives it another.
HDC CreateCompatibleDC(HDC reference);
BOOL DeleteDC(HDC context);

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
// Stock objects are never freed; DeleteObject ignores them.
HGDIOBJ GetStockObject(int which);

HBRUSH CreateSolidBrush(COLORREF colour);
// A bitmap of the given pixels: 32 bits per pixel, 0x00RRGGBB, top row first (none: black).
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height);
// Puts a brush, pen, font or bitmap into the context and returns the one it replaces.
HGDIOBJ SelectObject(HDC context, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
// Fills a BITMAP for a bitmap (at most `size` bytes); returns the bytes written, 0 for anything
// that is not a bitmap, which leaves the record untouched.
int GetObjectA(HGDIOBJ object, int size, LPVOID record);

// A device-independent bitmap's description, as GetDIBits reads and fills it. Only BI_RGB with
// 32 bits per pixel is read: each pixel one DWORD 0x00RRGGBB (bytes blue, green, red, 0), rows
// of biWidth pixels without padding. A positive biHeight lists the rows bottom-up, a negative
// one top-down.
struct BITMAPINFOHEADER {
    DWORD biSize; // sizeof(BITMAPINFOHEADER)
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes; // 1
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage; // bytes of the rows; may be 0 on input
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1]; // unused at 32 bits per pixel
};
constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

// Copies `lines` rows of the bitmap, starting at row `start` in the order biHeight gives
// (bottom-up: row 0 is the bitmap's bottom row), into `bits`; returns the rows copied, clipped to
// the bitmap's height. With `bits` none, fills the header with the bitmap's description
// (32 bits, bottom-up) and returns its height. Fails with 0 for a context or bitmap that is not
// one, a bitmap still selected into a context, a width or height that is not the bitmap's,
// another format than 32-bit BI_RGB, or a usage other than DIB_RGB_COLORS.
int GetDIBits(HDC context, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info,
              UINT usage);

// Raster operations of BitBlt and PatBlt: one bit function of pattern, source and destination.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Copies width x height pixels from (sourceX, sourceY) of the source to (x, y), combining them
// by the operation; only pixels inside the destination's clip and the source's bounds change.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD operation);
// The same with the selected brush as the pattern and no source.
BOOL PatBlt(HDC context, int x, int y, int width, int height, DWORD operation);
int FillRect(HDC context, const RECT* rect, HBRUSH brush);

COLORREF SetPixel(HDC context, int x, int y, COLORREF colour);
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
COLORREF GetPixel(HDC context, int x, int y);

// Mix modes of lines: one bit function of pen and destination.
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;
// Returns the previous mode, 0 on failure.
int SetROP2(HDC context, int mode);
BOOL MoveToEx(HDC context, int x, int y, POINT* previous);
// Draws from the current position up to, not including, (x, y), which becomes the current
// position. Every pixel of the line is touched once, so an XOR line drawn twice leaves none
// changed.
BOOL LineTo(HDC context, int x, int y);

// Text: the previous colour is returned.
COLORREF SetTextColor(HDC context, COLORREF colour);
COLORREF SetBkColor(HDC context, COLORREF colour);

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
};
BOOL GetTextMetricsA(HDC context, TEXTMETRICA* metrics);
// The width and height of `count` characters drawn on one line in the context's font.
BOOL GetTextExtentPoint32A(HDC context, LPCSTR text, int count, SIZE* size);

constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
// Draws `count` characters with their cell's top left at (x, y) in the text colour, the cell
// filled with the background colour. With ETO_OPAQUE the rectangle is first filled with the
// background colour too; with ETO_CLIPPED the text is clipped to it. `spacing` (per-character
// advances) may be none.
BOOL ExtTextOutA(HDC context, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                 const int* spacing);
// Inverts every other pixel of the rectangle's outline, so that drawing it again removes it.
BOOL DrawFocusRect(HDC context, const RECT* rect);
