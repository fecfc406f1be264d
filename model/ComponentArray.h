// A list of components kept in ascending order of a comparison: by the
// horizontal or the vertical centre of their bounds. The diagram's alignment
// and distribution commands use it.
#pragma once

#include "model/Component.h"

// -1, 0 or 1.
typedef int (*PFNCOMPARECOMPONENTS)(CComponent* pFirst, CComponent* pSecond);

int CompareHorizontalCentres(CComponent* pFirst, CComponent* pSecond);
int CompareVerticalCentres(CComponent* pFirst, CComponent* pSecond);

class CComponentArray : public CComponentList {
public:
    // Inserts each element of the list in turn.
    CComponentArray(PFNCOMPARECOMPONENTS pfnCompare, CComponentList* pList);

    // Before the first element that compares greater, else at the end;
    // answers the place.
    int InsertSorted(CComponent* pComponent);

private:
    PFNCOMPARECOMPONENTS m_pfnCompare;
};
