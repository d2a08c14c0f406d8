#include "model/memory_blocks.h"

#include "model/simulation_settings.h"
#include "platform/fatal_exit.h"
#include "platform/global_memory.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

char TextBuffer[TEXT_BUFFER_SIZE];

void* AllocBlock(int count, int size) {
    // The product is formed in 64 bits, so that it can neither wrap nor overflow.
    std::int64_t bytes = static_cast<std::int64_t>(count) * static_cast<std::int64_t>(size);
    HGLOBAL block = nullptr;
    if (bytes >= 0 && static_cast<std::uint64_t>(bytes) <= GLOBAL_ALLOC_MAX_BYTES) {
        block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(bytes));
    }
    if (block == nullptr) {
        std::snprintf(TextBuffer, sizeof TextBuffer,
                      "Attempted to allocate a block of size %" PRId64 ":\nAllocCount=%d", bytes,
                      static_cast<int>(SimulationSettings.AllocCount));
        FatalAppExitA(0, TextBuffer);
    }
    void* address = GlobalLock(block);
    // Counted before the address is tested, so that a failed lock shows in the message.
    int held = SimulationSettings.AllocCount.FetchAdd(1) + 1;
    if (address == nullptr) {
        std::snprintf(TextBuffer, sizeof TextBuffer,
                      "Attempted to lock a block of size %" PRId64 ":\nAllocCount=%d", bytes, held);
        FatalAppExitA(0, TextBuffer);
    }
    return address;
}

void FreeBlock(void* address) {
    HGLOBAL block = GlobalHandle(address);
    if (block == nullptr) {
        return;
    }
    // A block from AllocBlock carries exactly one lock: the unlock's answer does not matter.
    GlobalUnlock(block);
    if (GlobalFree(block) == nullptr) {
        SimulationSettings.AllocCount.FetchAdd(-1);
    }
}
