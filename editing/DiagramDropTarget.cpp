/*
 * Turns data dragged over a diagram window into components, shows them at a moving offset and, on
 * a drop, either moves the diagram's own components or inserts the ones read. OnDragEnter reads
 * the data once into the dropped and partner lists; OnDragOver and AutoScrollStep then only change
 * the offset and redraw, and OnDrop starts from what they left. Both lists hold references, so a
 * refused entry, leaving, dropping and destruction all end in ClearDragState. An empty dropped
 * list means that no drag is held.
 */
#include "editing/DiagramDropTarget.h"

#include <memory>

#include "document/DiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/DiagramDropSource.h"
#include "editing/DiagramRecords.h"
#include "editing/DiagramViewport.h"
#include "framework/Archive.h"
#include "framework/Exception.h"
#include "framework/File.h"
#include "framework/OleDataObject.h"
#include "model/Geometry.h"

CDiagramDropTarget::~CDiagramDropTarget() { ClearDragState(); }

CDiagramController* CDiagramDropTarget::GetController()
{
    return m_pViewport != nullptr ? dynamic_cast<CDiagramController*>(m_pViewport->GetController()) : nullptr;
}

CDiagramModel* CDiagramDropTarget::GetModel() { return m_pViewport != nullptr ? m_pViewport->GetModel() : nullptr; }

BOOL CDiagramDropTarget::SetViewport(CDiagramViewport* pViewport)
{
    m_pViewport = pViewport;
    CWnd* pHost = pViewport != nullptr ? pViewport->GetHostWnd() : nullptr;
    return pHost != nullptr && Register(pHost);
}

BOOL CDiagramDropTarget::IsInternalDrag()
{
    CDiagramDrag* pDrag = CDiagramDrag::GetCurrent();
    // A drag without a source model must not match a target without one, hence the null test of
    // GetModel().
    return pDrag != nullptr && GetModel() != nullptr && pDrag->GetSource() == GetModel();
}

void CDiagramDropTarget::FindSourceComponents(CComponentList* pOut)
{
    pOut->SetSize(0);
    CDiagramModel* pModel = GetModel();
    // Ids that the diagram no longer holds are skipped, so the result can be shorter than the
    // dropped list, or empty.
    for (int i = 0; pModel != nullptr && i < m_dropped.GetSize(); ++i)
        if (CComponent* pSource = pModel->GetIdMap().Find(m_dropped[i]->GetId()))
            pOut->Add(pSource);
}

void CDiagramDropTarget::SerializeComponents(CArchive& ar, CComponentList* pList)
{
    if (ar.IsLoading())
        ReadComponentRecords(ar, pList, &m_partners);
    else
        WriteComponentRecords(ar, pList, nullptr);
}

void CDiagramDropTarget::ClearDragState()
{
    // The tracker lets go first, as the next two calls may free the components it was attached to.
    m_tracker.RemoveAll();
    ReleaseReadComponents(&m_dropped);
    ReleaseReadComponents(&m_partners);
    m_bFeedbackShown = FALSE;
}

BOOL CDiagramDropTarget::HasAcceptedFormat(COleDataObject* pDataObject)
{
    CDiagramController* pController = GetController();
    const CLIPFORMAT cfDiagram =
        pController != nullptr ? static_cast<CLIPFORMAT>(pController->Clipboard().GetFormat()) : 0;
    return (cfDiagram != 0 && pDataObject->IsDataAvailable(cfDiagram)) || pDataObject->IsDataAvailable(CF_TEXT) ||
           pDataObject->IsDataAvailable(CF_DIB) || pDataObject->IsDataAvailable(CF_ENHMETAFILE);
}

