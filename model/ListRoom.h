// Room in a pointer list that is built an element at a time. The framework's
// step is an eighth of the count, capped at 1,024 places: a list of a hundred
// thousand elements would be copied a hundred times over while it fills.
// Past the size where the step stops growing, the list grows by half its
// count instead, so that each element is copied a bounded number of times.
#pragma once

#include <climits>

#include "model/ObjectList.h"

template <class TElement>
void MakeRoomFor(CObjectList<TElement>& list, int nMore)
{
    const int kGeometricFrom = 8 * 1024;
    const int nSize = list.GetSize();
    if (nMore <= 0 || nSize < kGeometricFrom || nMore <= list.GetCapacity() - nSize)
        return;
    const int nNeeded = nMore > INT_MAX - nSize ? INT_MAX : nSize + nMore;
    const int nGrown = nSize > INT_MAX - nSize / 2 ? INT_MAX : nSize + nSize / 2;
    list.EnsureCapacity(nNeeded > nGrown ? nNeeded : nGrown);
}
