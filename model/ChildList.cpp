/*
 * Creates the block holding list and bounds tree on first need, and frees both together.
 */
#include "model/ChildList.h"

#include "model/ChildBoundsTree.h"
#include "model/ListRoom.h"

// Defaulted here, where the tree's type is complete, since destroying its owning pointer needs
// that.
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
    CObjectList<CComponent*>& list = List();
    MakeRoomFor(list, 1);
    return list;
}

void CChildList::RemoveAll() { m_pData.reset(); }

void CChildList::SetBoundsTree(CChildBoundsTree* pTree)
{
    // Owned at once, so the tree is freed even if allocating the block throws.
    std::unique_ptr<CChildBoundsTree> pTaken(pTree);
    if (!m_pData && !pTaken)
        return;
    if (!m_pData)
        m_pData.reset(new SData);
    m_pData->pBounds = std::move(pTaken);
}
