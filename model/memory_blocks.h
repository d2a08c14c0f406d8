// The program's one allocator: every dynamic block comes from AllocBlock and goes back through
// FreeBlock. A block that cannot be had ends the program with a message; callers never see null.
#pragma once

// Shared scratch text of 100 characters, terminating zero included (fatal messages, Setup fields).
constexpr int TEXT_BUFFER_SIZE = 100;
extern char TextBuffer[TEXT_BUFFER_SIZE];

// A zero-filled block of count x size bytes, at a fixed address for its life; raises AllocCount.
// A product that is negative or beyond what the platform can give counts as a failed allocation.
// A count of 0 gives a valid block of its own.
void* AllocBlock(int count, int size);

// Gives a block back and lowers AllocCount; an address that is no block's is ignored.
void FreeBlock(void* address);
