// The sprite catalogue: the eight balls and five pictures with their masks, each bitmap held in
// a memory context of its own for the life of the program. Everything else borrows the handles.
#pragma once

#include "model/sprite_entry.h"
#include "platform/win32_types.h"

// Bitmaps in load order: the eight balls, the ball mask, the five pictures, their five masks.
constexpr int SPRITE_BITMAP_COUNT = 19;
extern const int SPRITE_BITMAP_IDS[SPRITE_BITMAP_COUNT];

// Loads the nineteen bitmaps, reads their descriptions and selects each into a memory context
// compatible with `reference`. Reports nothing: a bitmap that fails to load keeps an all-zero
// description, so its sprite draws as a block of size 0.
void LoadSpriteCatalogue(HDC reference);

// The picture of a SpriteCode: 1 to 7 and 106, 109, 111, 113, 115 give their own, every other
// value the Yellow ball (image 8, mask 105).
SpriteEntry LookupSprite(int spriteCode);

// The toolbar choice (its sprite code) whose picture is held in `image`, or 0 when none is (a
// catalogue not loaded, a null context).
int SpriteCodeOfImage(HDC image);

// Deletes the nineteen contexts in load order, and their bitmaps. After the simulation thread has
// been stopped.
void ReleaseSpriteCatalogue();
