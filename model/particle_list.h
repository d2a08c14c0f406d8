// The particles the user has placed: one record each, in a singly linked list, newest first.
// PlacedCount is the authority on the list's length: a walk visits exactly PlacedCount records
// from the head and never follows the link of the last one it visits.
#pragma once

#include "model/sprite_entry.h"
#include "platform/win32_types.h"

#include <cstdint>

struct ParticleRecord {
    std::int16_t x;       // client pixels from the view's left edge; the final x after a run
    std::int16_t y;       // client pixels from the view's top edge, downwards
    double mass;          // MassScale times 1, 10 or 100 by mass class
    double vx;            // initial velocity: vector pixels times SpeedScale
    double vy;            // downwards positive
    HDC image;            // borrowed from the sprite catalogue
    HDC mask;             // borrowed from the sprite catalogue
    BITMAP bitmapInfo;    // copy of the sprite's description
    ParticleRecord* next; // the record placed just before; null in the oldest
    std::int16_t placedX; // where it was placed: x and y as placed, which the write-back leaves
    std::int16_t placedY;
};

// The record placed last; meaningful only while PlacedCount is above 0.
extern ParticleRecord* ParticleListHead;

// Every record ever created, also those taken back or freed since: whoever keeps something of an
// earlier placement tells by it whether a particle has been placed since. Interface thread.
extern unsigned long long RecordsCreated;

// A new record at the click point with the sprite's picture and the current mass class and
// MassScale, linked at the head and counted (published) as the last step.
ParticleRecord* CreateParticleRecord(std::int16_t x, std::int16_t y, const SpriteEntry& sprite);

// A new record as CreateParticleRecord makes it, but with the mass and the velocity given (a
// scenario's), set before it is counted.
ParticleRecord* CreateGivenParticleRecord(std::int16_t x, std::int16_t y, const SpriteEntry& sprite,
                                          double mass, double vx, double vy);

// The velocity from the record to the pointer, times SpeedScale.
void SetParticleVelocity(ParticleRecord* record, std::int16_t pointerX, std::int16_t pointerY);

// Gives back every counted record and sets PlacedCount to 0; the list is open for placing again.
void FreeParticleList();

// Takes the newest record back: uncounted, unlinked and given back, so that the list, PlacedCount
// and AllocCount are as they were before its placement; the head is null once none is left.
// Nothing when the list is empty. A change of the list like a placement: only between
// BeginPlacement and EndPlacement.
void RemoveNewestParticleRecord();

// Calls visit(index, record) for the first `count` records from the head, newest first, index 0
// to count - 1. Each record's link is read before its visit, so that a visit may free the record,
// and the last one's link is never read.
template <typename Visit>
void ForEachPlacedRecord(int count, Visit visit) {
    ParticleRecord* record = ParticleListHead;
    for (int index = 0; index < count; ++index) {
        ParticleRecord* before = index + 1 < count ? record->next : nullptr;
        visit(index, record);
        record = before;
    }
}

// The list is placed into until a run takes it, and the run keeps it until FreeParticleList.
// A placement and the taking exclude each other, so a run loads exactly the records it counted
// and no record is added behind its back (the target may rise after the run has counted).
// Interface thread: false, and nothing may be placed, once a run has taken the list.
bool BeginPlacement();
void EndPlacement();
// Simulation thread: false while a placement is in progress; try again later.
bool TakeParticleList();
// A run that took the list and then found the count below a risen target gives it back.
void GiveBackParticleList();
