// The diagram on paper and in pictures: the grid of printed pages with the
// print range, the page DC of the print loop, and the renderings of the
// page, the selection or all components into a bitmap, an enhanced-metafile
// file and a memory metafile for the clipboard.
#include "editing/DiagramViewport.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "document/DiagramModel.h"
#include "document/PrinterAccess.h"
#include "editing/BandReach.h"
#include "editing/ViewportController.h"
#include "editing/ViewportDC.h"
#include "framework/File.h"
#include "framework/GlobalBlock.h"
#include "framework/MemoryDC.h"
#include "framework/MetaFileDC.h"
#include "framework/PrintInfo.h"
#include "framework/Rect.h"
#include "framework/ResourceException.h"
#include "framework/WindowDC.h"
#include "framework/MessageBox.h"
#include "framework/WaitCursor.h"
#include "images/Dib.h"
#include "images/PictureStream.h"
#include "images/RasterBandCanvas.h"
#include "images/RasterImage.h"
#include "model/UnitScale.h"

namespace {

// a / b rounded up for a positive remainder only; 0 for b <= 0.
long long CeilDiv(long long a, long long b)
{
    if (b <= 0)
        return 0;
    return a / b + (a % b > 0 ? 1 : 0);
}

int ClampToInt(long long v) { return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v))); }

// The largest page number the print dialog can carry.
constexpr int kMaxPrintPage = 0xFFFF;

// A metafile DC whose attribute DC is a memory DC compatible with the
// viewport's client DC and prepared as the screen shows the diagram, so that
// components measure their text and lines as they do on the screen. The
// attribute DC goes with the object, whoever closed the metafile.
class CViewportMetaFileDC : public CMetaFileDC {
public:
    ~CViewportMetaFileDC() override
    {
        if (HENHMETAFILE hEmf = CloseEnhanced())
            ::DeleteEnhMetaFile(hEmf);
    }

    // pszName, when given, becomes the metafile's description: the name,
    // an empty title and the pair of zeros that end a description.
    BOOL Create(CDiagramViewport* pViewport, const RECT* pFrame, LPCSTR pszName)
    {
        std::vector<char> description;
        if (pszName) {
            description.assign(pszName, pszName + std::strlen(pszName));
            description.insert(description.end(), 3, '\0');
        }
        if (!CreateEnhanced(nullptr, nullptr, pFrame, pszName ? description.data() : nullptr))
            return FALSE;
        // A memory DC of the screen's kind measures as the view's client DC
        // does (the view itself draws through one), and what each component
        // sets up and gives back on it stays in the process: on a window's
        // DC every font put back goes to the display.
        BOOL bMade = FALSE;
        try {
            {
                CViewportDC client(pViewport, 0);
                bMade = m_attribute.CreateCompatibleDC(&client);
            }
            if (bMade)
                pViewport->PrepareDC(&m_attribute);
        } catch (CResourceException* e) {
            e->Delete();
            bMade = FALSE;
        }
        if (!bMade) {
            ::DeleteEnhMetaFile(CloseEnhanced());
            return FALSE;
        }
        SetAttribDC(m_attribute.GetSafeHdc());
        return TRUE;
    }

private:
    CDC m_attribute;
};

