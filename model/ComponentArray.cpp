/*
 * Sorts components by the centre of their bounds through insertion: the constructor feeds a list
 * to InsertSorted, which places each by the chosen comparison, using the bounds as they are at
 * that moment.
 */
#include "model/ComponentArray.h"

namespace {

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

} // namespace

int CompareHorizontalCentres(CComponent* pFirst, CComponent* pSecond)
{
    const RECT& a = pFirst->GetBoundsRect();
    const RECT& b = pSecond->GetBoundsRect();
    // Halving drops the remainder, so spans 10 to 12 and 10 to 13 both centre on 11 and compare
    // equal.
    return Sign((a.left + a.right) / 2 - (b.left + b.right) / 2);
}

int CompareVerticalCentres(CComponent* pFirst, CComponent* pSecond)
{
    const RECT& a = pFirst->GetBoundsRect();
    const RECT& b = pSecond->GetBoundsRect();
    return Sign((a.top + a.bottom) / 2 - (b.top + b.bottom) / 2);
}

CComponentArray::CComponentArray(PFNCOMPARECOMPONENTS pfnCompare, CComponentList* pList) : m_pfnCompare(pfnCompare)
{
    // A null list leaves the array empty but ready for InsertSorted.
    if (!pList)
        return;
    for (int i = 0; i < pList->GetSize(); ++i) {
        if ((*pList)[i])
            InsertSorted((*pList)[i]);
    }
}

int CComponentArray::InsertSorted(CComponent* pComponent)
{
    int nPlace = GetSize();
    for (int i = 0; i < GetSize(); ++i) {
        // Strictly greater, so components that compare equal keep the order in which they were
        // inserted.
        if (m_pfnCompare((*this)[i], pComponent) > 0) {
            nPlace = i;
            break;
        }
    }
    CObjectListPosition position(nPlace);
    InsertAt(&position, pComponent);
    return nPlace;
}
