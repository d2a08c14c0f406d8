/*
 * Checks the linked list of placed particles, which lives in ParticleListHead and is bounded by
 * PlacedCount in SimulationSettings, not by a null link alone. Creating a record puts it at the
 * head and fixes its mass from the current settings; velocity is set by a separate, later call.
 * Records leave either one at a time from the head or all together, and AllocCount shows whether
 * each went back to the allocator.
 */
#include "model/particle_list.h"

#include "model/simulation_settings.h"
#include "tests/support/settings_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The handles are made-up values that are only compared, never drawn with. The tag makes each
// sprite recognisable: tag 3 gives image 0x103, mask 0x203 and a size of 11 x 19.
SpriteEntry TestSprite(int tag) {
    SpriteEntry sprite{};
    sprite.image = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0x100 + tag));
    sprite.mask = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0x200 + tag));
    sprite.bitmapInfo.bmWidth = 8 + tag;
    sprite.bitmapInfo.bmHeight = 16 + tag;
    return sprite;
}

// The records from the head, visiting exactly PlacedCount of them.
std::vector<ParticleRecord*> WalkList() {
    std::vector<ParticleRecord*> records;
    ParticleRecord* record = ParticleListHead;
    int placed = SimulationSettings.PlacedCount.Acquire();
    for (int k = 0; k < placed; ++k) {
        records.push_back(record);
        // The last counted record's link is not followed. With a count of 0 the head is not
        // dereferenced either, which matters because it can still point at a freed record.
        if (k + 1 < placed) {
            record = record->next;
        }
    }
    return records;
}

using ParticleList = SettingsTest;

} // namespace

TEST_F(ParticleList, NewRecordHoldsTheClickTheSpriteAndRest) {
    SpriteEntry sprite = TestSprite(3);
    ParticleRecord* record = CreateParticleRecord(-5, 300, sprite);
    EXPECT_EQ(record->x, -5);
    EXPECT_EQ(record->y, 300);
    EXPECT_EQ(record->vx, 0.0);
    EXPECT_EQ(record->vy, 0.0);
    EXPECT_EQ(record->image, sprite.image);
    EXPECT_EQ(record->mask, sprite.mask);
    EXPECT_EQ(record->bitmapInfo.bmWidth, 11);
    EXPECT_EQ(record->bitmapInfo.bmHeight, 19);
    EXPECT_EQ(record->next, nullptr);
    EXPECT_EQ(ParticleListHead, record);
    EXPECT_EQ(SimulationSettings.PlacedCount, 1);
}

TEST_F(ParticleList, MassFollowsTheClassAndTheScaleAtCreation) {
    struct Case {
        int massClass;
        double mass;
    } cases[] = {{MASS_LIGHT, 1e6}, {MASS_MEDIUM, 1e7}, {MASS_HEAVY, 1e8}, {42, 1e8}, {0, 1e8}};
    // The factors are 1, 10 and 100 times MassScale, here 1e6. Codes that are neither light nor
    // medium, such as 42 and 0, get the heavy factor.
    for (const Case& c : cases) {
        SimulationSettings.MassClass = c.massClass;
        EXPECT_EQ(CreateParticleRecord(0, 0, TestSprite(0))->mass, c.mass) << c.massClass;
    }
    // The head is the record the loop made last, with class 0 and so the heavy mass. The next
    // record is 10 x 2.5 = 25.
    ParticleRecord* earlier = ParticleListHead;
    SimulationSettings.MassScale = 2.5;
    SimulationSettings.MassClass = MASS_MEDIUM;
    EXPECT_EQ(CreateParticleRecord(0, 0, TestSprite(0))->mass, 25.0);
    EXPECT_EQ(earlier->mass, 1e8); // placed before the change: keeps its mass
}

