// The sprite catalogue's loading, lookup and release.
#include "display/sprite_catalogue.h"

#include "model/identifiers.h"
#include "platform/gdi.h"
#include "platform/resources.h"

const int SPRITE_BITMAP_IDS[SPRITE_BITMAP_COUNT] = {
    SPRITE_RED,          SPRITE_CYAN,         SPRITE_GREEN,        SPRITE_MAGENTA,
    SPRITE_WHITE,        SPRITE_GREY,         SPRITE_BLUE,         SPRITE_YELLOW,
    BITMAP_BALL_MASK,    SPRITE_BITMAP1,      SPRITE_BITMAP2,      SPRITE_BITMAP3,
    SPRITE_BITMAP4,      SPRITE_BITMAP5,      BITMAP_BITMAP1_MASK, BITMAP_BITMAP2_MASK,
    BITMAP_BITMAP3_MASK, BITMAP_BITMAP4_MASK, BITMAP_BITMAP5_MASK};

namespace {

// Slots in load order: a ball's image is its code less one; the pictures' images follow the ball
// mask, and each picture's mask lies five slots after its image.
constexpr int BALL_MASK_SLOT = 8;
constexpr int YELLOW_SLOT = SPRITE_YELLOW - 1;
constexpr int FIRST_PICTURE_SLOT = 9;
constexpr int PICTURE_MASK_OFFSET = 5;

// Per bitmap, in load order; written only while loading, on the interface thread.
HBITMAP bitmaps[SPRITE_BITMAP_COUNT];
HDC contexts[SPRITE_BITMAP_COUNT];
BITMAP descriptions[SPRITE_BITMAP_COUNT];

SpriteEntry EntryOf(int imageSlot, int maskSlot) {
    return SpriteEntry{contexts[imageSlot], contexts[maskSlot], descriptions[imageSlot]};
}

// The picture's image slot, or -1 for a code that is no picture sprite's.
int PictureSlot(int spriteCode) {
    switch (spriteCode) {
    case SPRITE_BITMAP1:
        return FIRST_PICTURE_SLOT;
    case SPRITE_BITMAP2:
        return FIRST_PICTURE_SLOT + 1;
    case SPRITE_BITMAP3:
        return FIRST_PICTURE_SLOT + 2;
    case SPRITE_BITMAP4:
        return FIRST_PICTURE_SLOT + 3;
    case SPRITE_BITMAP5:
        return FIRST_PICTURE_SLOT + 4;
    default:
        return -1;
    }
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
    if (spriteCode >= SPRITE_RED && spriteCode <= SPRITE_YELLOW) {
        return EntryOf(spriteCode - 1, BALL_MASK_SLOT);
    }
    int picture = PictureSlot(spriteCode);
    if (picture >= 0) {
        return EntryOf(picture, picture + PICTURE_MASK_OFFSET);
    }
    return EntryOf(YELLOW_SLOT, BALL_MASK_SLOT);
}

int SpriteCodeOfImage(HDC image) {
    for (const ChoiceItem& choice : SPRITE_CHOICES) {
        if (image != nullptr && LookupSprite(choice.code).image == image) {
            return choice.code;
        }
    }
    return 0;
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
