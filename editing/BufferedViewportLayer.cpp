#include "editing/BufferedViewportLayer.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "editing/ViewportDC.h"
#include "framework/Bitmap.h"
#include "framework/Brush.h"
#include "framework/DC.h"
#include "framework/MemoryDC.h"
#include "framework/Palette.h"
#include "framework/Wnd.h"

namespace {

// Beyond this many bytes of region data the rendered area is forgotten.
const DWORD kMaxRenderedBytes = 64 * 1024;
// An owed region of more pieces is rendered as its bounding box.
const DWORD kMaxOwedPieces = 16;

void Normalize(RECT& r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
}

// The host's window DC, given back to the same window however the caller
// leaves.
class CHostWindowDC {
public:
    explicit CHostWindowDC(HWND hWnd) : m_window(hWnd), m_dc(m_window.hdc) {}
    CHostWindowDC(const CHostWindowDC&) = delete;
    CHostWindowDC& operator=(const CHostWindowDC&) = delete;
    CDC* Get() { return m_window.hdc ? &m_dc.dc : nullptr; }

private:
    WholeWindowDC m_window;
    BorrowedDC m_dc;
};

} // namespace

CBufferedViewportLayer::CBufferedViewportLayer() = default;

CBufferedViewportLayer::~CBufferedViewportLayer()
{
    FreeBackBuffer();
    SetPalette(nullptr);
}

RECT CBufferedViewportLayer::GetCoveredRect()
{
    RECT margins;
    GetMargins(&margins);
    RECT r = m_rcBounds;
    r.left -= margins.left;
    r.top -= margins.top;
    r.right += margins.right;
    r.bottom += margins.bottom;
    return r;
}

SIZE CBufferedViewportLayer::GetBackBufferSize() const
{
    return m_pBitmap ? m_pBitmap->GetBitmapDimension() : SIZE{0, 0};
}

BOOL CBufferedViewportLayer::CreateBackBuffer()
{
    CWnd* pHost = GetHostWnd();
    if (!m_bBuffering || m_pMemDC || m_pBitmap || !pHost || !::IsWindow(pHost->GetSafeHwnd()))
        return FALSE;
    const RECT covered = GetCoveredRect();
    const int width = covered.right - covered.left;
    const int height = covered.bottom - covered.top;
    if (width <= 0 || height <= 0)
        return FALSE;

    CHostWindowDC windowDC(pHost->GetSafeHwnd());
    CDC* pWindowDC = windowDC.Get();
    if (!pWindowDC)
        return FALSE;
    PrepareDC(pWindowDC);

    std::unique_ptr<CDC> pMemDC(new CDC);
    if (pMemDC->CreateCompatibleDC(pWindowDC)) {
        PrepareDC(pMemDC.get());
        if (m_pPalette) {
            m_hPrevPalette = ::SelectPalette(pMemDC->GetSafeHdc(), *m_pPalette, FALSE);
            ::RealizePalette(pMemDC->GetSafeHdc());
        }
        std::unique_ptr<CBitmap> pBitmap(new CBitmap);
        const int bitmapWidth = width + m_nAllowance;
        const int bitmapHeight = height + m_nAllowance;
        if (pBitmap->CreateCompatibleBitmap(pWindowDC, bitmapWidth, bitmapHeight)) {
            pBitmap->SetBitmapDimension(bitmapWidth, bitmapHeight);
            m_hPrevBitmap = ::SelectObject(pMemDC->GetSafeHdc(), static_cast<HBITMAP>(*pBitmap));
            m_pBitmap = std::move(pBitmap);
            m_pMemDC = std::move(pMemDC);
        } else {
            if (m_hPrevPalette)
                ::SelectPalette(pMemDC->GetSafeHdc(), m_hPrevPalette, FALSE);
            m_hPrevPalette = nullptr;
        }
    }
    RestoreDC(pWindowDC);
    return m_pMemDC != nullptr;
}

