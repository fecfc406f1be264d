#include "model/ChildList.h"

#include "model/ChildBoundsTree.h"

CChildList::CChildList() = default;
CChildList::~CChildList() = default;

CObjectList<CComponent*>& CChildList::List()
{
    if (!m_pData)
        m_pData.reset(new SData);
    return m_pData->list;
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
