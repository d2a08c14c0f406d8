// The layer's basic types and handles, shaped after the 32-bit desktop API the program was
// written against. Widths are fixed where the program relies on them (DWORD and LONG are 32 bits).
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using SHORT = std::int16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using BOOL = int;
using SIZE_T = std::size_t;
using LPVOID = void*;
using LPCSTR = const char*;
using LPSTR = char*;
using COLORREF = DWORD;

// Message parameters and results are pointer-sized, as on the original platform.
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Opaque handles: distinct pointer types so that the compiler keeps them apart.
using HANDLE = void*;
using HGLOBAL = void*;
using HGDIOBJ = void*;
using HWND = struct PlatformWindow*;
using HDC = struct PlatformDeviceContext*;
using HBITMAP = struct PlatformBitmap*;
using HBRUSH = struct PlatformBrush*;
using HPEN = struct PlatformPen*;
using HMENU = struct PlatformMenu*;
using HICON = struct PlatformIcon*;
using HCURSOR = struct PlatformCursor*;
using HINSTANCE = struct PlatformInstance*;

// A bitmap's description. Only width and height are ever read by the program. With 64-bit
// pointers the record is 32 bytes, not the 24 of the 32-bit platform: callers use sizeof(BITMAP).
struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

// Pointer-sized integers for window data and message results.
using LONG_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;

using HFONT = struct PlatformFont*;

struct POINT {
    LONG x;
    LONG y;
};

// Right and bottom are exclusive: a rectangle covers columns left to right - 1.
struct SIZE {
    LONG cx;
    LONG cy;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// A colour as the program passes it: 0x00BBGGRR.
constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
           (static_cast<COLORREF>(blue) << 16);
}