void CBufferedViewportLayer::FreeBackBuffer()
{
    if (m_pMemDC) {
        HDC hDC = m_pMemDC->GetSafeHdc();
        if (m_hPrevPalette)
            ::SelectPalette(hDC, m_hPrevPalette, FALSE);
        if (m_hPrevBitmap)
            ::SelectObject(hDC, m_hPrevBitmap);
    }
    m_hPrevPalette = nullptr;
    m_hPrevBitmap = nullptr;
    m_pBitmap.reset();
    m_pMemDC.reset();
    ForgetRendered();
}

BOOL CBufferedViewportLayer::NeedsBiggerBuffer()
{
    if (!m_pBitmap)
        return FALSE;
    const SIZE size = m_pBitmap->GetBitmapDimension();
    const RECT covered = GetCoveredRect();
    return size.cx < covered.right - covered.left || size.cy < covered.bottom - covered.top;
}

void CBufferedViewportLayer::SetPalette(CPalette* pSource)
{
    if (m_pPalette) {
        if (m_pMemDC && m_hPrevPalette) {
            ::SelectPalette(m_pMemDC->GetSafeHdc(), m_hPrevPalette, FALSE);
            m_hPrevPalette = nullptr;
        }
        m_pPalette.reset();
    }
    if (!pSource || !pSource->GetSafeHandle())
        return;
    const int nEntries = pSource->GetEntryCount();
    if (nEntries <= 0)
        return;
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<size_t>(nEntries));
    LOGPALETTE* pLog = reinterpret_cast<LOGPALETTE*>(buffer.data());
    pLog->palVersion = 0x300;
    pLog->palNumEntries = static_cast<WORD>(nEntries);
    pSource->GetPaletteEntries(0, static_cast<UINT>(nEntries), pLog->palPalEntry);
    std::unique_ptr<CPalette> pPalette(new CPalette);
    if (pPalette->CreatePalette(pLog))
        m_pPalette = std::move(pPalette);
}

void CBufferedViewportLayer::EraseBackground(CDC* pDC, RECT logical)
{
    CBrush brush(::GetSysColor(COLOR_WINDOW));
    pDC->FillRect(&logical, &brush);
}

int CBufferedViewportLayer::RenderBackBuffer()
{
    if (!m_bBuffering)
        return 0;
    if (!m_pMemDC)
        return 1;
    CWnd* pHost = GetHostWnd();
    CRgn update;
    if (pHost && update.CreateRectRgn(0, 0, 0, 0) && ::GetUpdateRgn(pHost->GetSafeHwnd(), update, FALSE) > NULLREGION)
        RenderOwed(update);
    else
        RenderDeviceRect(GetCoveredRect());
    return 0;
}

void CBufferedViewportLayer::RenderDeviceRect(const RECT& device)
{
    if (!m_bBuffering || !m_pMemDC)
        return;
    RECT r = device;
    Normalize(r);
    const RECT covered = GetCoveredRect();
    if (!::IntersectRect(&r, &r, &covered))
        return;
    // One pixel more on each side: the way from pixels to units and back
    // rounds, and a pixel at the edge that the drawing missed would be
    // copied stale.
    RECT drawn = r;
    ::InflateRect(&drawn, 1, 1);
    ::IntersectRect(&drawn, &drawn, &covered);
    const int nSaved = m_pMemDC->SaveDC();
    PrepareDC(m_pMemDC.get());
    RECT logical = drawn;
    m_pMemDC->DPtoLP(&logical);
    Normalize(logical);
    // The diagram's drawing reaches 20 units above the rectangle; when all
    // of that stays inside the drawing area the rulers keep their pixels
    // and are not drawn again.
    RECT reach = logical;
    reach.top -= 20;
    m_pMemDC->LPtoDP(&reach);
    Normalize(reach);
    RECT inside;
    const BOOL bRulersUntouched = ::IntersectRect(&inside, &reach, &m_rcBounds) && ::EqualRect(&inside, &reach);
    // GetUpdateRect answers this rectangle while it is drawn.
    m_rcPending = drawn;
    EraseBackground(m_pMemDC.get(), logical);
    if (bRulersUntouched)
        CDiagramViewport::Draw(m_pMemDC.get());
    else
        CRulerViewportLayer::Draw(m_pMemDC.get());
    m_rcPending = RECT{0, 0, 0, 0};
    if (nSaved)
        m_pMemDC->RestoreDC(nSaved);
    NoteRendered(r);
}