BOOL CDiagramDropTarget::ReadDragData(COleDataObject* pDataObject)
{
    CDiagramController* pController = GetController();
    if (pController == nullptr)
        return FALSE;
    // Data from another program: whatever it holds ends here, in an empty
    // drag state.
    BOOL bDiagram = FALSE;
    try {
        bDiagram = pController->Clipboard().ReadDiagramData(pDataObject, &m_ptAnchor, &m_dropped, &m_partners);
    } catch (CException* e) {
        e->Delete();
        ClearDragState();
        return FALSE;
    }
    if (bDiagram) {
        m_tracker.Attach(&m_dropped);
        m_tracker.Reattach(&m_partners);
        m_rcBounds = UnionOfComponentBounds(&m_dropped);
        return m_dropped.GetSize() > 0;
    }
    // The first format on offer decides alone: with text and a bitmap both offered the text is
    // taken, and if no component can be made of it the bitmap is not tried.
    CComponent* pMade = nullptr;
    if (pDataObject->IsDataAvailable(CF_TEXT))
        pMade = MakeTextFromData(pDataObject);
    else if (pDataObject->IsDataAvailable(CF_DIB))
        pMade = MakeImageFromData(pDataObject, FALSE, FALSE);
    else if (pDataObject->IsDataAvailable(CF_ENHMETAFILE))
        pMade = MakeMetafileFromData(pDataObject, m_pViewport->GetUnitScale());
    if (pMade == nullptr)
        return FALSE;
    // The maker handed over its one reference; the list owns it until ClearDragState releases it.
    m_dropped.Add(pMade);
    m_tracker.Attach(&m_dropped);
    m_rcBounds = UnionOfComponentBounds(&m_dropped);
    // Truncated toward zero, as the division does.
    m_ptAnchor = POINT{(m_rcBounds.left + m_rcBounds.right) / 2, (m_rcBounds.top + m_rcBounds.bottom) / 2};
    return TRUE;
}

DROPEFFECT CDiagramDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (CDiagramDrag* pDrag = CDiagramDrag::GetCurrent(); pDrag != nullptr && IsInternalDrag())
        pDrag->SetDroppedOnSource(FALSE);
    ClearDragState();
    if (m_pViewport == nullptr || !ReadDragData(pDataObject)) {
        ClearDragState();
        return DROPEFFECT_NONE;
    }
    // A trial with no offset: it only asks whether the group can be placed on the page, and the
    // adjusted values are thrown away.
    int dx = 0, dy = 0;
    CDiagramModel* pModel = GetModel();
    if (pModel == nullptr || !pModel->ConstrainOffsetToPage(&m_dropped, &dx, &dy, &m_rcBounds)) {
        ClearDragState();
        return DROPEFFECT_NONE;
    }
    // When it snaps, OnDragOver subtracts this offset from the tracker's anchor. Fresh components
    // have not moved yet, so a value left from the last drag would misplace them.
    m_dx = 0;
    m_dy = 0;
    m_bFeedbackShown = FALSE;
    return OnDragOver(pWnd, pDataObject, dwKeyState, point);
}

void CDiagramDropTarget::EraseFeedback()
{
    if (m_bFeedbackShown && m_pViewport != nullptr)
        m_pViewport->EraseFeedback(&m_tracker);
    m_bFeedbackShown = FALSE;
}

DROPEFFECT CDiagramDropTarget::OnDragOver(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (m_pViewport == nullptr || m_dropped.GetSize() == 0 || !HasAcceptedFormat(pDataObject))
        return DROPEFFECT_NONE;
    POINT logical = point;
    m_pViewport->DPtoLP(&logical, 1);
    // The offset is counted from where the components were read, not from the last step: with the
    // anchor at (50, 50) and the pointer at logical (200, 120) it is (150, 70).
    int dx = logical.x - m_ptAnchor.x;
    int dy = logical.y - m_ptAnchor.y;
    CDiagramModel* pModel = GetModel();
    if (pModel == nullptr || !pModel->ConstrainOffsetToPage(&m_dropped, &dx, &dy, &m_rcBounds)) {
        // The outlines go while the tracker still has its components. With the dropped list empty,
        // later calls return DROPEFFECT_NONE until data enters again.
        EraseFeedback();
        ClearDragState();
        return DROPEFFECT_NONE;
    }
    const DROPEFFECT effect = (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    // The keys are compared as well, since Shift changes the offset even when the pointer rests.
    if (m_bFeedbackShown && point.x == m_ptLast.x && point.y == m_ptLast.y && dwKeyState == m_dwLastKeyState)
        return effect;
    m_ptLast = point;
    m_dwLastKeyState = dwKeyState;
    if (dwKeyState & MK_SHIFT)
        LockToMajorAxis(&dx, &dy);
    if (m_pViewport->m_bSnapToGrid) {
        POINT anchor;
        m_tracker.GetAnchorPoint(&anchor);
        // The anchor stands where the last step left it: count from where
        // it was read.
        anchor.x -= m_dx;
        anchor.y -= m_dy;
        // The anchor is snapped, not the pointer. If it now stands at x = 107 with m_dx 7, it was
        // read at 100; a raw dx of 12 asks for 112, and a snap to 110 makes dx 10.
        const POINT snapped = m_pViewport->SnapToGrid(anchor.x + dx, anchor.y + dy);
        dx = snapped.x - anchor.x;
        dy = snapped.y - anchor.y;
    }
    if (m_bFeedbackShown && dx == m_dx && dy == m_dy)
        return effect;
    EraseFeedback();
    m_pViewport->DrawMoveFeedback(&m_tracker, dx, dy);
    m_dx = dx;
    m_dy = dy;
    m_bFeedbackShown = TRUE;
    if (CDiagramController* pController = GetController()) {
        if (pController->IsNearEdge(point))
            pController->StartAutoScroll();
        else
            pController->StopAutoScroll();
    }
    return effect;
}

void CDiagramDropTarget::AutoScrollStep()
{
    CDiagramController* pController = GetController();
    if (pController == nullptr || m_dropped.GetSize() == 0)
        return;
    SIZE delta = {0, 0};
    BOOL bMoved = FALSE;
    EraseFeedback();
    pController->GetAutoScrollDelta(m_ptLast, &delta, &bMoved);
    if (bMoved) {
        m_dx += delta.cx;
        m_dy += delta.cy;
    }
    // GetController() returns null without a viewport, so the test above covers this pointer too.
    m_pViewport->DrawMoveFeedback(&m_tracker, m_dx, m_dy);
    m_bFeedbackShown = TRUE;
}

void CDiagramDropTarget::OnDragLeave(CWnd*)
{
    if (m_bFeedbackShown)
        if (CDiagramController* pController = GetController())
            pController->StopAutoScroll();
    EraseFeedback();
    ClearDragState();
}

DROPEFFECT CDiagramDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }

BOOL CDiagramDropTarget::OnDrop(CWnd*, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint)
{
    CDiagramController* pController = GetController();
    if (pController != nullptr)
        pController->StopAutoScroll();
    EraseFeedback();
    if (pController == nullptr || m_dropped.GetSize() == 0 || !HasAcceptedFormat(pDataObject) ||
        (dropEffect != DROPEFFECT_COPY && dropEffect != DROPEFFECT_MOVE)) {
        ClearDragState();
        return FALSE;
    }
    CDiagramDrag* pDrag = CDiagramDrag::GetCurrent();
    BOOL bDone = FALSE;
    try {
        if (dropEffect == DROPEFFECT_MOVE && IsInternalDrag()) {
            // The dragged components themselves move; the copies read from
            // the data only showed where.
            CComponentList sources;
            FindSourceComponents(&sources);
            // The offset is the one last shown, not one worked out from the drop point.
            bDone = sources.GetSize() > 0 && pController->MoveComponents(&sources, m_dx, m_dy) != nullptr;
            if (bDone && pDrag != nullptr)
                pDrag->SetDroppedOnSource(TRUE);
        } else {
            // The partners are not inserted, so connections that lead to them are removed from the
            // dropped symbols, and the partner list is released and emptied here.
            DropPartners(&m_dropped, &m_partners);
            CComponentList inserted;
            for (int i = 0; i < m_dropped.GetSize(); ++i) {
                m_dropped[i]->UpdateBounds(nullptr, FALSE);
                inserted.Add(m_dropped[i]);
            }
            // Noted before the insertion, so that the source hears the ids its data carried,
            // whatever the insertion does to them.
            std::vector<int> ids;
            for (int i = 0; i < inserted.GetSize(); ++i)
                ids.push_back(inserted[i]->GetId());
            m_tracker.RemoveAll();
            bDone = pController->InsertAnchoredGroup(&inserted, 1) != nullptr;
            // Only what this diagram now holds may be deleted at the source.
            if (bDone && pDrag != nullptr) {
                if (IsInternalDrag())
                    pDrag->SetDroppedOnSource(TRUE);
                // A component without a parent was not taken in; its id stays unconfirmed and the
                // source keeps the original.
                for (size_t i = 0; i < ids.size(); ++i)
                    if (inserted[static_cast<int>(i)]->GetParent() != nullptr)
                        pDrag->Confirm(ids[i]);
            }
        }
    } catch (CException* e) {
        // An exception from the insertion skips the confirmations above, so the source is not told
        // to delete anything.
        e->Delete();
        bDone = FALSE;
    }
    ClearDragState();
    return bDone;
}