// A rectangle of screen pixels in hundredths of a millimetre, y downwards.
RECT PixelsToHimetric(const RECT& pixels)
{
    RECT rc = pixels;
    const MemoryDC screen(nullptr);
    const HDC hDC = screen.hdc;
    if (!hDC)
        return RECT{0, 0, 0, 0};
    ::SetMapMode(hDC, MM_HIMETRIC);
    // Anisotropic keeps the metric extents; the negated y extent makes y
    // grow downwards as in the diagram.
    ::SetMapMode(hDC, MM_ANISOTROPIC);
    SIZE viewport;
    ::GetViewportExtEx(hDC, &viewport);
    ::SetViewportExtEx(hDC, viewport.cx, -viewport.cy, nullptr);
    ::DPtoLP(hDC, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

} // namespace

// ---- Pages ----

int CDiagramViewport::GetPageCount()
{
    const int W = m_szPage.cx, H = m_szPage.cy;
    if (H <= 0)
        return 0;
    const SIZE S = GetModelSize();
    const long long columns = W > 0 ? CeilDiv(S.cx, W) : 0;
    const long long rows = CeilDiv(S.cy, H);
    return ClampToInt(columns * rows);
}

RECT CDiagramViewport::GetPageRect(int nPage)
{
    RECT rc = {0, 0, 0, 0};
    const int W = m_szPage.cx, H = m_szPage.cy;
    if (nPage < 1 || W <= 0 || H <= 0)
        return rc;
    const POINT M = GetModelOrigin();
    const SIZE S = GetModelSize();
    const long long columns = CeilDiv(S.cx, W);
    const long long column = columns > 0 ? (nPage - 1) % columns : 0;
    const long long row = columns > 0 ? (nPage - 1) / columns : 0;
    const int nDirection = GetYDirection();
    const long long top = M.y + (nDirection == -1 ? static_cast<long long>(S.cy) : 0);
    rc.left = ClampToInt(M.x + column * W);
    rc.right = ClampToInt(M.x + (column + 1) * W);
    rc.top = ClampToInt(top + nDirection * H * row);
    rc.bottom = ClampToInt(top + nDirection * H * (row + 1));
    return rc;
}

BOOL CDiagramViewport::IsPageEmpty(int nPage)
{
    if (!m_pModel)
        return TRUE;
    CRect page(GetPageRect(nPage));
    page.NormalizeRect();
    CComponentList found;
    return m_pModel->FindComponentsInRectEx(&found, page) == 0;
}

// ---- Printing ----

BOOL CDiagramViewport::PreparePrinting(CPrintInfo* pInfo)
{
    if (!pInfo)
        return TRUE;
    // The printer is settled before the pages are cut: a diagram stored
    // without a printer takes the current one here, and its paper gives the
    // page size. Cut first, such a diagram would have no pages at all.
    PRINTDLGA settings = {};
    if (m_pModel) {
        m_pModel->GetPrinterSettings(&settings);
        if (m_pUnitScale)
            m_pModel->SetPageUnits(m_pUnitScale->GetUnit());
        m_pModel->GetPageSetup().SelectIntoApp();
    }
    UpdatePageSize();
    int nLast = 0;
    for (int n = GetPageCount(); n >= 1; --n) {
        if (!IsPageEmpty(n)) {
            nLast = n;
            break;
        }
    }
    pInfo->SetMaxPage(static_cast<UINT>(std::min(nLast, kMaxPrintPage)));
    if (!m_pModel)
        return TRUE;
    // A printer chosen already (the one a command line names) stays. The
    // page setup hands out its own blocks, and the print information frees
    // what it holds: it gets copies.
    PRINTDLGA& pd = pInfo->m_pd;
    if (pd.hDC == nullptr) {
        if (pd.hDevMode)
            ::GlobalFree(pd.hDevMode);
        if (pd.hDevNames)
            ::GlobalFree(pd.hDevNames);
        pd.hDevMode = AfxCopyGlobal(settings.hDevMode);
        pd.hDevNames = AfxCopyGlobal(settings.hDevNames);
    }
    return TRUE;
}

void CDiagramViewport::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pInfo) {
        SetupDC(pDC, TRUE);
        return;
    }
    const POINT saved = GetOrigin();
    const RECT page = GetPageRect(static_cast<int>(std::min<UINT>(pInfo->m_nCurPage, INT_MAX)));
    RECT margins;
    GetPrintMargins(&margins);
    // Set directly: the view's own setter would scroll and clamp.
    CMappingViewportLayer::SetOrigin(page.left - margins.left, page.top - GetYDirection() * margins.top);
    SetupDC(pDC, FALSE);
    // The page starts at the paper's printable corner, not where the drawing
    // area lies inside the view's window.
    pDC->SetViewportOrg(0, 0);
    SetOrigin(saved.x, saved.y);
}

