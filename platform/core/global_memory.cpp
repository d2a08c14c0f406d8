// Handle table over calloc: each handle is a small number, never an address, so that a stale or
// foreign value is recognised and refused instead of being dereferenced. Implements
// platform/global_memory.h and the test seam of platform/fault_injection.h.
#include "platform/global_memory.h"

#include "platform/fault_injection.h"
#include "platform/threads.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace {

// Two maps under one lock hold the blocks: one leads from handle to block, the other from address
// back to handle for GlobalHandle. GlobalAlloc adds to both and GlobalFree removes from both, so
// they must change together. Locking hands out the fixed address and counts; the memory never
// moves. The atomics outside the lock let a test make a chosen allocation or lock fail.
struct GlobalBlock {
    void* address;
    SIZE_T bytes;
    int lockCount;
};

std::mutex tableLock;
std::unordered_map<std::uintptr_t, GlobalBlock>& Blocks() {
    static std::unordered_map<std::uintptr_t, GlobalBlock> blocks;
    return blocks;
}
std::unordered_map<const void*, std::uintptr_t>& HandleByAddress() {
    static std::unordered_map<const void*, std::uintptr_t> handles;
    return handles;
}
// Starting above zero keeps null out of the table. Handles run 0x10, 0x20, 0x30 and are not reused
// after a free.
std::uintptr_t nextHandle = 0x10;

std::atomic<bool> failNextAlloc{false};
std::atomic<bool> failNextLock{false};
std::atomic<DWORD> failingThread{0};
std::atomic<int> failingThreadSkips{0};

// True for the one allocation of the armed thread that is to fail.
bool FailsOnThisThread() {
    DWORD target = failingThread.load();
    if (target == 0 || target != GetCurrentThreadId()) {
        return false;
    }
    // Returns the count before subtracting: armed with 2 skips, it sees 2 and 1 and lets those
    // allocations pass, then sees 0 and fails the third.
    if (failingThreadSkips.fetch_sub(1) > 0) {
        return false;
    }
    failingThread.store(0);
    return true;
}

std::uintptr_t HandleNumber(HGLOBAL block) {
    return reinterpret_cast<std::uintptr_t>(block);
}

} // namespace

void PlatformFailNextGlobalAlloc() {
    failNextAlloc.store(true);
}
void PlatformFailNextGlobalLock() {
    failNextLock.store(true);
}
void PlatformFailGlobalAllocOfThread(DWORD threadId, int skipped) {
    // The count is stored before the thread id, since the id arms the failure and the target
    // thread may allocate at once.
    failingThreadSkips.store(skipped);
    failingThread.store(threadId);
}

HGLOBAL GlobalAlloc(UINT /*flags*/, SIZE_T bytes) {
    // Tested left to right: an allocation failed by the one-shot flag does not use up a skip of
    // the armed thread, but an oversized request does.
    if (failNextAlloc.exchange(false) || FailsOnThisThread() || bytes > GLOBAL_ALLOC_MAX_BYTES) {
        return nullptr;
    }
    // Every block is zero-filled, whatever the flags; a 0-byte block still gets an address.
    void* address = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (address == nullptr) {
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(tableLock);
    std::uintptr_t handle = nextHandle;
    nextHandle += 0x10;
    Blocks().emplace(handle, GlobalBlock{address, bytes, 0});
    HandleByAddress().emplace(address, handle);
    return reinterpret_cast<HGLOBAL>(handle);
}

LPVOID GlobalLock(HGLOBAL block) {
    std::lock_guard<std::mutex> guard(tableLock);
    auto found = Blocks().find(HandleNumber(block));
    // An unknown handle leaves the armed failure in place for the next lock of a live block.
    if (found == Blocks().end() || failNextLock.exchange(false)) {
        return nullptr;
    }
    ++found->second.lockCount;
    return found->second.address;
}

HGLOBAL GlobalHandle(const void* address) {
    std::lock_guard<std::mutex> guard(tableLock);
    auto found = HandleByAddress().find(address);
    return found == HandleByAddress().end() ? nullptr : reinterpret_cast<HGLOBAL>(found->second);
}

// TRUE means that locks remain. After two locks the first unlock gives TRUE and the second FALSE,
// the same answer as for an unknown or unlocked block.
BOOL GlobalUnlock(HGLOBAL block) {
    std::lock_guard<std::mutex> guard(tableLock);
    auto found = Blocks().find(HandleNumber(block));
    if (found == Blocks().end() || found->second.lockCount == 0) {
        return FALSE;
    }
    --found->second.lockCount;
    return found->second.lockCount > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    void* address = nullptr;
    {
        std::lock_guard<std::mutex> guard(tableLock);
        auto found = Blocks().find(HandleNumber(block));
        if (found == Blocks().end()) {
            // Failure is reported by returning the handle itself; null means the block was freed.
            return block;
        }
        address = found->second.address;
        // Both entries go before the free, because calloc may give the address to another thread
        // straight away, and emplace would not replace an old entry for it.
        HandleByAddress().erase(address);
        Blocks().erase(found);
    }
    std::free(address);
    return nullptr;
}
