/*
 * Unlinks a destroyed client item from its owner, clones items and reads them from an archive.
 */
#include "shapes/OleObjectItem.h"

#include "framework/Archive.h"
#include "shapes/OleObjectComponent.h"

IMPLEMENT_DYNAMIC(COleObjectItem, COleClientItem)

COleObjectItem::~COleObjectItem()
{
    if (m_pOwner != nullptr)
        m_pOwner->DetachItem(this);
}

BOOL COleObjectItem::CopyFrom(COleObjectItem* pSrcItem)
{
    if (pSrcItem == nullptr || !CreateCloneFrom(pSrcItem))
        return FALSE;
    // A failed clone returns earlier and leaves the draw aspect unchanged.
    m_nDrawAspect = pSrcItem->m_nDrawAspect;
    return TRUE;
}

COleObjectItem* ReadClientItem(CArchive& ar)
{
    return static_cast<COleObjectItem*>(ar.ReadNewObject(RUNTIME_CLASS(COleObjectItem), TRUE));
}
