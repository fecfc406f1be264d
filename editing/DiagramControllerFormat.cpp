/*
 * Answers the notification messages of the format protocol on behalf of the diagram controller.
 * The handlers that carry data cast the notification header to the larger record it begins, then
 * either read a format or zoom from that record or fill it in place and set the result to 1. Text,
 * shape and selection-rectangle requests go on to the format applier, partly through the one-line
 * forwarders at the end, while zoom and tool state come from the viewport and the controller's own
 * fields. The applier is used without a null check, so it must exist before a message arrives.
 */
#include <cstring>
#include <memory>
#include <unordered_set>

#include "document/DiagramModel.h"
#include "document/FormatMacroCommand.h"
#include "document/Layer.h"
#include "document/MacroCommand.h"
#include "document/PropertyCommands.h"
#include "document/Style.h"
#include "document/StyleCommands.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/FormatApplier.h"
#include "editing/FormatButtonColors.h"
#include "editing/OwnProperty.h"
#include "editing/ViewportDC.h"
#include "framework/MessageBox.h"
#include "framework/CmdUI.h"
#include "model/ComponentText.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/LineProperties.h"
#include "model/NumberProperty.h"
#include "model/PropertyIds.h"
#include "model/ShadowProperties.h"
#include "framework/FrameworkIds.h"
#include "resources/res_app.h"
#include "shapes/LabelComponent.h"
#include "shapes/SymbolComponent.h"

// ---- the format protocol's codes, which CFormatCommands routes here ----

void CDiagramController::OnReturnFocus(NMHDR*, LRESULT*)
{
    // Without a host window the focus stays where it is.
    if (CWnd* pHost = GetHostWnd())
        ::SetFocus(pHost->m_hWnd);
}

void CDiagramController::OnSetTextFormat(NMHDR* pHeader, LRESULT*)
{
    const FORMATTEXT& format = reinterpret_cast<NMFORMATTEXT*>(pHeader)->record;
    // A record that another structure version filled is not ours to read.
    if (format.cf.cbSize != sizeof(CHARFORMATA))
        return;
    // The reference still points into the sender's record, so the applier reads the sender's
    // memory and no copy is made on the way.
    ApplyTextFormat(&format);
}

void CDiagramController::OnGetTextFormat(NMHDR* pHeader, LRESULT* pResult)
{
    // GetTextFormat returns a reference, and this assignment copies the whole structure into the
    // sender's record.
    reinterpret_cast<NMFORMATTEXT*>(pHeader)->record = GetTextFormat();
    *pResult = 1;
}

void CDiagramController::OnSetShapeFormat(NMHDR* pHeader, LRESULT*)
{
    ApplyShapeFormat(&reinterpret_cast<NMFORMATSHAPE*>(pHeader)->record);
}

void CDiagramController::OnGetShapeFormat(NMHDR* pHeader, LRESULT* pResult)
{
    reinterpret_cast<NMFORMATSHAPE*>(pHeader)->record = GetShapeFormat();
    *pResult = 1;
}

void CDiagramController::OnSetZoom(NMHDR* pHeader, LRESULT*)
{
    const LONG nPercent = reinterpret_cast<NMFORMATZOOM*>(pHeader)->record.nPercent;
    // The viewport refuses a zoom outside its limits; nothing else is worth
    // a repaint.
    if (m_pViewport && nPercent >= m_pViewport->m_nMinZoom && nPercent <= m_pViewport->m_nMaxZoom)
        SetZoomPercent(nPercent);
}

void CDiagramController::OnGetZoom(NMHDR* pHeader, LRESULT* pResult)
{
    FORMATZOOM& zoom = reinterpret_cast<NMFORMATZOOM*>(pHeader)->record;
    // One number stands for the zoom: the horizontal part of the viewport's pair, or 100 when
    // there is no viewport.
    zoom.nPercent = m_pViewport ? m_pViewport->GetZoom().cx : 100;
    zoom.bAnswered = 1;
    *pResult = 1;
}

void CDiagramController::OnGetZoomLevels(NMHDR* pHeader, LRESULT* pResult)
{
    // The sender receives a pointer to the controller's own ladder, not a copy, so it must neither
    // free it nor use it after the controller is gone.
    reinterpret_cast<NMFORMATZOOM*>(pHeader)->record.pLevels = &m_zoomLadder;
    *pResult = 1;
}

void CDiagramController::OnGetToolState(NMHDR* pHeader, LRESULT* pResult)
{
    FORMATTOOLSTATE& tool = reinterpret_cast<NMFORMATTOOLSTATE*>(pHeader)->record;
    tool.bAnswered = 1;
    // The enum travels as a plain number, so reordering ControllerState changes what receivers of
    // this record read.
    tool.nState = static_cast<LONG>(m_state);
    tool.bControlPoints = m_bControlPointsMode ? 1 : 0;
    *pResult = 1;
}

void CDiagramController::OnGetSelectionRect(NMHDR* pHeader, LRESULT* pResult)
{
    m_pFormatApplier->FillSelectionRect(&reinterpret_cast<NMFORMATSELRECT*>(pHeader)->record);
    *pResult = 1;
}

// ---- the applier (FormatApplier.h) ----

CComponentList* CDiagramController::GetFormatTargets() { return m_pFormatApplier->GetFormatTargets(); }
const FORMATTEXT& CDiagramController::GetTextFormat() { return m_pFormatApplier->GetTextFormat(); }
const FORMATSHAPE& CDiagramController::GetShapeFormat() { return m_pFormatApplier->GetShapeFormat(); }
void CDiagramController::ComputeTextFormat(FORMATTEXT* pOut) { m_pFormatApplier->ComputeTextFormat(pOut); }
void CDiagramController::ComputeShapeFormat(FORMATSHAPE* pOut) { m_pFormatApplier->ComputeShapeFormat(pOut); }
void CDiagramController::ApplyTextFormat(const FORMATTEXT* pFormat) { m_pFormatApplier->ApplyTextFormat(pFormat); }
void CDiagramController::ApplyShapeFormat(const FORMATSHAPE* pFormat) { m_pFormatApplier->ApplyShapeFormat(pFormat); }
