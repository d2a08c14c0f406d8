// The sprite drawing forms over the platform's blits, and the centring rule.
#include "display/sprite_drawing.h"

#include "platform/gdi.h"

#include <algorithm>
#include <cstdint>

// Turns each sprite form into raster blits of the picture's full size, where the transparent form
// depends on its order: the AND blackens the shape so that the OR can then lay the picture in
// unchanged.
void DrawSpriteTransparent(HDC destination, int left, int top, HDC image, HDC mask,
                           const BITMAP& bitmapInfo) {
    BitBlt(destination, left, top, bitmapInfo.bmWidth, bitmapInfo.bmHeight, mask, 0, 0, SRCAND);
    BitBlt(destination, left, top, bitmapInfo.bmWidth, bitmapInfo.bmHeight, image, 0, 0, SRCPAINT);
}

void DrawSpriteOpaque(HDC destination, int left, int top, HDC image, const BITMAP& bitmapInfo) {
    BitBlt(destination, left, top, bitmapInfo.bmWidth, bitmapInfo.bmHeight, image, 0, 0, SRCCOPY);
}

void EraseSprite(HDC destination, int left, int top, const BITMAP& bitmapInfo) {
    BitBlt(destination, left, top, bitmapInfo.bmWidth, bitmapInfo.bmHeight, nullptr, 0, 0,
           BLACKNESS);
}

int CentredEdge(long long position, long long offset, LONG size) {
    // With position 100, offset 5 and size 33 the edge is 105 - 16 = 89, so the picture covers 89
    // to 121.
    long long edge = position + offset - size / 2;
    return static_cast<int>(std::clamp<long long>(edge, INT32_MIN, INT32_MAX));
}
