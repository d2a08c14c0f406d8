// Rectangle arithmetic on half-open rectangles (right and bottom exclusive).
#pragma once

#include "platform/win32_types.h"

#include <algorithm>

inline bool IsRectEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

inline RECT IntersectionOfRects(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return IsRectEmpty(r) ? RECT{0, 0, 0, 0} : r;
}

// The smallest rectangle holding both; an empty one adds nothing.
inline RECT UnionOfRects(const RECT& a, const RECT& b) {
    if (IsRectEmpty(a)) {
        return b;
    }
    if (IsRectEmpty(b)) {
        return a;
    }
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// x + width in 64 bits, saturated into LONG: callers pass any int and must not overflow.
inline LONG EdgeAfter(LONG start, long long extent) {
    long long edge = static_cast<long long>(start) + extent;
    return static_cast<LONG>(std::clamp<long long>(edge, INT32_MIN, INT32_MAX));
}
