// The allocator's two fatal paths, with the exact texts and the fatal application exit status.
#include "model/memory_blocks.h"

#include "model/simulation_settings.h"
#include "platform/fatal_exit.h"
#include "platform/fault_injection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {
// Runs inside the death test's child process, so the parent's allocator state sees neither the
// held blocks nor the armed failure. Nothing is freed because the last call is meant to end that
// process.
void HoldBlocksThenFailAllocation(int held, int count, int size) {
    std::vector<void*> blocks;
    for (int k = 0; k < held; ++k) {
        blocks.push_back(AllocBlock(1, 8));
    }
    // Armed only after the held blocks exist: set earlier, the failure would hit one of them and
    // the message would give a smaller count.
    PlatformFailNextGlobalAlloc();
    AllocBlock(count, size);
}
} // namespace

TEST(MemoryBlocksDeathTest, FailedAllocationNamesTheSizeAndTheBlocksHeld) {
    // The message gives the product, 100 x 8 = 800, and a count of 1000: a block that could not be
    // allocated is not counted.
    EXPECT_EXIT(HoldBlocksThenFailAllocation(1000, 100, 8), ExitedWithCode(FATAL_APP_EXIT_STATUS),
                HasSubstr("Attempted to allocate a block of size 800:\nAllocCount=1000\n"));
}

TEST(MemoryBlocksDeathTest, FailedLockCountsTheBlockItFailedToLock) {
    auto failLock = [] {
        AllocBlock(1, 8);
        AllocBlock(1, 8);
        PlatformFailNextGlobalLock();
        // The allocation itself succeeds and is counted before its lock fails, hence 3 in the
        // message after two earlier blocks; 3 x 24 = 72.
        AllocBlock(3, 24);
    };
    EXPECT_EXIT(failLock(), ExitedWithCode(FATAL_APP_EXIT_STATUS),
                HasSubstr("Attempted to lock a block of size 72:\nAllocCount=3\n"));
}

// A product beyond 32 bits, or a negative one, is refused with its true value instead of wrapping.
TEST(MemoryBlocksDeathTest, OversizedOrNegativeRequestIsAFailedAllocation) {
    // 65536 x 65536 is 2^32, which would be 0 in 32 bits. The zero counts also need the process to
    // hold no blocks when this test starts.
    struct Case {
        int count, size;
        const char* message;
    } cases[] = {
        {65536, 65536, "Attempted to allocate a block of size 4294967296:\nAllocCount=0\n"},
        {2147483647, 2147483647,
         "Attempted to allocate a block of size 4611686014132420609:\nAllocCount=0\n"},
        {-1, 8, "Attempted to allocate a block of size -8:\nAllocCount=0\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(AllocBlock(c.count, c.size), ExitedWithCode(FATAL_APP_EXIT_STATUS),
                    HasSubstr(c.message))
            << c.count << " x " << c.size;
    }
}
