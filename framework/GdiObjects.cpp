// The members of the GDI wrappers that need a DC or a resource module.
#include <cstdlib>
#include "framework/DC.h"
#include "framework/Resource.h"
#include "framework/ResourceException.h"

IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {
// Constructors cannot return the BOOL of their Create call, so a failure leaves them as a resource
// exception.
void ThrowIfFailed(BOOL bCreated)
{
    if (!bCreated)
        AfxThrowResourceException();
}
} // namespace

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) { ThrowIfFailed(CreatePen(nPenStyle, nWidth, crColor)); }

CPen::CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle)
{
    ThrowIfFailed(CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle));
}

CBrush::CBrush(COLORREF crColor) { ThrowIfFailed(CreateSolidBrush(crColor)); }

CBrush::CBrush(int nIndex, COLORREF crColor) { ThrowIfFailed(CreateHatchBrush(nIndex, crColor)); }

CBrush::CBrush(CBitmap* pBitmap) { ThrowIfFailed(CreatePatternBrush(pBitmap)); }

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    // A failed load gives a null handle; Attach then returns FALSE and the wrapper keeps the
    // bitmap it had.
    return Attach(::LoadBitmapA(hInst, lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateDiscardableBitmap(pDC->m_hDC, nWidth, nHeight));
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    // A null pBitmap becomes a null handle. The brush does not take over the bitmap, which stays
    // with its wrapper.
    return Attach(::CreatePatternBrush(static_cast<HBITMAP>(AfxGetSafeHandle(pBitmap))));
}

BOOL CBrush::CreateDIBPatternBrush(HGLOBAL hPackedDIB, UINT nUsage)
{
    if (hPackedDIB == nullptr)
        return FALSE;
    const void* lpPackedDIB = ::GlobalLock(hPackedDIB);
    if (lpPackedDIB == nullptr)
        return FALSE;
    // The memory must stay locked while GDI reads the packed bitmap; the handle remains the
    // caller's to free.
    BOOL bResult = Attach(::CreateDIBPatternBrushPt(lpPackedDIB, nUsage));
    ::GlobalUnlock(hPackedDIB);
    return bResult;
}

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC)
{
    LOGFONTA logFont = {};
    logFont.lfCharSet = DEFAULT_CHARSET;
    // Still in tenths of a point here: 120 means 12 points. CreatePointFontIndirect converts it.
    logFont.lfHeight = nPointSize;
    if (lpszFaceName != nullptr)
        lstrcpynA(logFont.lfFaceName, lpszFaceName, LF_FACESIZE);
    return CreatePointFontIndirect(&logFont, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTA* lpLogFont, CDC* pDC)
{
    HDC hScreen = nullptr;
    // Without a DC, or with one that has no attribute DC, the screen's resolution is used.
    HDC hDC = pDC != nullptr ? pDC->m_hAttribDC : nullptr;
    if (hDC == nullptr)
        hDC = hScreen = ::GetDC(nullptr);

    // Tenths of a point to device pixels, then to logical units: the height
    // is the distance between the converted point and the converted origin.
    LOGFONTA logFont = *lpLogFont;
    // An inch has 72 points, hence 720 tenths: at 96 dots per inch, 120 gives 96 * 120 / 720 = 16
    // pixels.
    POINT pt = {0, ::MulDiv(::GetDeviceCaps(hDC, LOGPIXELSY), logFont.lfHeight, 720)};
    POINT ptOrg = {0, 0};
    ::DPtoLP(hDC, &pt, 1);
    ::DPtoLP(hDC, &ptOrg, 1);
    // Subtracting the origin cancels any shift: with the viewport origin at y = 10, the points 16
    // and 0 become 6 and -10, still 16 apart. The absolute value covers mapping modes whose y axis
    // points up, and the minus sign asks for character height instead of cell height.
    logFont.lfHeight = -std::abs(pt.y - ptOrg.y);

    // Only the screen DC obtained here is released; the caller's stays untouched.
    if (hScreen != nullptr)
        ::ReleaseDC(nullptr, hScreen);
    return CreateFontIndirect(&logFont);
}

BOOL CPalette::CreateHalftonePalette(CDC* pDC) { return Attach(::CreateHalftonePalette(pDC->m_hDC)); }

// The DC must hold a closed path, which the conversion uses up; on failure Attach gets null and
// returns FALSE.
BOOL CRgn::CreateFromPath(CDC* pDC) { return Attach(::PathToRegion(pDC->m_hDC)); }