void CBufferedViewportLayer::NoteRendered(const RECT& device)
{
    if (!m_rendered.GetSafeHandle()) {
        m_rendered.CreateRectRgnIndirect(&device);
        return;
    }
    // A window that is never painted (hidden) would make the region grow
    // without end; forgetting only costs drawing again at the next paint.
    if (static_cast<DWORD>(m_rendered.GetRegionData(nullptr, 0)) > kMaxRenderedBytes)
        ForgetRendered();
    CRgn one;
    if (!one.CreateRectRgnIndirect(&device)) {
        ForgetRendered();
        return;
    }
    if (::CombineRgn(m_rendered, m_rendered, one, RGN_OR) == ERROR)
        ForgetRendered();
}

void CBufferedViewportLayer::ForgetRendered()
{
    if (m_rendered.GetSafeHandle())
        m_rendered.SetRectRgn(0, 0, 0, 0);
}

void CBufferedViewportLayer::ForgetRendered(const RECT& device)
{
    if (!m_rendered.GetSafeHandle())
        return;
    CRgn one;
    if (!one.CreateRectRgnIndirect(&device) || ::CombineRgn(m_rendered, m_rendered, one, RGN_DIFF) == ERROR)
        ForgetRendered();
}

BOOL CBufferedViewportLayer::IsMostOfTheView(const RECT& device)
{
    const RECT covered = GetCoveredRect();
    RECT r;
    if (!::IntersectRect(&r, &device, &covered))
        return FALSE;
    const LONGLONG area = static_cast<LONGLONG>(r.right - r.left) * (r.bottom - r.top);
    const LONGLONG all = static_cast<LONGLONG>(covered.right - covered.left) * (covered.bottom - covered.top);
    return area * 2 >= all;
}

void CBufferedViewportLayer::RenderOwed(HRGN hArea)
{
    if (!m_bBuffering || !m_pMemDC)
        return;
    if (m_rendered.GetSafeHandle() && ::CombineRgn(hArea, hArea, m_rendered, RGN_DIFF) <= NULLREGION)
        return;
    const DWORD nBytes = ::GetRegionData(hArea, 0, nullptr);
    if (nBytes < sizeof(RGNDATAHEADER))
        return;
    std::vector<BYTE> buffer(nBytes);
    RGNDATA* pData = reinterpret_cast<RGNDATA*>(buffer.data());
    if (::GetRegionData(hArea, nBytes, pData) != nBytes)
        return;
    const DWORD nRects = pData->rdh.nCount;
    // A few pieces are drawn one by one; a region cut into many is drawn as
    // its bounding box at once, which costs less than drawing each piece.
    if (nRects > kMaxOwedPieces || nBytes < sizeof(RGNDATAHEADER) + nRects * sizeof(RECT)) {
        RenderDeviceRect(pData->rdh.rcBound);
        return;
    }
    const RECT* pRects = reinterpret_cast<const RECT*>(pData->Buffer);
    for (DWORD i = 0; i < nRects; ++i)
        RenderDeviceRect(pRects[i]);
}

void CBufferedViewportLayer::RenderOwedUpdate()
{
    CWnd* pHost = GetHostWnd();
    if (!m_bBuffering || !m_pMemDC || !pHost || !pHost->GetSafeHwnd())
        return;
    CRgn update;
    if (update.CreateRectRgn(0, 0, 0, 0) && ::GetUpdateRgn(pHost->GetSafeHwnd(), update, FALSE) > NULLREGION)
        RenderOwed(update);
}

