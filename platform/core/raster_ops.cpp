// Row combination for blits and fills; the operations the program uses go a direct way, the
// rest through the general bit function.
#include "platform/core/raster_ops.h"

#include <algorithm>
#include <cstring>

void CombineRow(DWORD* destination, const DWORD* source, DWORD pattern, int count, BYTE code) {
    switch (code) {
    case 0x00: // BLACKNESS
        std::fill_n(destination, count, 0u);
        return;
    case 0xFF: // WHITENESS
        std::fill_n(destination, count, 0x00FFFFFFu);
        return;
    case 0xF0: // PATCOPY
        std::fill_n(destination, count, pattern & 0x00FFFFFFu);
        return;
    case 0xCC: // SRCCOPY
        std::memmove(destination, source, static_cast<std::size_t>(count) * sizeof(DWORD));
        return;
    case 0x88: // SRCAND
        for (int i = 0; i < count; ++i) {
            destination[i] &= source[i];
        }
        return;
    case 0xEE: // SRCPAINT
        for (int i = 0; i < count; ++i) {
            destination[i] = (destination[i] | source[i]) & 0x00FFFFFFu;
        }
        return;
    default:
        break;
    }
    for (int i = 0; i < count; ++i) {
        destination[i] =
            ApplyTernaryOperation(code, pattern, source != nullptr ? source[i] : 0, destination[i]);
    }
}
