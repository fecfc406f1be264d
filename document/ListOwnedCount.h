// The count of an object that a diagram's list owns and deletes directly:
// holders that came through the engine's interfaces count it, and the last
// of them frees it; the list's own hold is not counted, so an object nobody
// counted is never freed from here.
#pragma once

#include <windows.h>

template <class T>
LONG ReleaseListOwned(T* pObject, LONG& nCount)
{
    if (nCount <= 0)
        return 0;
    const LONG nLeft = --nCount;
    if (nLeft == 0)
        delete pObject;
    return nLeft;
}
