// The pixel work of blits, fills and lines on 32-bit pixel rows: one bit function per operation,
// evaluated on whole pixels. Callers clip first and hold the surfaces' locks.
#pragma once

#include "platform/win32_types.h"

// A ternary operation (the third byte of a BitBlt code) on pattern, source and destination.
constexpr DWORD ApplyTernaryOperation(BYTE code, DWORD pattern, DWORD source, DWORD destination) {
    DWORD result = 0;
    for (int term = 0; term < 8; ++term) {
        if ((code >> term) & 1) {
            result |= ((term & 4) ? pattern : ~pattern) & ((term & 2) ? source : ~source) &
                      ((term & 1) ? destination : ~destination);
        }
    }
    return result & 0x00FFFFFF;
}

// A binary mix mode (R2_BLACK 1 to R2_WHITE 16) on pen and destination.
constexpr DWORD ApplyMixMode(int mode, DWORD pen, DWORD destination) {
    unsigned code = static_cast<unsigned>(mode - 1) & 15;
    DWORD result = 0;
    for (int term = 0; term < 4; ++term) {
        if ((code >> term) & 1) {
            result |= ((term & 2) ? pen : ~pen) & ((term & 1) ? destination : ~destination);
        }
    }
    return result & 0x00FFFFFF;
}

// The ternary code of a BitBlt or PatBlt operation, and whether it reads the source.
constexpr BYTE TernaryCode(DWORD operation) {
    return static_cast<BYTE>((operation >> 16) & 0xFF);
}
constexpr bool OperationReadsSource(BYTE code) {
    return ((code >> 2) & 0x33) != (code & 0x33);
}

// Combines `count` pixels of a destination row with a source row (may be none when the
// operation does not read it) and a pattern colour.
void CombineRow(DWORD* destination, const DWORD* source, DWORD pattern, int count, BYTE code);
