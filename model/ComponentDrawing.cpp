// Drawing a component: the visibility test, the pen, brush and font of its
// Line, Fill and Font groups, the shadow pass, the tracking outline and the
// per-thread transform stack through which shapes map their points.
#include "model/Component.h"

#include "framework/Brush.h"
#include "framework/DC.h"
#include "framework/Font.h"
#include "framework/Pen.h"
#include "model/EngineGuids.h"
#include "model/EngineOptions.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/Geometry.h"
#include "model/LineProperties.h"
#include "model/OwnGroup.h"
#include "model/PropertyIds.h"
#include "model/ShadowProperties.h"
#include "model/TransformStack.h"

namespace {

const COLORREF kDefaultShadowColor = RGB(0xC0, 0xC0, 0xC0);

bool IsGradientHatch(LONG nHatch) { return nHatch >= 37 && nHatch <= 39; }

} // namespace

// ---- Transform stack ----

void CComponent::PushTransform() { CTransformStack::Current().Push(m_pTransform.get()); }
void CComponent::PopTransform() { CTransformStack::Current().Pop(); }

void CComponent::PushAncestorTransforms()
{
    std::vector<CComponent*> ancestors;
    for (CComponent* p = m_pParent; p; p = p->m_pParent)
        ancestors.push_back(p);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        (*it)->PushTransform();
}

void CComponent::PopAncestorTransforms()
{
    for (CComponent* p = m_pParent; p; p = p->m_pParent)
        p->PopTransform();
}

// ---- Drawing ----

BOOL CComponent::IsVisible()
{
    return ReadLongOr(PROPID_VISIBLE, 1) != 0 &&
           (ReadColorOr(PROPID_LAYER_FLAGS, LAYERFLAGS_DEFAULT) & LAYERFLAG_VISIBLE);
}

void CComponent::Draw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    PushTransform();
    PrepareDC(pDC);
    if (!m_bTracking) {
        CFillProperties* pFill = OwnGroup<CFillProperties>(*this, PROPID_FILL);
        if (pFill && IsGradientHatch(pFill->GetFillHatch())) {
            // The gradient never becomes a brush: it is painted inside the
            // outline, and the shape is then drawn over it.
            pDC->SaveDC();
            RECT rc;
            GetHitRegion(&rc, pDC);
            pFill->PaintGradient(pDC, rc);
            pDC->RestoreDC(-1);
        }
    }
    DrawShape(pDC);
    RestoreDC(pDC);
    PopTransform();
}

void CComponent::PrepareDC(CDC* pDC)
{
    pDC->SaveDC();
    if (m_bTracking) {
        m_pPen.reset(new CPen);
        m_pPen->CreatePen(PS_DOT, 0, RGB(0, 0, 0));
        pDC->SelectObject(m_pPen.get());
        pDC->SelectStockObject(NULL_BRUSH);
        pDC->SetROP2(R2_NOTXORPEN);
        pDC->SetBkMode(TRANSPARENT);
        return;
    }
    // The groups own and cache their pen, brush and font.
    if (CLineProperties* pLine = OwnGroup<CLineProperties>(*this, PROPID_LINE)) {
        if (CPen* pPen = pLine->GetPen(pDC))
            pDC->SelectObject(pPen);
        pDC->SetBkMode(TRANSPARENT);
    }
    if (CFillProperties* pFill = OwnGroup<CFillProperties>(*this, PROPID_FILL)) {
        if (CBrush* pBrush = pFill->GetBrush(pDC))
            pDC->SelectObject(pBrush);
        pDC->SetBkMode(pFill->GetBackgroundMode());
        pDC->SetBkColor(pFill->GetBackgroundColor());
    }
    if (CFontProperties* pFont = OwnGroup<CFontProperties>(*this, PROPID_FONT)) {
        if (CFont* pGdiFont = pFont->GetFont(pDC))
            pDC->SelectObject(pGdiFont);
        pDC->SetTextColor(pFont->GetFontColor());
    }
}

void CComponent::RestoreDC(CDC* pDC)
{
    if (pDC)
        pDC->RestoreDC(-1);
    m_pPen.reset();
    m_pFont.reset();
    m_pBrush.reset();
}

void CComponent::DrawShape(CDC* pDC)
{
    for (int i = 0; i < m_children.GetSize(); ++i) {
        if (m_children[i])
            m_children[i]->GetGraphicInterface()->Draw(pDC);
    }
}

BOOL CComponent::HasShadow()
{
    if (m_bTracking)
        return FALSE;
    CShadowProperties* pShadow = OwnGroup<CShadowProperties>(*this, PROPID_SHADOW);
    return pShadow && (pShadow->GetXOffset() != 0 || pShadow->GetYOffset() != 0);
}

