// Global memory blocks behind handles: moveable, zero-filled, locked to a fixed address.
// Thread-safe; the handle table is the one place that knows which addresses are blocks.
#pragma once

#include "platform/win32_types.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// The largest block the layer gives: what a 32-bit byte count can express.
constexpr SIZE_T GLOBAL_ALLOC_MAX_BYTES = 0xFFFFFFFFu;

// A new block of `bytes` bytes, always zero-filled; none (null) on failure or above the limit.
// A block of 0 bytes is valid and locks to an address of its own.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The block's address, which stays the same for the block's life; raises its lock count.
// None for a handle that is no block's.
LPVOID GlobalLock(HGLOBAL block);
// The handle of the block at `address`; none for an address that is no block's start.
HGLOBAL GlobalHandle(const void* address);
// Lowers the lock count; TRUE while the block stays locked, FALSE once the count is 0.
BOOL GlobalUnlock(HGLOBAL block);
// Releases the block: none (null) on success, the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL block);