void CDiagramViewport::PrintPage(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pInfo)
        return;
    CRect page(GetPageRect(static_cast<int>(std::min<UINT>(pInfo->m_nCurPage, INT_MAX))));
    page.NormalizeRect();
    DrawArea(pDC, &page);
}

BOOL CDiagramViewport::LoadPrinterDefaults()
{
    if (!m_pModel)
        return FALSE;
    return m_pModel->GetPageSetup().LoadFromApp();
}

// ---- Export ----

BOOL CDiagramViewport::FitToDiagram()
{
    if (!m_pModel)
        return FALSE;
    const POINT M = GetModelOrigin();
    const SIZE S = GetModelSize();
    const int top = GetYDirection() == -1 ? M.y + S.cy : M.y;
    // Stored as it is: the view's setter would clamp it to the scroll range
    // of the visible area before the area has the diagram's size.
    CMappingViewportLayer::SetOrigin(M.x, top);
    SIZE pixels = S;
    ScaleLPtoDP(&pixels);
    m_rcBounds.right = m_rcBounds.left + std::abs(pixels.cx);
    m_rcBounds.bottom = m_rcBounds.top + std::abs(pixels.cy);
    return TRUE;
}

namespace {

// Rows of a band of an exported picture: a few megabytes at the widths of a
// large diagram, drawn into one DIB section used again for every band.
const LONG kExportBandRows = 256;
// What components draw beyond their grown bounds at a size in pixels of its
// own (port markers), in pixels.
const int kExportBandMargin = 8;
// The reach of a component that meets every band.
const RECT kEverywhere = {LONG_MIN, LONG_MIN, LONG_MAX, LONG_MAX};

// A DC of the screen, or null when there is none to be had.
std::unique_ptr<CClientDC> NewScreenDC()
{
    try {
        return std::unique_ptr<CClientDC>(new CClientDC(nullptr));
    } catch (CResourceException* e) {
        e->Delete();
        return nullptr;
    }
}

bool KeepsTrueColour(CDC* pDC)
{
    HDC hDC = pDC->GetSafeHdc();
    return ::GetDeviceCaps(hDC, BITSPIXEL) * ::GetDeviceCaps(hDC, PLANES) >= 24;
}

// Puts back the DC's printing flag, the drawing area and the origin that an
// export changed for its drawing, also when the drawing throws.
class CExportScope {
public:
    CExportScope(CDC* pDC, CMappingViewportLayer* pViewport, RECT* pArea)
        : m_pDC(pDC), m_bPrinting(pDC->m_bPrinting), m_pViewport(pViewport), m_origin(pViewport->GetOrigin()),
          m_pArea(pArea), m_area(*pArea)
    {
        m_pDC->m_bPrinting = TRUE;
    }
    ~CExportScope()
    {
        m_pDC->m_bPrinting = m_bPrinting;
        *m_pArea = m_area;
        m_pViewport->SetOrigin(m_origin.x, m_origin.y);
    }
    CExportScope(const CExportScope&) = delete;
    CExportScope& operator=(const CExportScope&) = delete;

private:
    CDC* m_pDC;
    BOOL m_bPrinting;
    CMappingViewportLayer* m_pViewport;
    POINT m_origin;
    RECT* m_pArea;
    RECT m_area;
};

} // namespace

void CDiagramViewport::DrawForExport(CDC* pDC, int nWhat)
{
    CExportScope scope(pDC, this, &m_rcBounds);
    FitToDiagram();
    CComponentList none;
    CComponentList* pList = &none;
    if (nWhat == 1) {
        if (CComponentList* pSelection = m_pController ? m_pController->GetSelection() : nullptr)
            pList = pSelection;
    } else if (m_pModel) {
        pList = m_pModel->GetChildArray();
    }
    if (nWhat == 0) {
        const RECT visible = GetVisibleRect();
        DrawPage(pDC, &visible);
    }
    DrawComponents(pDC, pList);
}

