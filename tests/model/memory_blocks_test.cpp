/*
 * Checks the block allocator by the addresses and contents it returns and by AllocCount in the
 * shared SimulationSettings record. Each test reads the count first and compares against that
 * reading, so blocks held elsewhere do not matter. Each also gives back what it took and checks
 * that the count has returned to where it began.
 */
#include "model/memory_blocks.h"

#include "model/simulation_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(MemoryBlocks, NewBlockIsZeroFilledAndCounted) {
    int before = SimulationSettings.AllocCount;
    auto* values = static_cast<double*>(AllocBlock(1000, sizeof(double)));
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(SimulationSettings.AllocCount, before + 1);
    EXPECT_TRUE(std::all_of(values, values + 1000, [](double v) { return v == 0.0; }));
    FreeBlock(values);
    EXPECT_EQ(SimulationSettings.AllocCount, before);
}

TEST(MemoryBlocks, EveryAllocationAndReleaseMovesTheCountByOne) {
    int before = SimulationSettings.AllocCount;
    std::vector<void*> blocks;
    for (int k = 0; k < 36; ++k) {
        blocks.push_back(AllocBlock(10, 8));
        EXPECT_EQ(SimulationSettings.AllocCount, before + k + 1);
    }
    for (void* block : blocks) {
        FreeBlock(block);
    }
    EXPECT_EQ(SimulationSettings.AllocCount, before);
}

// A request for zero bytes still counts as a block, so it has an address of its own and must be
// freed like the others.
TEST(MemoryBlocks, CountOfZeroGivesADistinctValidBlock) {
    int before = SimulationSettings.AllocCount;
    void* first = AllocBlock(0, 8);
    void* second = AllocBlock(0, 24);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(SimulationSettings.AllocCount, before + 2);
    FreeBlock(first);
    FreeBlock(second);
    EXPECT_EQ(SimulationSettings.AllocCount, before);
}

TEST(MemoryBlocks, FreeingAnAddressThatIsNoBlockChangesNothing) {
    int before = SimulationSettings.AllocCount;
    auto* block = static_cast<char*>(AllocBlock(4, 8));
    int local = 0;
    FreeBlock(&local);
    FreeBlock(nullptr);
    // The block is 4 x 8 = 32 bytes, so offset 8 is well inside it; only an exact start address
    // may release a block.
    FreeBlock(block + 8); // inside a block, but not its start
    EXPECT_EQ(SimulationSettings.AllocCount, before + 1);
    FreeBlock(block);
    // A second release must not take the count to one below its starting value.
    FreeBlock(block); // already given back
    EXPECT_EQ(SimulationSettings.AllocCount, before);
}