void CBufferedViewportLayer::BlitBackBuffer(CDC* pTarget, const RECT* pDevice)
{
    RECT r;
    const RECT covered = GetCoveredRect();
    if (!::IntersectRect(&r, pDevice, &covered))
        r = RECT{0, 0, 0, 0};
    // Marks are XOR lines on the screen: the fresh pixels would leave them
    // to be erased into stray lines later.
    RemoveOverlays();
    if (!m_bBuffering || !m_pMemDC) {
        CRulerViewportLayer::Draw(pTarget);
        return;
    }
    const int nTargetSaved = pTarget->SaveDC();
    const int nMemSaved = m_pMemDC->SaveDC();
    for (CDC* pDC : {pTarget, m_pMemDC.get()}) {
        pDC->SetMapMode(MM_TEXT);
        pDC->SetViewportOrg(0, 0);
        pDC->SetWindowOrg(0, 0);
    }
    HPALETTE hOldPalette = nullptr;
    if (m_pPalette) {
        hOldPalette = ::SelectPalette(pTarget->GetSafeHdc(), *m_pPalette, FALSE);
        if (hOldPalette)
            ::RealizePalette(pTarget->GetSafeHdc());
    }
    if (r.right > r.left && r.bottom > r.top)
        pTarget->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, m_pMemDC.get(), r.left, r.top, SRCCOPY);
    if (hOldPalette)
        ::SelectPalette(pTarget->GetSafeHdc(), hOldPalette, FALSE);
    if (nMemSaved)
        m_pMemDC->RestoreDC(nMemSaved);
    if (nTargetSaved)
        pTarget->RestoreDC(nTargetSaved);
}

void CBufferedViewportLayer::BlitAll(CDC* pTarget)
{
    const RECT covered = GetCoveredRect();
    BlitBackBuffer(pTarget, &covered);
}

void CBufferedViewportLayer::Draw(CDC* pDC)
{
    if (!m_bBuffering || pDC->IsPrinting()) {
        CRulerViewportLayer::Draw(pDC);
        return;
    }
    // Inside a paint the update region is gone already and was rendered
    // where it was owed when WM_PAINT came; called at any other time, the
    // owed part is rendered here.
    RenderOwedUpdate();
    RECT r;
    CWnd* pHost = GetHostWnd();
    if (!pHost || !pHost->GetUpdateRect(&r, FALSE))
        r = GetCoveredRect();
    Normalize(r);
    BlitBackBuffer(pDC, &r);
    ForgetRendered();
}

namespace {

// The logical rectangle, one unit more to the right and below, in the DC's
// device pixels.
RECT LogicalToDevice(CDC& dc, const RECT& logical)
{
    POINT corners[2] = {{std::min(logical.left, logical.right), std::min(logical.top, logical.bottom)},
                        {std::max(logical.left, logical.right) + 1, std::max(logical.top, logical.bottom) + 1}};
    dc.LPtoDP(corners, 2);
    RECT device = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    Normalize(device);
    return device;
}

} // namespace

void CBufferedViewportLayer::InvalidateRect(const RECT* pLogical, BOOL bErase, BOOL bUpdateNow)
{
    if (m_nBatch > 0 && !bUpdateNow) {
        m_held.push_back(*pLogical);
        m_bHeldErase = m_bHeldErase || bErase;
        return;
    }
    // What the batch holds was invalidated before this one.
    ReleaseHeld();
    EraseCursorMark();
    RECT device;
    {
        CViewportDC dc(this, 1);
        device = LogicalToDevice(dc, *pLogical);
    }
    InvalidateDevice(device, bErase);
    CWnd* pHost = GetHostWnd();
    if (pHost && bUpdateNow)
        pHost->UpdateWindow();
}