BOOL CDiagramViewport::GetPictureArea(CDC* pRef, int nWhat, RECT* pArea, SIZE* pPixels)
{
    CRect R;
    if (nWhat == 0) {
        const POINT M = GetModelOrigin();
        const SIZE S = GetModelSize();
        R.SetRect(M.x, M.y, M.x + S.cx, M.y + S.cy);
        R.NormalizeRect();
    } else {
        // Grown by what each component draws beyond its bounds, but not by
        // the room of the screen's selection handles, which changes with the
        // zoom.
        CComponentList none;
        CComponentList* pList = m_pModel ? m_pModel->GetChildArray() : &none;
        if (nWhat == 1)
            pList = m_pController && m_pController->GetSelection() ? m_pController->GetSelection() : &none;
        R.SetRectEmpty();
        for (int i = 0; i < pList->GetSize(); ++i) {
            if (CComponent* pComponent = (*pList)[i]) {
                const CRect grown = GetGrownBounds(pComponent, pComponent->GetBoundsRect(), SIZE{0, 0});
                if (R.IsRectEmpty())
                    R = grown;
                else
                    R.UnionRect(&R, &grown);
            }
        }
    }

    // The size of R at 100 % on the reference device; the caller's DC is
    // left as it was given.
    const int nSavedRef = pRef->SaveDC();
    SetupDC(pRef, FALSE);
    POINT corners[2] = {{R.left, R.top}, {R.right, R.bottom}};
    pRef->LPtoDP(corners, 2);
    pRef->RestoreDC(nSavedRef);
    *pArea = R;
    pPixels->cx = std::abs(static_cast<int>(corners[1].x - corners[0].x));
    pPixels->cy = std::abs(static_cast<int>(corners[1].y - corners[0].y));
    return pPixels->cx > 0 && pPixels->cy > 0;
}

void CDiagramViewport::DrawPicture(CDC* pDC, const RECT& area, int nTop, const CBandReach* pReach)
{
    // The area's top-left corner lands on the picture's first pixel.
    const POINT saved = GetOrigin();
    CMappingViewportLayer::SetOrigin(area.left, GetYDirection() == -1 ? area.bottom : area.top);
    SetupDC(pDC, FALSE);
    pDC->SetViewportOrg(0, -nTop);
    {
        // The band canvas hands over its bands white.
        struct SOnWhite {
            BOOL& bOnWhite;
            ~SOnWhite() { bOnWhite = FALSE; }
        } onWhite{m_bOnWhite};
        m_bOnWhite = pReach != nullptr;
        DrawPage(pDC, &area);
    }
    if (m_pModel) {
        CComponentList* pAll = m_pModel->GetChildArray();
        if (!pReach) {
            DrawComponents(pDC, pAll);
        } else {
            // The clip box widened by what is drawn at a size in pixels of
            // its own (port markers), in logical units.
            CRect band;
            ::GetClipBox(pDC->GetSafeHdc(), &band);
            pDC->LPtoDP(static_cast<RECT*>(&band));
            band.NormalizeRect();
            band.InflateRect(kExportBandMargin, kExportBandMargin);
            pDC->DPtoLP(static_cast<RECT*>(&band));
            band.NormalizeRect();
            std::vector<int> met;
            pReach->Meeting(band, &met);
            CComponentList meeting;
            for (int i : met) {
                CComponent* pComponent = i < pAll->GetSize() ? (*pAll)[i] : nullptr;
                if (pComponent)
                    meeting.Add(pComponent);
            }
            DrawComponents(pDC, &meeting);
        }
    }
    SetOrigin(saved.x, saved.y);
}

