// The three ways a sprite is put on screen and the rule that centres it on a particle. Each
// form covers the picture's width x height block at (left, top) and reads its source contexts
// from their top-left corner; a picture that failed to load has size 0 and changes no pixel.
#pragma once

#include "platform/win32_types.h"

// Mask with AND, then picture with OR: outside the shape the destination keeps its pixels.
void DrawSpriteTransparent(HDC destination, int left, int top, HDC image, HDC mask,
                           const BITMAP& bitmapInfo);
// The picture alone, copied with its black surround.
void DrawSpriteOpaque(HDC destination, int left, int top, HDC image, const BITMAP& bitmapInfo);
// The block blackened; no source is read.
void EraseSprite(HDC destination, int left, int top, const BITMAP& bitmapInfo);

// The left (or top) edge of a picture of `size` pixels centred on `position` shifted by
// `offset`: position + offset - size / 2, the half truncated. Computed wide and saturated, so any
// position, offset and size give a defined edge (far-off edges are clipped away by the blit).
int CentredEdge(long long position, long long offset, LONG size);
