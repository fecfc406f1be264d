/*
 * Hands invalidation and validation up the chain of owner graphics; a level without an owner drops
 * them, so a level that stands for a real window has to override them. Whole-object invalidation
 * is first reduced to a rectangle and then takes the same path.
 */
#include "editing/ViewportGraphic.h"

#include "model/EngineGuids.h"

BOOL CViewportGraphic::SetOwnerAndInitialize(CViewportGraphic* pOwner)
{
    SetOwner(pOwner);
    return Initialize();
}

void CViewportGraphic::SetOwner(CViewportGraphic* pOwner) { m_pOwner = pOwner; }

void CViewportGraphic::InvalidateRect(const RECT* pLogical, BOOL bErase, BOOL bUpdateNow)
{
    if (m_pOwner)
        m_pOwner->InvalidateRect(pLogical, bErase, bUpdateNow);
}

void CViewportGraphic::ValidateRect(const RECT* pLogical)
{
    if (m_pOwner)
        m_pOwner->ValidateRect(pLogical);
}

void CViewportGraphic::InvalidateAll(BOOL bErase, BOOL bUpdateNow)
{
    InvalidateObject(static_cast<CGraphicPart*>(this), bErase, bUpdateNow);
}

void CViewportGraphic::InvalidateObject(IEngineObject* pObject, BOOL bErase, BOOL bUpdateNow)
{
    void* pBounds = nullptr;
    // An object that does not answer IBounds has no rectangle, so nothing is invalidated.
    if (!QueryEngineObject(pObject, IID_IBounds, &pBounds))
        return;
    RECT rc;
    static_cast<IBounds*>(pBounds)->GetRect(&rc);
    InvalidateRect(&rc, bErase, bUpdateNow);
}

BOOL CViewportGraphic::Initialize() { return TRUE; }

void CViewportGraphic::GetMargins(RECT* pOut) { ::SetRectEmpty(pOut); }
