/*
 * Plays the part of a printer by backing its DCs with memory bitmaps and answering the print calls
 * itself. A job goes through CreateDC, StartDoc, a StartPage and EndPage pair per page, EndDoc or
 * AbortDoc, and DeleteDC. Two flags in the DC's record track where the job stands, and calls out
 * of that order get SP_ERROR. EndPage copies the bitmap into m_pages, so finished pages outlive
 * their DC.
 */
#include "framework/PrinterSeam.h"

#include <algorithm>
#include <cstring>

namespace {
CPrinterSeam* g_pSeam = nullptr;
} // namespace

CPrinterSeam::CPrinterSeam(int cxPage, int cyPage, int nDpi, LPCSTR lpszDeviceName)
    : m_strDeviceName(lpszDeviceName), m_pPrevious(g_pSeam), m_cxPage(std::max(1, cxPage)),
      m_cyPage(std::max(1, cyPage)), m_nDpi(std::max(1, nDpi))
{
    // The initialiser list has already saved the seam that was installed before, so seams nest:
    // the inner one answers until it goes, then the outer one is back.
    g_pSeam = this;
}

CPrinterSeam::~CPrinterSeam()
{
    // DCs the program did not delete are released here with their bitmaps.
    for (DCState& state : m_dcs)
        Free(state);
    if (g_pSeam == this)
        g_pSeam = m_pPrevious;
}

CPrinterSeam* CPrinterSeam::Get() { return g_pSeam; }

CPrinterSeam* CPrinterSeam::FromHDC(HDC hDC)
{
    // Just the installed seam is searched, so a DC of the seam it replaced gets null here.
    return g_pSeam != nullptr && hDC != nullptr && g_pSeam->Find(hDC) != nullptr ? g_pSeam : nullptr;
}

COLORREF CPrinterSeam::Page::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= cx || y >= cy)
        return CLR_INVALID;
    const uint32_t p = pixels[static_cast<size_t>(y) * cx + x];
    // The bitmap keeps red in the high byte and COLORREF keeps it in the low one, so the channels
    // are swapped: 0x00FF8000 becomes RGB(255, 128, 0), which is 0x000080FF.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

RECT CPrinterSeam::Page::GetInkBounds() const
{
    // The box starts inside out so that the first ink pixel sets all four edges. Right and bottom
    // are exclusive: a single dark pixel at (3, 5) gives {3, 5, 4, 6}. The mask in the test leaves
    // the unused top byte out of the comparison.
    RECT r = {cx, cy, 0, 0};
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            if ((pixels[static_cast<size_t>(y) * cx + x] & 0xFFFFFF) != 0xFFFFFF) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    // Without ink the box is still inside out, and callers get all zeros instead.
    if (r.right <= r.left)
        r = RECT{};
    return r;
}

CPrinterSeam::DCState* CPrinterSeam::Find(HDC hDC)
{
    for (DCState& state : m_dcs)
        if (state.hDC == hDC)
            return &state;
    return nullptr;
}

const CPrinterSeam::DCState* CPrinterSeam::Find(HDC hDC) const { return const_cast<CPrinterSeam*>(this)->Find(hDC); }

