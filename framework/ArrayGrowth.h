// The framework's growth rule for arrays, shared by every growable array of
// the program.
#pragma once

#include <climits>

// The number of places to allocate so that an array of nSize elements in
// nMaxSize places can hold nNewSize (more than nMaxSize). The first storage
// (nMaxSize 0) holds exactly what is asked, or the grow-by step if larger;
// later storage grows by the step, or, when the step is 0, by an eighth of the
// count, at least 4 and at most 1024 places, or more when more are needed.
inline int AfxArrayGrowCapacity(int nSize, int nMaxSize, int nNewSize, int nGrowBy)
{
    if (nMaxSize == 0)
        return nNewSize > nGrowBy ? nNewSize : nGrowBy;
    int nStep = nGrowBy;
    if (nStep == 0) {
        nStep = nSize / 8;
        nStep = nStep < 4 ? 4 : (nStep > 1024 ? 1024 : nStep);
    }
    const int nNewMax = nMaxSize > INT_MAX - nStep ? INT_MAX : nMaxSize + nStep;
    return nNewMax < nNewSize ? nNewSize : nNewMax;
}
