/*
 * Keeps the placed particles as a linked list of blocks, along with the flag that decides which
 * thread may use it. Creating a record fills it, links it at the head and raises PlacedCount last,
 * which is what the waiting simulation thread watches. Placement and the run each claim the flag
 * from its open state, so neither can start while the other holds it. The functions that create or
 * remove records don't test the flag, so callers must claim it first.
 */
#include "model/particle_list.h"

#include "model/memory_blocks.h"
#include "model/simulation_settings.h"

#include <atomic>

ParticleRecord* ParticleListHead = nullptr;
unsigned long long RecordsCreated = 0;

namespace {

enum ListUse { LIST_OPEN, LIST_PLACING, LIST_TAKEN };
// Acquire-release on every change: what a placement wrote is complete when the run takes the list.
std::atomic<int> listUse{LIST_OPEN};

// A failed exchange changes no shared state; it writes the value it found into `from`, which is
// only a local copy.
bool ChangeListUse(int from, int to) {
    return listUse.compare_exchange_strong(from, to, std::memory_order_acq_rel);
}

// A massScale of 2.0 gives 2, 20 or 200; any code other than light or medium counts as heavy.
double MassOfClass(int massClass, double massScale) {
    if (massClass == MASS_LIGHT) {
        return massScale;
    }
    if (massClass == MASS_MEDIUM) {
        return massScale * 10.0;
    }
    return massScale * 100.0;
}
} // namespace

ParticleRecord* CreateGivenParticleRecord(std::int16_t x, std::int16_t y, const SpriteEntry& sprite,
                                          double mass, double vx, double vy) {
    auto* record = static_cast<ParticleRecord*>(AllocBlock(1, sizeof(ParticleRecord)));
    record->x = x;
    record->y = y;
    record->placedX = x;
    record->placedY = y;
    record->image = sprite.image;
    record->mask = sprite.mask;
    record->bitmapInfo = sprite.bitmapInfo;
    record->mass = mass;
    record->vx = vx;
    record->vy = vy;
    // Link and count last: the simulation thread may load the list as soon as the count is reached.
    int placed = SimulationSettings.PlacedCount;
    // FreeParticleList leaves the head pointing at a freed record, so at count 0 the head must not
    // be linked.
    record->next = placed > 0 ? ParticleListHead : nullptr;
    ParticleListHead = record;
    ++RecordsCreated;
    SimulationSettings.PlacedCount.Publish(placed + 1);
    return record;
}

ParticleRecord* CreateParticleRecord(std::int16_t x, std::int16_t y, const SpriteEntry& sprite) {
    return CreateGivenParticleRecord(
        x, y, sprite, MassOfClass(SimulationSettings.MassClass, SimulationSettings.MassScale), 0.0,
        0.0);
}

void SetParticleVelocity(ParticleRecord* record, std::int16_t pointerX, std::int16_t pointerY) {
    std::int32_t dx = static_cast<std::int32_t>(pointerX) - static_cast<std::int32_t>(record->x);
    std::int32_t dy = static_cast<std::int32_t>(pointerY) - static_cast<std::int32_t>(record->y);
    // A record at x 100 and a pointer at 130 with SpeedScale 0.5 give vx 15.
    record->vx = static_cast<double>(dx) * SimulationSettings.SpeedScale;
    record->vy = static_cast<double>(dy) * SimulationSettings.SpeedScale;
}

void FreeParticleList() {
    ForEachPlacedRecord(SimulationSettings.PlacedCount,
                        [](int, ParticleRecord* record) { FreeBlock(record); });
    SimulationSettings.PlacedCount = 0;
    // Reopened only after the records are freed and the count is 0, whatever state the flag was
    // in.
    listUse.store(LIST_OPEN, std::memory_order_release);
}

void RemoveNewestParticleRecord() {
    int placed = SimulationSettings.PlacedCount;
    if (placed <= 0) {
        return;
    }
    ParticleRecord* removed = ParticleListHead;
    SimulationSettings.PlacedCount.Publish(placed - 1);
    // Reads the removed record's link, so the block is freed afterwards.
    ParticleListHead = placed > 1 ? removed->next : nullptr;
    FreeBlock(removed);
}

bool BeginPlacement() {
    return ChangeListUse(LIST_OPEN, LIST_PLACING);
}

void EndPlacement() {
    ChangeListUse(LIST_PLACING, LIST_OPEN);
}

bool TakeParticleList() {
    return ChangeListUse(LIST_OPEN, LIST_TAKEN);
}

void GiveBackParticleList() {
    ChangeListUse(LIST_TAKEN, LIST_OPEN);
}
