/*
 * Keeps one bounds rectangle on which both the drawing and the bounds interface work, with empty
 * drawing steps for derived classes to override. Scaling and the graphic offset reach SetPosition
 * and SetSize through virtual calls, so overrides of those take part. SetPosition, SetSize and
 * OffsetBounds call OnBoundsRectMoved last, when the rectangle already has its new value.
 */
#include "model/GraphicBase.h"

#include "model/EngineGuids.h"

CGraphicBase::CGraphicBase() : m_rcBounds{0, 0, 0, 0} {}

CGraphicBase::~CGraphicBase() = default;

bool CGraphicBase::QueryInterface(const GUID& iid, void** ppOut)
{
    // Stays null for an unknown id, which also clears *ppOut; a null ppOut just tests for support.
    // No reference is added here.
    void* pFound = nullptr;
    if (IsEqualGUID(iid, IID_IGraphic))
        pFound = GetGraphicInterface();
    else if (IsEqualGUID(iid, IID_IBounds) || IsEqualGUID(iid, IID_IBounds2) || IsEqualGUID(iid, IID_IEngineObject) ||
             IsEqualGUID(iid, IID_IEngineObject2))
        pFound = GetBoundsInterface();
    if (ppOut)
        *ppOut = pFound;
    return pFound != nullptr;
}

LONG CGraphicBase::AddRef() { return 1; }
LONG CGraphicBase::Release() { return 1; }

void CGraphicBase::Draw(CDC*) {}
void CGraphicBase::PrepareDC(CDC*) {}
void CGraphicBase::RestoreDC(CDC*) {}
void CGraphicBase::Reserved() {}

POINT* CGraphicBase::OffsetGraphic(POINT* pOut, int dx, int dy)
{
    // SetPosition below leaves right and bottom alone: with dx 10, a span of 0 to 100 becomes 10
    // to 100, width 90.
    return GetBoundsInterface()->SetPosition(pOut, m_rcBounds.left + dx, m_rcBounds.top + dy);
}

// One side scaled by num/den in integer arithmetic. A zero denominator would
// fault the program; the side then keeps its length.
static int ScaleSide(int length, int num, int den)
{
    if (den == 0)
        return length;
    // The 64-bit product cannot overflow before the division, which drops the fraction: 5 * 1 / 2
    // gives 2.
    return static_cast<int>(static_cast<long long>(length) * num / den);
}

SIZE* CGraphicBase::ScaleExtent(SIZE* pOut, int numX, int denX, int numY, int denY, BOOL bKeepCentre)
{
    const int width = m_rcBounds.right - m_rcBounds.left;
    const int height = m_rcBounds.bottom - m_rcBounds.top;
    const int newWidth = ScaleSide(width, numX, denX);
    const int newHeight = ScaleSide(height, numY, denY);
    if (bKeepCentre) {
        POINT previous;
        // The corner has to move before SetSize, which measures from it: width 100 scaled by 3/2
        // shifts left by -25, then right becomes the new left + 150.
        GetGraphicInterface()->Offset(&previous, -((newWidth - width) / 2), -((newHeight - height) / 2));
    }
    SIZE ignored;
    GetBoundsInterface()->SetSize(&ignored, newWidth, newHeight);
    pOut->cx = width;
    pOut->cy = height;
    return pOut;
}

int CGraphicBase::GetExtraRect(RECT* pOut)
{
    if (pOut)
        SetRectEmpty(pOut);
    return 0;
}

SIZE* CGraphicBase::GetSize(SIZE* pOut)
{
    pOut->cx = m_rcBounds.right - m_rcBounds.left;
    pOut->cy = m_rcBounds.bottom - m_rcBounds.top;
    return pOut;
}

SIZE* CGraphicBase::SetSize(SIZE* pOut, int width, int height)
{
    // Must come before the edges change, since *pOut reports the previous size.
    GetSize(pOut);
    m_rcBounds.right = m_rcBounds.left + width;
    m_rcBounds.bottom = m_rcBounds.top + height;
    OnBoundsRectMoved();
    return pOut;
}

RECT* CGraphicBase::GetRect(RECT* pOut)
{
    *pOut = m_rcBounds;
    return pOut;
}

POINT* CGraphicBase::GetPosition(POINT* pOut)
{
    pOut->x = m_rcBounds.left;
    pOut->y = m_rcBounds.top;
    return pOut;
}

POINT* CGraphicBase::SetPosition(POINT* pOut, int x, int y)
{
    GetPosition(pOut);
    m_rcBounds.left = x;
    m_rcBounds.top = y;
    OnBoundsRectMoved();
    return pOut;
}

POINT* CGraphicBase::OffsetBounds(POINT* pOut, int dx, int dy)
{
    OffsetRect(&m_rcBounds, dx, dy);
    OnBoundsRectMoved();
    // Read after the move, so unlike SetPosition this answers the new corner.
    return GetPosition(pOut);
}

void CGraphicBase::OnBoundsRectMoved() {}
