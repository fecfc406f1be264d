// Drawing a component: the visibility test, the pen, brush and font of its
// Line, Fill and Font groups, the shadow pass, the tracking outline and the
// per-thread transform stack through which shapes map their points.
#include "model/Component.h"

#include "framework/Brush.h"
#include "framework/DC.h"
#include "framework/Font.h"
#include "framework/Pen.h"
#include "model/AncestorChain.h"
#include "model/ChildBoundsTree.h"
#include "model/DrawingBand.h"
#include "model/DrawingPass.h"
#include "model/EngineGuids.h"
#include "model/EngineOptions.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/Geometry.h"
#include "model/LineProperties.h"
#include "model/OwnGroup.h"
#include "model/PropertyIds.h"
#include "model/ShadowProperties.h"
#include "model/TrackingStyle.h"
#include "model/ThreadSlot.h"
#include "model/TransformStack.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

const COLORREF kDefaultShadowColor = RGB(0xC0, 0xC0, 0xC0);

bool IsGradientHatch(LONG nHatch) { return nHatch >= 37 && nHatch <= 39; }

// One walk of UpdateDeviceSizes down a tree on one DC: the logical height of
// each point size is asked of the DC once rather than for every component,
// as the walk changes nothing of the DC. A walk on another DC inside it (a
// ruler's screen DC) converts for itself.
class CDeviceSizeWalk {
public:
    explicit CDeviceSizeWalk(CDC* pDC) : m_pDC(pDC), m_pOuter(Current()) { Current() = this; }
    ~CDeviceSizeWalk() { Current() = m_pOuter; }
    CDeviceSizeWalk(const CDeviceSizeWalk&) = delete;
    CDeviceSizeWalk& operator=(const CDeviceSizeWalk&) = delete;

    // The walk on pDC that this thread is in, or null.
    static CDeviceSizeWalk* On(CDC* pDC)
    {
        CDeviceSizeWalk* pWalk = Current();
        return pWalk && pWalk->m_pDC == pDC ? pWalk : nullptr;
    }
    // PointsToLogical(nPoints, the DC, TRUE).
    LONG HeightOf(LONG nPoints)
    {
        for (const auto& known : m_heights) {
            if (known.first == nPoints)
                return known.second;
        }
        const LONG nHeight = PointsToLogical(nPoints, m_pDC, TRUE);
        m_heights.emplace_back(nPoints, nHeight);
        return nHeight;
    }

private:
    struct SSlot {
        CDeviceSizeWalk* pWalk = nullptr;
    };
    static CDeviceSizeWalk*& Current() { return ThreadObject<SSlot>().pWalk; }

    CDC* m_pDC;
    CDeviceSizeWalk* m_pOuter;
    std::vector<std::pair<LONG, LONG>> m_heights;
};

// The logical height of nPoints on pDC, through the walk on pDC when there is one.
LONG HeightOn(CDC* pDC, LONG nPoints)
{
    CDeviceSizeWalk* pWalk = CDeviceSizeWalk::On(pDC);
    return pWalk ? pWalk->HeightOf(nPoints) : PointsToLogical(nPoints, pDC, TRUE);
}

// What the component's own Line, Fill and Font groups put into the DC:
// the Line group's pen with a transparent background, the Fill group's brush
// with its background mode and colour, the Font group's font and colour.
// Objects that could not be made leave the DC's as they are.
SDrawingState OwnDrawingState(CComponent& component, CDC* pDC)
{
    SDrawingState own;
    if (CLineProperties* pLine = OwnGroup<CLineProperties>(component, PROPID_LINE)) {
        if (CPen* pPen = pLine->GetPen(pDC)) {
            own.hPen = pPen->GetSafeHandle();
            own.nMask |= SDrawingState::Pen;
        }
        own.nBkMode = TRANSPARENT;
        own.nMask |= SDrawingState::BkMode;
    }
    if (CFillProperties* pFill = OwnGroup<CFillProperties>(component, PROPID_FILL)) {
        if (CBrush* pBrush = pFill->GetBrush(pDC)) {
            own.hBrush = pBrush->GetSafeHandle();
            own.nMask |= SDrawingState::Brush;
        }
        // A mode that SetBkMode refuses keeps the one before, as in the DC.
        const LONG nMode = pFill->GetBackgroundMode();
        if (nMode == TRANSPARENT || nMode == OPAQUE) {
            own.nBkMode = static_cast<int>(nMode);
            own.nMask |= SDrawingState::BkMode;
        }
        own.crBk = pFill->GetBackgroundColor();
        own.nMask |= SDrawingState::BkColor;
    }
    if (CFontProperties* pFont = OwnGroup<CFontProperties>(component, PROPID_FONT)) {
        if (CFont* pGdiFont = pFont->GetFont(pDC)) {
            own.hFont = pGdiFont->GetSafeHandle();
            own.nMask |= SDrawingState::Font;
        }
        own.crText = pFont->GetFontColor();
        own.nMask |= SDrawingState::TextColor;
    }
    return own;
}

} // namespace