HDC CPrinterSeam::CreateDC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszPort)
{
    // Recorded before anything can fail, so the names also show an attempt that made no DC.
    m_strLastDriver = lpszDriver != nullptr ? lpszDriver : "";
    m_strLastDevice = lpszDevice != nullptr ? lpszDevice : "";
    m_strLastPort = lpszPort != nullptr ? lpszPort : "";
    DCState state;
    state.hDC = ::CreateCompatibleDC(nullptr);
    if (state.hDC == nullptr)
        return nullptr;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = m_cxPage;
    bmi.bmiHeader.biHeight = -m_cyPage; // top row first
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    // At 32 bits a pixel the rows need no padding, which lets the pixels be addressed as y * width
    // + x.
    state.hBitmap = ::CreateDIBSection(state.hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (state.hBitmap == nullptr) {
        ::DeleteDC(state.hDC);
        return nullptr;
    }
    state.pBits = static_cast<uint32_t*>(pBits);
    state.hOldBitmap = ::SelectObject(state.hDC, state.hBitmap);
    std::fill_n(state.pBits, static_cast<size_t>(m_cxPage) * m_cyPage, 0xFFFFFFu);
    // Growing the vector can move the records, so a pointer from Find must not be kept across
    // CreateDC.
    m_dcs.push_back(state);
    ++m_nDCsMade;
    return state.hDC;
}

// The old bitmap goes back first because GDI does not delete a bitmap that is still selected into
// a DC. Clearing the record makes a second call harmless.
void CPrinterSeam::Free(DCState& state)
{
    if (state.hDC == nullptr)
        return;
    ::SelectObject(state.hDC, state.hOldBitmap);
    ::DeleteObject(state.hBitmap);
    ::DeleteDC(state.hDC);
    state = DCState{};
}

void CPrinterSeam::DeleteDC(HDC hDC)
{
    auto it = std::find_if(m_dcs.begin(), m_dcs.end(), [hDC](const DCState& s) { return s.hDC == hDC; });
    if (it == m_dcs.end())
        return;
    // A record has no destructor of its own, so erasing it without this would leak the DC and
    // bitmap.
    Free(*it);
    m_dcs.erase(it);
}

int CPrinterSeam::GetDeviceCaps(HDC hDC, int nIndex) const
{
    switch (nIndex) {
    case TECHNOLOGY:
        return DT_RASPRINTER;
    case HORZRES:
        return m_cxPage;
    case VERTRES:
        return m_cyPage;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return m_nDpi;
    case HORZSIZE:
        // Millimetres are pixels * 25.4 / dpi, scaled by ten to stay in integers: 2550 pixels at
        // 300 dpi give 2550 * 254 / 3000 = 215.9, which MulDiv rounds to 216.
        return MulDiv(m_cxPage, 254, m_nDpi * 10);
    case VERTSIZE:
        return MulDiv(m_cyPage, 254, m_nDpi * 10);
    case PHYSICALWIDTH:
        // The paper is the printable width plus the margin on both sides: 2400 pixels with an
        // offset of 75 make 2550.
        return m_cxPage + 2 * m_cxOffset;
    case PHYSICALHEIGHT:
        return m_cyPage + 2 * m_cyOffset;
    case PHYSICALOFFSETX:
        return m_cxOffset;
    case PHYSICALOFFSETY:
        return m_cyOffset;
    default:
        return ::GetDeviceCaps(hDC, nIndex);
    }
}

int CPrinterSeam::StartDoc(HDC hDC, const DOCINFOA* lpDocInfo)
{
    DCState* pState = Find(hDC);
    if (pState == nullptr || pState->bInDoc || m_bFailStartDoc)
        return SP_ERROR;
    ++m_nStartDoc;
    m_strDocName = lpDocInfo != nullptr && lpDocInfo->lpszDocName != nullptr ? lpDocInfo->lpszDocName : "";
    pState->bInDoc = TRUE;
    // The count doubles as the job number; it is at least 1, and StartDoc reports success with a
    // positive value.
    return m_nStartDoc;
}

int CPrinterSeam::StartPage(HDC hDC)
{
    DCState* pState = Find(hDC);
    if (pState == nullptr || !pState->bInDoc || pState->bInPage)
        return SP_ERROR;
    // A printer starts every page on blank paper with the DC's defaults.
    std::fill_n(pState->pBits, static_cast<size_t>(m_cxPage) * m_cyPage, 0xFFFFFFu);
    ::SetMapMode(hDC, MM_TEXT);
    ::SetWindowOrgEx(hDC, 0, 0, nullptr);
    ::SetViewportOrgEx(hDC, 0, 0, nullptr);
    ::SelectClipRgn(hDC, nullptr);
    pState->bInPage = TRUE;
    return 1;
}

int CPrinterSeam::EndPage(HDC hDC)
{
    DCState* pState = Find(hDC);
    if (pState == nullptr || !pState->bInPage)
        return SP_ERROR;
    ::GdiFlush();
    Page page;
    page.cx = m_cxPage;
    page.cy = m_cyPage;
    // GDI may batch drawing calls, so the flush has to come before the bitmap's memory is read
    // directly.
    page.pixels.assign(pState->pBits, pState->pBits + static_cast<size_t>(m_cxPage) * m_cyPage);
    m_pages.push_back(std::move(page));
    pState->bInPage = FALSE;
    return 1;
}

int CPrinterSeam::EndDoc(HDC hDC)
{
    DCState* pState = Find(hDC);
    // An open page blocks EndDoc but not AbortDoc, which drops that page and leaves the finished
    // ones in m_pages.
    if (pState == nullptr || !pState->bInDoc || pState->bInPage)
        return SP_ERROR;
    ++m_nEndDoc;
    pState->bInDoc = FALSE;
    return 1;
}

int CPrinterSeam::AbortDoc(HDC hDC)
{
    DCState* pState = Find(hDC);
    if (pState == nullptr || !pState->bInDoc)
        return SP_ERROR;
    ++m_nAbortDoc;
    pState->bInDoc = FALSE;
    pState->bInPage = FALSE;
    return 1;
}

// The procedure is neither stored nor called; a DC of the seam just gets a success answer.
int CPrinterSeam::SetAbortProc(HDC hDC, ABORTPROC) { return Find(hDC) != nullptr ? 1 : SP_ERROR; }
