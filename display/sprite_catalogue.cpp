// The sprite catalogue's loading, lookup and release.
#include "display/sprite_catalogue.h"

#include "platform/gdi.h"
#include "platform/resources.h"

const int SPRITE_BITMAP_IDS[SPRITE_BITMAP_COUNT] = {
    1, 2, 3, 4, 5, 6, 7, 8, 105, 106, 109, 111, 113, 115, 108, 110, 112, 114, 116};

namespace {

constexpr int BALL_MASK_SLOT = 8; // bitmap 105 in load order

// Per bitmap, in load order; written only while loading, on the interface thread.
HBITMAP bitmaps[SPRITE_BITMAP_COUNT];
HDC contexts[SPRITE_BITMAP_COUNT];
BITMAP descriptions[SPRITE_BITMAP_COUNT];

SpriteEntry EntryOf(int imageSlot, int maskSlot) {
    return SpriteEntry{contexts[imageSlot], contexts[maskSlot], descriptions[imageSlot]};
}

} // namespace

void LoadSpriteCatalogue(HDC reference) {
    for (int slot = 0; slot < SPRITE_BITMAP_COUNT; ++slot) {
        bitmaps[slot] = LoadBitmapA(nullptr, MAKEINTRESOURCEA(SPRITE_BITMAP_IDS[slot]));
        descriptions[slot] = BITMAP{};
        GetObjectA(bitmaps[slot], sizeof(BITMAP), &descriptions[slot]);
        contexts[slot] = CreateCompatibleDC(reference);
        SelectObject(contexts[slot], bitmaps[slot]);
    }
}

SpriteEntry LookupSprite(int spriteCode) {
    switch (spriteCode) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        return EntryOf(spriteCode - 1, BALL_MASK_SLOT);
    case 106:
        return EntryOf(9, 14);
    case 109:
        return EntryOf(10, 15);
    case 111:
        return EntryOf(11, 16);
    case 113:
        return EntryOf(12, 17);
    case 115:
        return EntryOf(13, 18);
    default:
        return EntryOf(7, BALL_MASK_SLOT);
    }
}

void ReleaseSpriteCatalogue() {
    for (int slot = 0; slot < SPRITE_BITMAP_COUNT; ++slot) {
        DeleteDC(contexts[slot]);
        contexts[slot] = nullptr;
    }
    for (int slot = 0; slot < SPRITE_BITMAP_COUNT; ++slot) {
        DeleteObject(bitmaps[slot]);
        bitmaps[slot] = nullptr;
        descriptions[slot] = BITMAP{};
    }
}