TEST_F(ParticleList, VelocityRunsFromTheParticleToThePointer) {
    struct Case {
        std::int16_t x, y, pointerX, pointerY;
        double speedScale, vx, vy;
    } cases[] = {
        {100, 100, 103, 96, 10.0, 30.0, -40.0},
        {100, 100, 100, 100, 10.0, 0.0, 0.0},
        // 32-bit differences of 16-bit values: no wrap at the ends of the range.
        {-32768, 32767, 32767, -32768, 1.0, 65535.0, -65535.0},
        {7, 7, 5, 10, 0.5, -1.0, 1.5},
    };
    // Each component is (pointer - particle) x SpeedScale: in the first case (103 - 100) x 10 = 30
    // and (96 - 100) x 10 = -40. A pointer on the particle itself gives rest.
    for (const Case& c : cases) {
        SimulationSettings.SpeedScale = c.speedScale;
        ParticleRecord* record = CreateParticleRecord(c.x, c.y, TestSprite(0));
        SetParticleVelocity(record, c.pointerX, c.pointerY);
        EXPECT_EQ(record->vx, c.vx);
        EXPECT_EQ(record->vy, c.vy);
    }
}

TEST_F(ParticleList, ListIsNewestFirstAndHoldsExactlyPlacedCount) {
    for (int k = 0; k < 5; ++k) {
        CreateParticleRecord(static_cast<std::int16_t>(10 * (k + 1)), 0, TestSprite(k));
    }
    std::vector<ParticleRecord*> records = WalkList();
    ASSERT_EQ(records.size(), 5u);
    // Creation order is reversed: index 0 is the fifth record, with x 50 and width 12, and index 4
    // is the first, with x 10 and width 8.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(records[k]->x, 10 * (5 - k)) << "index " << k;
        EXPECT_EQ(records[k]->bitmapInfo.bmWidth, 8 + (4 - k));
    }
    EXPECT_EQ(records[4]->next, nullptr);
}

TEST_F(ParticleList, FreeingGivesEveryRecordBackAndTheNextRecordHasANullLink) {
    int before = SimulationSettings.AllocCount;
    for (int k = 0; k < 4; ++k) {
        CreateParticleRecord(0, 0, TestSprite(k));
    }
    EXPECT_EQ(SimulationSettings.AllocCount, before + 4);
    FreeParticleList();
    EXPECT_EQ(SimulationSettings.PlacedCount, 0);
    EXPECT_EQ(SimulationSettings.AllocCount, before);
    EXPECT_NE(ParticleListHead, nullptr); // the head still points at a freed record
    // The head is stale here, so the link must come from the count of 0; copying the head would
    // chain the new record to freed memory.
    ParticleRecord* first = CreateParticleRecord(1, 2, TestSprite(0));
    EXPECT_EQ(first->next, nullptr);
    FreeParticleList();
    // The head is stale again after the first call, so this one must stop on the count and not
    // release that record twice.
    FreeParticleList(); // an empty list: nothing to give back
    EXPECT_EQ(SimulationSettings.AllocCount, before);
}

TEST_F(ParticleList, RemovingTheNewestLeavesTheListAsBeforeItsPlacement) {
    int before = SimulationSettings.AllocCount;
    RemoveNewestParticleRecord(); // an empty list: nothing happens
    EXPECT_EQ(SimulationSettings.PlacedCount, 0);
    EXPECT_EQ(SimulationSettings.AllocCount, before);

    for (int k = 0; k < 3; ++k) {
        CreateParticleRecord(static_cast<std::int16_t>(10 * (k + 1)), 0, TestSprite(k));
    }
    // The addresses are saved before the removal. Afterwards placed[0] is freed, so it is left out
    // of the comparison and never dereferenced.
    std::vector<ParticleRecord*> placed = WalkList();
    RemoveNewestParticleRecord();
    EXPECT_EQ(WalkList(), std::vector<ParticleRecord*>(placed.begin() + 1, placed.end()));
    EXPECT_EQ(SimulationSettings.AllocCount, before + 2);
    ParticleRecord* again = CreateParticleRecord(40, 0, TestSprite(3));
    EXPECT_EQ(again->next, placed[1]) << "a new placement links to what is left";
    // Three calls for the three records left: the new one, then placed[1] and placed[2]. Removing
    // the last one sets the head to null, unlike FreeParticleList, which leaves it as it was.
    RemoveNewestParticleRecord();
    RemoveNewestParticleRecord();
    RemoveNewestParticleRecord();
    EXPECT_EQ(SimulationSettings.PlacedCount, 0);
    EXPECT_EQ(ParticleListHead, nullptr);
    EXPECT_EQ(SimulationSettings.AllocCount, before);
    EXPECT_EQ(CreateParticleRecord(1, 2, TestSprite(0))->next, nullptr);
    FreeParticleList();
}