BOOL CDiagramViewport::RenderToBitmap(CDib* pTarget, CDC* pReference, int nWhat, int cx, int cy)
{
    if (!pTarget)
        return FALSE;
    std::unique_ptr<CClientDC> pScreen = NewScreenDC();
    if (!pScreen)
        return FALSE;
    CDC* pRef = pReference ? pReference : pScreen.get();

    CRect R;
    SIZE pixels;
    if (!GetPictureArea(pRef, nWhat, &R, &pixels))
        return FALSE;
    const int cxBitmap = pixels.cx;
    const int cyBitmap = pixels.cy;

    CDC memDC;
    CBitmap bitmap;
    if (!memDC.CreateCompatibleDC(pRef) || !bitmap.CreateCompatibleBitmap(pRef, cxBitmap, cyBitmap))
        return FALSE;
    memDC.m_bPrinting = TRUE;
    CBitmap* pOld = memDC.SelectObject(&bitmap);
    // Outside the page nothing is drawn: white there, not whatever the new
    // bitmap held.
    ::PatBlt(memDC.GetSafeHdc(), 0, 0, cxBitmap, cyBitmap, WHITENESS);
    DrawPicture(&memDC, R, 0, nullptr);
    memDC.SelectObject(pOld);

    CDib picture;
    if (cx < 2 || cy < 2) {
        if (!picture.FromBitmap(&memDC, &bitmap))
            return FALSE;
    } else {
        CRasterImage image;
        if (image.CreateFromHBITMAP(static_cast<HBITMAP>(bitmap.m_hObject)) && image.GetWidth() > 0) {
            if (!image.Resample(cx, cy, 0) || !picture.FromRasterImage(&image))
                return FALSE;
        } else {
            CDC stretchDC;
            CBitmap stretched;
            if (!stretchDC.CreateCompatibleDC(pRef) || !stretched.CreateCompatibleBitmap(pRef, cx, cy))
                return FALSE;
            CBitmap* pOldSource = memDC.SelectObject(&bitmap);
            CBitmap* pOldTarget = stretchDC.SelectObject(&stretched);
            ::StretchBlt(stretchDC.GetSafeHdc(), 0, 0, cx, cy, memDC.GetSafeHdc(), 0, 0, cxBitmap, cyBitmap, SRCCOPY);
            stretchDC.SelectObject(pOldTarget);
            memDC.SelectObject(pOldSource);
            if (!picture.FromBitmap(&stretchDC, &stretched))
                return FALSE;
        }
    }
    return pTarget->TakeOver(picture);
}

BOOL CDiagramViewport::ExportPicture(LPCSTR path, int type, CDC* pReference, int nWhat, int cx, int cy, int dpiX,
                                     int dpiY, int grey, int jpegQuality, int jpegSmoothing)
{
    // The bands hold the true colours that the one picture's conversion
    // keeps only where the screen and the reference device keep them.
    std::unique_ptr<CClientDC> pScreen = NewScreenDC();
    if (!pScreen)
        return FALSE;
    CDC* pRef = pReference ? pReference : pScreen.get();
    CRect R;
    SIZE pixels;
    if (KeepsTrueColour(pScreen.get()) && KeepsTrueColour(pRef)) {
        if (!GetPictureArea(pRef, nWhat, &R, &pixels))
            return FALSE;
        CRasterBandCanvas canvas(pixels.cx, pixels.cy, kExportBandRows);
        canvas.SetResolution(dpiX, dpiY);
        if (canvas.IsValid()) {
            CWaitCursor wait;
            std::vector<RECT> reach;
            // A reach taller than a band's rows is looked at for every band.
            const LONG nTall = static_cast<LONG>(
                std::min<long long>(LONG_MAX, CeilDiv(static_cast<long long>(R.Height()) * kExportBandRows, pixels.cy)));
            if (m_pModel) {
                CComponentList* pAll = m_pModel->GetChildArray();
                reach.reserve(static_cast<size_t>(pAll->GetSize()));
                for (int i = 0; i < pAll->GetSize(); ++i) {
                    CComponent* pComponent = (*pAll)[i];
                    // A shadow may lie anywhere: its component meets every
                    // band. Asked once here, not for each band.
                    reach.push_back(!pComponent              ? RECT{0, 0, 0, 0}
                                    : pComponent->HasShadow() ? kEverywhere
                                                              : GetGrownBounds(pComponent, pComponent->GetBoundsRect(),
                                                                               SIZE{0, 0}));
                }
            }
            const CBandReach bands(std::move(reach), nTall);
            const auto draw = [&](CDC* pDC, const RECT& rcBand) {
                pDC->m_bPrinting = TRUE;
                DrawPicture(pDC, R, static_cast<int>(rcBand.top), &bands);
            };
            // At the picture's own size, in colour, the formats written a row
            // at a time never hold the picture whole.
            if ((cx < 2 || cy < 2) && !grey && CRasterBandCanvas::WritesInRows(type)) {
                const BOOL ok = canvas.Save(path, type, jpegQuality, jpegSmoothing, draw);
                if (!ok)
                    AfxMessageBox(kPictureWriteFailed, MB_OK | MB_ICONERROR);
                return ok;
            }
            return canvas.Export(path, type, cx, cy, grey, jpegQuality, jpegSmoothing, draw);
        }
    }
    CDib picture;
    if (!RenderToBitmap(&picture, pReference, nWhat, cx, cy))
        return FALSE;
    return picture.Export(path, type, dpiX, dpiY, grey, jpegQuality, jpegSmoothing);
}