// ---- Transform stack ----

void CComponent::PushTransform() { CTransformStack::Current().Push(OwnTransform()); }
void CComponent::PopTransform() { CTransformStack::Current().Pop(); }

void CComponent::PushAncestorTransforms()
{
    CAncestorChain ancestors;
    for (CComponent* p = m_pParent; p; p = p->m_pParent)
        ancestors.Add(p);
    for (int i = ancestors.GetSize() - 1; i >= 0; --i)
        ancestors[i]->PushTransform();
}

void CComponent::PopAncestorTransforms()
{
    for (CComponent* p = m_pParent; p; p = p->m_pParent)
        p->PopTransform();
}

// ---- Drawing ----

BOOL CComponent::IsVisible()
{
    if (m_nVisibleState < 0)
        m_nVisibleState = ReadLongOr(PROPID_VISIBLE, 1) != 0 &&
                                  (ReadColorOr(PROPID_LAYER_FLAGS, LAYERFLAGS_DEFAULT) & LAYERFLAG_VISIBLE)
                              ? 1
                              : 0;
    return m_nVisibleState;
}

BOOL CComponent::CanDrawInPass() { return TRUE; }

unsigned CComponent::DrawingStateUsed() { return SDrawingState::All; }

BOOL CComponent::HasGradientFill()
{
    CFillProperties* pFill = OwnGroup<CFillProperties>(*this, PROPID_FILL);
    return pFill && IsGradientHatch(pFill->GetFillHatch());
}

void CComponent::PaintGradientFill(CDC* pDC)
{
    CFillProperties* pFill = OwnGroup<CFillProperties>(*this, PROPID_FILL);
    if (!pFill || !IsGradientHatch(pFill->GetFillHatch()))
        return;
    // The gradient never becomes a brush: it is painted inside the outline,
    // and the shape is then drawn over it.
    pDC->SaveDC();
    RECT rc;
    GetHitRegion(&rc, pDC);
    pFill->PaintGradient(pDC, rc);
    pDC->RestoreDC(-1);
}

void CComponent::Draw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    CDrawingPassScope pass(pDC);
    PushTransform();
    PrepareDC(pDC);
    if (!m_bTracking)
        PaintGradientFill(pDC);
    DrawShape(pDC);
    RestoreDC(pDC);
    PopTransform();
}

void CComponent::SaveDCForOwnObjects(CDC* pDC)
{
    CDrawingPass& pass = CDrawingPass::Current();
    if (pass.IsOpen(pDC))
        pass.PushSaved(this, pDC);
    else
        pDC->SaveDC();
}

void CComponent::PrepareDC(CDC* pDC)
{
    CDrawingPass& pass = CDrawingPass::Current();
    if (!m_bTracking && pass.IsOpen(pDC) && CanDrawInPass()) {
        pass.PushLean(this, pDC, OwnDrawingState(*this, pDC), DrawingStateUsed());
        return;
    }
    if (m_bTracking) {
        CPen* pPen = TrackingPen();
        // Inside an outline being drawn the DC already mixes with the XOR
        // pen: the parts need only the pen, brush and background mode, which
        // the pass gives back, and not a saved DC each.
        if (pass.IsOpen(pDC) && CanDrawInPass() && pDC->GetROP2() == R2_NOTXORPEN) {
            pass.PushLean(this, pDC, TrackingDrawingState());
            return;
        }
        SaveDCForOwnObjects(pDC);
        pDC->SelectObject(pPen);
        pDC->SelectStockObject(NULL_BRUSH);
        pDC->SetROP2(R2_NOTXORPEN);
        pDC->SetBkMode(TRANSPARENT);
        return;
    }
    SaveDCForOwnObjects(pDC);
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
    if (pDC && !CDrawingPass::Current().Pop(this, pDC))
        pDC->RestoreDC(-1);
    if (m_pRare)
        m_pRare->pGdiObjects.reset();
}

CComponent::SOwnGdiObjects& CComponent::OwnGdiObjects()
{
    SRareParts& rare = RareParts();
    if (!rare.pGdiObjects)
        rare.pGdiObjects.reset(new SOwnGdiObjects);
    return *rare.pGdiObjects;
}

void CComponent::DrawShape(CDC* pDC)
{
    const CDrawingBand* pBand = CDrawingBand::For(this, pDC);
    // A band of a big picture meets a few of many children: the tree over
    // them hands out those, in drawing order, without a look at the others.
    // They are gathered first, as drawing may change the tree.
    if (const CChildBoundsTree* pTree = pBand ? GetCurrentChildBounds() : nullptr) {
        std::vector<int> met;
        pTree->ForEachDrawnIn(pBand->GetArea(), [&met](int nIndex) { met.push_back(nIndex); });
        for (int i : met) {
            CComponent* pChild = i < m_children.GetSize() ? m_children[i] : nullptr;
            if (pChild && !pBand->Misses(pChild))
                pChild->GetGraphicInterface()->Draw(pDC);
        }
        return;
    }
    for (int i = 0; i < m_children.GetSize(); ++i) {
        if (m_children[i] && !(pBand && pBand->Misses(m_children[i])))
            m_children[i]->GetGraphicInterface()->Draw(pDC);
    }
}

