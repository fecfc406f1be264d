#include "model/ChildList.h"

#include "model/ChildBoundsTree.h"

#include <climits>

CChildList::CChildList() = default;
CChildList::~CChildList() = default;

CObjectList<CComponent*>& CChildList::List()
{
    if (!m_pData)
        m_pData.reset(new SData);
    return m_pData->list;
}

CObjectList<CComponent*>& CChildList::RoomForOne()
{
    // The framework's step is an eighth of the count, capped at 1,024.
    const int kGeometricFrom = 8 * 1024;
    CObjectList<CComponent*>& list = List();
    const int nSize = list.GetSize();
    if (nSize >= kGeometricFrom && nSize == list.GetCapacity())
        list.EnsureCapacity(nSize > INT_MAX - nSize / 2 ? INT_MAX : nSize + nSize / 2);
    return list;
}

void CChildList::RemoveAll() { m_pData.reset(); }

void CChildList::SetBoundsTree(CChildBoundsTree* pTree)
{
    std::unique_ptr<CChildBoundsTree> pTaken(pTree);
    if (!m_pData && !pTaken)
        return;
    if (!m_pData)
        m_pData.reset(new SData);
    m_pData->pBounds = std::move(pTaken);
}