void CBufferedViewportLayer::InvalidateDevice(const RECT& device, BOOL bErase)
{
    CWnd* pHost = GetHostWnd();
    if (pHost && pHost->GetSafeHwnd() && IsMostOfTheView(device)) {
        // Rendered once at the paint, however many times it is named
        // before; what was rendered there earlier is owed again.
        pHost->InvalidateRect(&device, bErase);
        ForgetRendered(device);
    } else {
        if (pHost)
            pHost->InvalidateRect(&device, bErase);
        RenderDeviceRect(device);
    }
}

void CBufferedViewportLayer::BeginInvalidationBatch() { ++m_nBatch; }

void CBufferedViewportLayer::EndInvalidationBatch()
{
    if (m_nBatch > 0 && --m_nBatch > 0)
        return;
    try {
        ReleaseHeld();
    } catch (...) {
        // Without a DC to map them the held rectangles are owed as the
        // whole view: nothing stays stale.
        m_held.clear();
        if (CWnd* pHost = GetHostWnd(); pHost && pHost->GetSafeHwnd())
            pHost->InvalidateRect(nullptr, FALSE);
        ForgetRendered();
    }
}

void CBufferedViewportLayer::ReleaseHeld()
{
    if (m_held.empty())
        return;
    std::vector<RECT> held;
    held.swap(m_held);
    const BOOL bErase = m_bHeldErase;
    m_bHeldErase = FALSE;
    EraseCursorMark();
    // Only what reaches the covered area changes pixels; a rectangle
    // beside it invalidates and renders nothing.
    const RECT covered = GetCoveredRect();
    std::vector<RECT> shown;
    RECT bound = {0, 0, 0, 0};
    {
        CViewportDC dc(this, 1);
        for (const RECT& logical : held) {
            const RECT device = LogicalToDevice(dc, logical);
            RECT inside;
            if (!::IntersectRect(&inside, &device, &covered))
                continue;
            if (shown.empty())
                bound = device;
            else
                ::UnionRect(&bound, &bound, &device);
            if (shown.size() <= kMaxOwedPieces)
                shown.push_back(device);
        }
    }
    // A few pieces are rendered one by one, as they came; many as their
    // bounding box at once, which costs less than rendering each.
    if (shown.size() > kMaxOwedPieces)
        InvalidateDevice(bound, bErase);
    else
        for (const RECT& device : shown)
            InvalidateDevice(device, bErase);
}

BOOL CBufferedViewportLayer::GetUpdateRect(RECT* pOut, BOOL bErase)
{
    if (!::IsRectEmpty(&m_rcPending)) {
        *pOut = m_rcPending;
        return TRUE;
    }
    CWnd* pHost = GetHostWnd();
    if (!pHost) {
        *pOut = RECT{0, 0, 0, 0};
        return FALSE;
    }
    return pHost->GetUpdateRect(pOut, bErase);
}

BOOL CBufferedViewportLayer::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Before BeginPaint takes the update region away: what the system or
    // the window itself invalidated is drawn into the bitmap first.
    if (message == WM_PAINT)
        RenderOwedUpdate();
    return CRulerViewportLayer::HandleWindowMessage(message, wParam, lParam, pResult);
}

SIZE* CBufferedViewportLayer::SetSize(SIZE* pOut, int cx, int cy)
{
    CRulerViewportLayer::SetSize(pOut, cx, cy);
    if (m_bBuffering && GetHostWnd()) {
        if (!m_pMemDC || NeedsBiggerBuffer()) {
            FreeBackBuffer();
            // A new bitmap holds nothing yet: all of it is rendered and
            // copied, not only what the resize exposed.
            if (CreateBackBuffer())
                GetHostWnd()->InvalidateRect(nullptr, FALSE);
        }
        RenderBackBuffer();
    }
    return pOut;
}

void CBufferedViewportLayer::OnInitialUpdate()
{
    CRulerViewportLayer::OnInitialUpdate();
    CreateBackBuffer();
    RenderBackBuffer();
}
