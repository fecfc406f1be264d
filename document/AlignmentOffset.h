// How far a component moves to line up with the dominant one: modes 0 tops,
// 1 vertical centres, 2 bottoms, 3 left edges, 4 horizontal centres, 5 right
// edges; any other mode moves nothing. Halves truncate toward zero.
#pragma once

#include <windows.h>

inline SIZE AlignmentOffset(const RECT& dominant, const RECT& rc, int nMode)
{
    const RECT& r = dominant;
    switch (nMode) {
    case 0:
        return SIZE{0, r.top - rc.top};
    case 1:
        return SIZE{0, (r.top + r.bottom) / 2 - (rc.top + rc.bottom) / 2};
    case 2:
        return SIZE{0, r.bottom - rc.bottom};
    case 3:
        return SIZE{r.left - rc.left, 0};
    case 4:
        return SIZE{(r.left + r.right) / 2 - (rc.left + rc.right) / 2, 0};
    case 5:
        return SIZE{r.right - rc.right, 0};
    default:
        return SIZE{0, 0};
    }
}
