/*
 * Checks that a memory block's handle and address stay paired from allocation to release.
 * GlobalAlloc gives the handle, GlobalLock its address, and GlobalHandle leads back from the
 * address to the handle until GlobalFree ends both. The later tests run this cycle on several
 * threads at once and make one chosen allocation fail.
 */
#include "platform/global_memory.h"

#include "platform/fault_injection.h"
#include "platform/threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

TEST(GlobalMemory, BlockIsZeroFilledAndLocksToOneAddress) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4096);
    ASSERT_NE(block, nullptr);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(std::all_of(bytes, bytes + 4096, [](unsigned char b) { return b == 0; }));
    EXPECT_EQ(GlobalLock(block), bytes);
    EXPECT_EQ(GlobalHandle(bytes), block);
    EXPECT_EQ(GlobalUnlock(block), TRUE);  // one lock left
    EXPECT_EQ(GlobalUnlock(block), FALSE); // none left
    EXPECT_EQ(GlobalUnlock(block), FALSE); // an unlocked block stays unlocked
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, ForeignAndReleasedValuesAreRefused) {
    int local = 0;
    EXPECT_EQ(GlobalHandle(&local), nullptr);
    EXPECT_EQ(GlobalHandle(nullptr), nullptr);
    HGLOBAL block = GlobalAlloc(GHND, 16);
    void* address = GlobalLock(block);
    // Only the exact start of a block leads back to its handle, not an address inside it.
    EXPECT_EQ(GlobalHandle(static_cast<char*>(address) + 1), nullptr);
    // The block is still locked here; a lock does not hold up the release.
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalHandle(address), nullptr);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalFree(block), block); // a second release fails
}

TEST(GlobalMemory, ZeroBytesGiveAnAddressAndTooManyGiveNone) {
    HGLOBAL empty = GlobalAlloc(GHND, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(GlobalLock(empty), nullptr);
    GlobalFree(empty);
    EXPECT_EQ(GlobalAlloc(GHND, GLOBAL_ALLOC_MAX_BYTES + 1), nullptr);
}

TEST(GlobalMemory, TableIsSafeUnderConcurrentUse) {
    auto churn = [] {
        for (int k = 0; k < 2000; ++k) {
            HGLOBAL block = GlobalAlloc(GHND, 64);
            auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
            // The last of the 64 bytes, so the write reaches the block's far end.
            bytes[63] = 1;
            ASSERT_EQ(GlobalHandle(bytes), block);
            GlobalUnlock(block);
            ASSERT_EQ(GlobalFree(block), nullptr);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back(churn);
    }
    for (std::thread& t : threads) {
        t.join();
    }
}

TEST(GlobalMemory, ThreadTargetedFailureSkipsOtherThreadsAndFailsOnce) {
    DWORD self = GetCurrentThreadId();
    // The 1 is the number of this thread's allocations to let through first: `skipped` succeeds,
    // the next call fails, and `after` succeeds again. The other thread's allocation does not use
    // up the count.
    PlatformFailGlobalAllocOfThread(self, 1);
    HGLOBAL fromOtherThread = nullptr;
    std::thread other([&] { fromOtherThread = GlobalAlloc(GHND, 8); });
    other.join();
    EXPECT_NE(fromOtherThread, nullptr);
    HGLOBAL skipped = GlobalAlloc(GHND, 8);
    EXPECT_NE(skipped, nullptr);
    EXPECT_EQ(GlobalAlloc(GHND, 8), nullptr);
    HGLOBAL after = GlobalAlloc(GHND, 8);
    EXPECT_NE(after, nullptr);
    for (HGLOBAL block : {fromOtherThread, skipped, after}) {
        GlobalFree(block);
    }
}