void CComponent::DrawShadow(CDC* pDC)
{
    if (!pDC || !IsVisible() || !HasShadow())
        return;
    PushTransform();
    SelectShadowObjects(pDC);
    DrawShape(pDC);
    RestoreDC(pDC);
    PopTransform();
}

void CComponent::SelectShadowObjects(CDC* pDC)
{
    CShadowProperties* pShadow = OwnGroup<CShadowProperties>(*this, PROPID_SHADOW);
    const COLORREF crShadow = pShadow ? pShadow->GetShadowColor() : kDefaultShadowColor;
    pDC->SaveDC();

    if (CLineProperties* pLine = OwnGroup<CLineProperties>(*this, PROPID_LINE)) {
        int nWidth = pLine->GetLogicalWidth();
        if (nWidth == -1) {
            const int nPoints = pLine->GetPointWidth();
            nWidth = nPoints > 0 ? PointsToLogical(nPoints, pDC, TRUE) : 1;
        }
        const bool bTransparent = pLine->GetTransparent() != 0;
        const int nStyle = bTransparent ? PS_NULL : pLine->GetLineStyle();
        m_pPen.reset(new CPen);
        if (EngineIsNT()) {
            LOGBRUSH brush = {BS_SOLID, crShadow, 0};
            const int nPenStyle = bTransparent ? PS_NULL : (nStyle | PS_GEOMETRIC | PS_JOIN_MITER | PS_ENDCAP_FLAT);
            m_pPen->CreatePen(nPenStyle, nWidth, &brush);
        } else {
            m_pPen->CreatePen(nStyle, nWidth, crShadow);
        }
        if (m_pPen->GetSafeHandle())
            pDC->SelectObject(m_pPen.get());
        pDC->SetBkMode(TRANSPARENT);
    }

    if (CFillProperties* pFill = OwnGroup<CFillProperties>(*this, PROPID_FILL)) {
        const LONG nStyle = pFill->GetFillStyle();
        const LONG nBkMode = pFill->GetBackgroundMode();
        const bool bTransparent = pFill->GetTransparentFill() != 0;
        m_pBrush.reset(new CBrush);
        if (nStyle == 1 || (bTransparent && nBkMode == TRANSPARENT)) {
            LOGBRUSH hollow = {BS_NULL, crShadow, static_cast<ULONG_PTR>(pFill->GetFillHatch())};
            m_pBrush->CreateBrushIndirect(&hollow);
        } else {
            m_pBrush->CreateSolidBrush(crShadow);
        }
        if (m_pBrush->GetSafeHandle())
            pDC->SelectObject(m_pBrush.get());
        pDC->SetBkMode(nBkMode);
        pDC->SetBkColor(crShadow);
    }

    if (CFontProperties* pFont = OwnGroup<CFontProperties>(*this, PROPID_FONT)) {
        if (CFont* pGdiFont = pFont->GetFont(pDC))
            pDC->SelectObject(pGdiFont);
        pDC->SetTextColor(crShadow);
    }
}

void CComponent::DrawTrackingOutline(CDC* pDC)
{
    SetTrackingFlag(TRUE);
    GetGraphicInterface()->Draw(pDC);
    SetTrackingFlag(FALSE);
}

void CComponent::UpdateDeviceSizes(CDC* pDC)
{
    UpdateGroupDeviceSizes(pDC, pDC);
    for (int i = 0; i < m_children.GetSize(); ++i) {
        if (m_children[i])
            m_children[i]->UpdateDeviceSizes(pDC);
    }
}

void CComponent::UpdateGroupDeviceSizes(CDC* pFontDC, CDC* pLineDC)
{
    // PutProperty replaces entries in place, so the walk goes by position.
    for (size_t i = 0; i < m_properties.size(); ++i) {
        CProperty* pValue = m_properties[i];
        if (CFontProperties* pFont = dynamic_cast<CFontProperties*>(pValue)) {
            const LONG nPoints = pFont->GetPointSize();
            if (nPoints > 0) {
                std::unique_ptr<CFontProperties> copy(static_cast<CFontProperties*>(pFont->Clone()));
                copy->SetSize(nPoints, pFontDC);
                PutProperty(copy.get());
            }
        } else if (CLineProperties* pLine = dynamic_cast<CLineProperties*>(pValue)) {
            const int nPoints = pLine->GetPointWidth();
            if (nPoints > 0) {
                std::unique_ptr<CLineProperties> copy(static_cast<CLineProperties*>(pLine->Clone()));
                copy->SetWidth(nPoints, pLineDC);
                PutProperty(copy.get());
            }
        }
    }
}