BOOL CDiagramViewport::WriteMetafile(CFile* pFile, const char* pszDescription, int nWhat)
{
    if (!pFile)
        return FALSE;
    RECT frame = {0, 0, 0, 0};
    if (nWhat == 0) {
        const POINT M = GetModelOrigin();
        const SIZE S = GetModelSize();
        CRect bounds(M.x, M.y, M.x + S.cx, M.y + S.cy);
        bounds.NormalizeRect();
        frame = PixelsToHimetric(bounds);
    }
    HENHMETAFILE hEmf = nullptr;
    {
        CViewportMetaFileDC dc;
        if (!dc.Create(this, nWhat == 0 ? &frame : nullptr, pszDescription))
            return FALSE;
        DrawForExport(&dc, nWhat);
        hEmf = dc.CloseEnhanced();
    }
    if (!hEmf)
        return FALSE;
    std::unique_ptr<std::remove_pointer<HENHMETAFILE>::type, BOOL(WINAPI*)(HENHMETAFILE)> owned(hEmf,
                                                                                                &::DeleteEnhMetaFile);
    ENHMETAHEADER header = {};
    if (::GetEnhMetaFileHeader(hEmf, sizeof(header), &header) == 0 || header.nBytes == 0)
        return FALSE;
    std::vector<BYTE> bytes(header.nBytes);
    const UINT nCopied = ::GetEnhMetaFileBits(hEmf, header.nBytes, bytes.data());
    if (nCopied == 0)
        return FALSE;
    pFile->Write(bytes.data(), nCopied);
    return TRUE;
}

CMetaFileDC* CDiagramViewport::RenderToMetafile(CComponentList* pList, const char* pszDescription)
{
    CComponentList carried;
    CComponentSet listed;
    if (pList) {
        for (int i = 0; i < pList->GetSize(); ++i) {
            CComponent* pComponent = (*pList)[i];
            if (!pComponent)
                continue;
            if (listed.insert(pComponent).second)
                carried.Add(pComponent);
            // The components that belong with it (those it contains, a
            // symbol's attached ones) are copied with it.
            pComponent->CollectCarried(&carried, &listed);
            pComponent->Reserved3(&carried);
            pComponent->Reserved4(&carried);
        }
    }
    if (carried.GetSize() == 0)
        return nullptr;
    std::unique_ptr<CViewportMetaFileDC> pDC(new CViewportMetaFileDC);
    if (!pDC->Create(this, nullptr, pszDescription))
        return nullptr;
    DrawComponents(pDC.get(), &carried);
    return pDC.release();
}
