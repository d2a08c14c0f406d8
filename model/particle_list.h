// The particles the user has placed: one record each, in a singly linked list, newest first.
// PlacedCount is the authority on the list's length: a walk visits exactly PlacedCount records
// from the head and never follows the link of the last one it visits.
#pragma once

#include "model/sprite_entry.h"
#include "platform/win32_types.h"

#include <cstdint>

struct ParticleRecord {
    std::int16_t x;         // client pixels from the view's left edge; the final x after a run
    std::int16_t y;         // client pixels from the view's top edge, downwards
    double mass;            // MassScale times 1, 10 or 100 by mass class
    double vx;              // initial velocity: vector pixels times SpeedScale
    double vy;              // downwards positive
    HDC image;              // borrowed from the sprite catalogue
    HDC mask;               // borrowed from the sprite catalogue
    BITMAP bitmapInfo;      // copy of the sprite's description
    ParticleRecord* next;   // the record placed just before; null in the oldest
};

// The record placed last; meaningful only while PlacedCount is above 0.
extern ParticleRecord* ParticleListHead;

// A new record at the click point with the sprite's picture and the current mass class and
// MassScale, linked at the head and counted (published) as the last step.
ParticleRecord* CreateParticleRecord(std::int16_t x, std::int16_t y, const SpriteEntry& sprite);

// The velocity from the record to the pointer, times SpeedScale.
void SetParticleVelocity(ParticleRecord* record, std::int16_t pointerX, std::int16_t pointerY);

// Gives back every counted record and sets PlacedCount to 0.
void FreeParticleList();