BOOL CComponent::HasShadow()
{
    if (m_bTracking)
        return FALSE;
    if (m_nShadowState < 0) {
        CShadowProperties* pShadow = OwnGroup<CShadowProperties>(*this, PROPID_SHADOW);
        m_nShadowState = pShadow && (pShadow->GetXOffset() != 0 || pShadow->GetYOffset() != 0) ? 1 : 0;
    }
    return m_nShadowState;
}

void CComponent::DrawShadow(CDC* pDC)
{
    // Few components have a shadow: that is asked first, as it is cheaper.
    if (!pDC || !HasShadow() || !IsVisible())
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
    SaveDCForOwnObjects(pDC);

    if (CLineProperties* pLine = OwnGroup<CLineProperties>(*this, PROPID_LINE)) {
        int nWidth = pLine->GetLogicalWidth();
        if (nWidth == -1) {
            const int nPoints = pLine->GetPointWidth();
            nWidth = nPoints > 0 ? PointsToLogical(nPoints, pDC, TRUE) : 1;
        }
        const bool bTransparent = pLine->GetTransparent() != 0;
        const int nStyle = bTransparent ? PS_NULL : pLine->GetLineStyle();
        std::unique_ptr<CPen>& pPen = OwnGdiObjects().pPen;
        pPen.reset(new CPen);
        if (EngineIsNT()) {
            LOGBRUSH brush = {BS_SOLID, crShadow, 0};
            const int nPenStyle = bTransparent ? PS_NULL : (nStyle | PS_GEOMETRIC | PS_JOIN_MITER | PS_ENDCAP_FLAT);
            pPen->CreatePen(nPenStyle, nWidth, &brush);
        } else {
            pPen->CreatePen(nStyle, nWidth, crShadow);
        }
        if (pPen->GetSafeHandle())
            pDC->SelectObject(pPen.get());
        pDC->SetBkMode(TRANSPARENT);
    }

    if (CFillProperties* pFill = OwnGroup<CFillProperties>(*this, PROPID_FILL)) {
        const LONG nStyle = pFill->GetFillStyle();
        const LONG nBkMode = pFill->GetBackgroundMode();
        const bool bTransparent = pFill->GetTransparentFill() != 0;
        std::unique_ptr<CBrush>& pBrush = OwnGdiObjects().pBrush;
        pBrush.reset(new CBrush);
        if (nStyle == 1 || (bTransparent && nBkMode == TRANSPARENT)) {
            LOGBRUSH hollow = {BS_NULL, crShadow, static_cast<ULONG_PTR>(pFill->GetFillHatch())};
            pBrush->CreateBrushIndirect(&hollow);
        } else {
            pBrush->CreateSolidBrush(crShadow);
        }
        if (pBrush->GetSafeHandle())
            pDC->SelectObject(pBrush.get());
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
    std::optional<CDeviceSizeWalk> walk;
    if (!CDeviceSizeWalk::On(pDC))
        walk.emplace(pDC);
    UpdateGroupDeviceSizes(pDC, pDC);
    for (int i = 0; i < m_children.GetSize(); ++i) {
        if (m_children[i])
            m_children[i]->UpdateDeviceSizes(pDC);
    }
}

void CComponent::UpdateGroupDeviceSizes(CDC* pFontDC, CDC* pLineDC)
{
    // PutProperty replaces entries in place, so the walk goes by position.
    // A group already sized for the DCs is left as it is: the put would
    // intern an equal value and change nothing.
    for (size_t i = 0; i < m_properties.size(); ++i) {
        // Both classes have no subclasses: comparing the class itself is
        // exact, and far cheaper than walking every value's class chain.
        CProperty* pValue = m_properties[i];
        const CRuntimeClass* pClass = pValue ? pValue->GetRuntimeClass() : nullptr;
        if (pClass == RUNTIME_CLASS(CFontProperties)) {
            CFontProperties* pFont = static_cast<CFontProperties*>(pValue);
            const LONG nPoints = pFont->GetPointSize();
            if (nPoints > 0 && !pFont->HasSizeOfHeight(nPoints, HeightOn(pFontDC, nPoints))) {
                std::unique_ptr<CFontProperties> copy(static_cast<CFontProperties*>(pFont->Clone()));
                copy->SetSize(nPoints, pFontDC);
                PutProperty(copy.get());
            }
        } else if (pClass == RUNTIME_CLASS(CLineProperties)) {
            CLineProperties* pLine = static_cast<CLineProperties*>(pValue);
            const int nPoints = pLine->GetPointWidth();
            if (nPoints > 0 && !pLine->HasWidthOfHeight(nPoints, HeightOn(pLineDC, nPoints))) {
                std::unique_ptr<CLineProperties> copy(static_cast<CLineProperties*>(pLine->Clone()));
                copy->SetWidth(nPoints, pLineDC);
                PutProperty(copy.get());
            }
        }
    }
}
