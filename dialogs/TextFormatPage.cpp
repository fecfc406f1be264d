/*
 * Shows and edits the text, its flags and alignment, and the font of a format record, with a live
 * sample of the font. LoadData fills the controls and notes the list positions it chose; the
 * handlers then mark what the user touches, and SaveData writes those marks with the values. In a
 * loaded record a zero flag stands for a mixed value, shown as no selection or an indeterminate
 * box. Picking a face rebuilds the style and size lists, so the wanted style and size are kept
 * outside them and looked up again.
 */
#include "dialogs/TextFormatPage.h"

#include <algorithm>

#include "framework/DataExchange.h"
#include "framework/MemoryDC.h"
#include "resources/res_dialogs_format.h"
#include "toolbars/NamedColors.h"

namespace {

// Point sizes offered for faces that are not raster fonts.
const int kStandardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48};
// The order is that of m_alignButtons: 0 to 2 are horizontal, 3 to 5 vertical.
const int kAlignIds[6] = {IDC_TXT_LEFT, IDC_TXT_HCENTER, IDC_TXT_RIGHT, IDC_TXT_TOP, IDC_TXT_VCENTER, IDC_TXT_BOTTOM};
// Bits for the styles found while enumerating a face. They are not the FONTSTYLE codes that the
// style list stores.
enum { StyleRegular = 1, StyleBold = 2, StyleItalic = 4, StyleBoldItalic = 8 };

struct CFaceEnum {
    CTextFormatPage* pPage;
    int nFilter;
};

// A filter of -1 takes every font; otherwise one shared type bit is enough, and a font type of 0
// is left out. Returning 1 keeps the enumeration going.
int CALLBACK EnumFaces(const LOGFONTA* pLogFont, const TEXTMETRICA*, DWORD nFontType, LPARAM lParam)
{
    CFaceEnum* pEnum = reinterpret_cast<CFaceEnum*>(lParam);
    if (pEnum->nFilter == -1 || (static_cast<int>(nFontType) & pEnum->nFilter))
        pEnum->pPage->m_faceList.AddFace(*pLogFont, static_cast<int>(nFontType));
    return 1;
}

struct CStyleEnum {
    CTextFormatPage* pPage;
    int nFilter;
    int nBits;
    bool bRaster;
    int nLogPixelsY;
};

// Called for each font of one face, adding to nBits. A bold italic TrueType font sets the bold and
// the italic bit, while a font of another kind sets exactly one of the four bits.
int CALLBACK EnumStyles(const LOGFONTA* pLogFont, const TEXTMETRICA* pMetric, DWORD nFontType, LPARAM lParam)
{
    CStyleEnum* pEnum = reinterpret_cast<CStyleEnum*>(lParam);
    if (pEnum->nFilter != -1 && !(static_cast<int>(nFontType) & pEnum->nFilter))
        return 1;
    if (nFontType & TRUETYPE_FONTTYPE) {
        // For TrueType fonts the system passes the longer structure, whose ntmFlags also tell bold
        // and italic.
        const NEWTEXTMETRICA* pNew = reinterpret_cast<const NEWTEXTMETRICA*>(pMetric);
        const bool bItalic = (pNew->ntmFlags & NTM_ITALIC) != 0 || pMetric->tmItalic;
        const bool bBold = (pNew->ntmFlags & NTM_BOLD) != 0 || pMetric->tmWeight >= FW_BOLD;
        if (!bItalic && !bBold)
            pEnum->nBits |= StyleRegular;
        if (bItalic)
            pEnum->nBits |= StyleItalic;
        if (bBold)
            pEnum->nBits |= StyleBold;
    } else {
        if (nFontType & RASTER_FONTTYPE) {
            pEnum->bRaster = true;
            // Height without internal leading is what a point size measures. A 16 pixel cell with
            // 3 pixels of leading gives 13, and at 96 dpi 13 * 72 / 96 = 9.75 is rounded to 10
            // points.
            const int nHeight = pMetric->tmHeight - pMetric->tmInternalLeading;
            pEnum->pPage->m_sizeList.InsertSize(MulDiv(nHeight, 72, pEnum->nLogPixelsY), nHeight);
        }
        if (pLogFont->lfWeight >= FW_BOLD && pLogFont->lfItalic)
            pEnum->nBits |= StyleBoldItalic;
        else if (pLogFont->lfWeight >= FW_BOLD)
            pEnum->nBits |= StyleBold;
        else if (pLogFont->lfItalic)
            pEnum->nBits |= StyleItalic;
        else
            pEnum->nBits |= StyleRegular;
    }
    return 1;
}

int ScreenLogPixelsY()
{
    const ScreenDC screen;
    const int n = ::GetDeviceCaps(screen.hdc, LOGPIXELSY);
    // The fallback keeps a zero from being used as a divisor in the point size conversions.
    return n > 0 ? n : 96;
}

// The first entry that begins with the text, letter case ignored.
int FindPrefix(CListBox& list, const CString& text)
{
    // Comparing zero characters would match the first entry.
    if (text.IsEmpty())
        return -1;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString entry;
        list.GetText(i, entry);
        if (entry.GetLength() >= text.GetLength() && ::_strnicmp(entry, text, text.GetLength()) == 0)
            return i;
    }
    return -1;
}

} // namespace

// ---- face list ----------------------------------------------------------------------

CFontFaceListBox::CFontFaceListBox() { BuildMarker(); }

void CFontFaceListBox::BuildMarker()
{
    // The TrueType marker: two overlapping T's on white; white is what the
    // mask leaves out.
    MemoryBitmap marker(20, 12);
    // Without the bitmap m_marker stays empty, and DrawFace then leaves the marker out.
    if (!marker)
        return;
    const HDC hMem = marker.GetDC();
    RECT all = {0, 0, 20, 12};
    ::FillRect(hMem, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    // A letter is 8 pixels wide and 9 high, with a 2 pixel bar and a 2 pixel stem under its
    // middle.
    auto drawT = [&](int x, int y, COLORREF color) {
        CBrush brush;
        brush.CreateSolidBrush(color);
        RECT bar = {x, y, x + 8, y + 2};
        RECT stem = {x + 3, y, x + 5, y + 9};
        ::FillRect(hMem, &bar, brush);
        ::FillRect(hMem, &stem, brush);
    };
    // Grey goes first, so that the black letter covers it where they overlap.
    drawT(2, 0, RGB(128, 128, 128));
    drawT(7, 3, RGB(0, 0, 0));
    CBitmap maskBitmap;
    maskBitmap.CreateBitmap(20, 12, 1, 1, nullptr);
    {
        // Copying colour to monochrome turns pixels of the background colour into ones and all
        // others into zeros, so the mask has ones around the letters. The block ends the DC before
        // the mask bitmap is handed on.
        MemoryDC mask(hMem);
        mask.Select(maskBitmap);
        ::SetBkColor(hMem, ::GetPixel(hMem, 0, 0));
        ::BitBlt(mask.hdc, 0, 0, 20, 12, hMem, 0, 0, SRCCOPY);
    }
    m_marker.Attach(marker.DetachBitmap());
    m_markerMask.Attach(maskBitmap.Detach());
}

// Returns -1 for a face already listed as well as for a failed insertion. The system can report
// one face several times, once for each character set, so repeats are normal here.
int CFontFaceListBox::AddFace(const LOGFONTA& logFont, int nFontType)
{
    // A face counts as listed when an entry begins with its name, whatever
    // the case.
    if (FindPrefix(*this, logFont.lfFaceName) >= 0)
        return -1;
    const int nIndex = AddString(logFont.lfFaceName);
    if (nIndex < 0)
        return -1;
    // The data is allocated on its own, so the address stored in the item survives growth of
    // m_faces.
    m_faces.push_back(std::make_unique<CFaceData>(CFaceData{nFontType, logFont}));
    SetItemDataPtr(nIndex, m_faces.back().get());
    return nIndex;
}

void CFontFaceListBox::RemoveAllFaces()
{
    // The items go first, so that none is left pointing at freed data.
    ResetContent();
    m_faces.clear();
}

// A position of -1 gives null, so callers can pass GetCurSel() directly.
const CFontFaceListBox::CFaceData* CFontFaceListBox::GetFaceData(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return reinterpret_cast<const CFaceData*>(GetItemData(nIndex));
}

int CFontFaceListBox::FindFace(LPCSTR pszFace) const
{
    if (!pszFace || !*pszFace)
        return -1;
    // The exact search comes first: with Arial Black listed above Arial, a prefix search for Arial
    // would stop at the wrong one.
    const int nExact = FindStringExact(-1, pszFace);
    return nExact >= 0 ? nExact : FindPrefix(const_cast<CFontFaceListBox&>(*this), pszFace);
}

// Takes the owner-draw messages that the parent passes back to the list; TRUE says that they are
// dealt with.
BOOL CFontFaceListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DRAWITEM) {
        DrawFace(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        *pResult = TRUE;
        return TRUE;
    }
    if (message == WM_MEASUREITEM) {
        MEASUREITEMSTRUCT* pMeasure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        TEXTMETRICA tm = {};
        {
            ClientAreaDC dc(m_hWnd);
            // The metrics are those of the font selected into the DC, so the list's own font has
            // to be selected first.
            const SelectedObject font(dc.hdc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
            ::GetTextMetricsA(dc.hdc, &tm);
        }
        // A row is at least as high as the 12 pixel marker.
        pMeasure->itemHeight = static_cast<UINT>(std::max<LONG>(tm.tmHeight, 12));
        pMeasure->itemWidth = 500;
        *pResult = TRUE;
        return TRUE;
    }
    return CFlatListBox::OnChildNotify(message, wParam, lParam, pResult);
}

void CFontFaceListBox::DrawFace(const DRAWITEMSTRUCT& dis)
{
    // An item number of -1 comes when the list is empty and there is no row to draw.
    if (static_cast<int>(dis.itemID) < 0)
        return;
    HDC hdc = dis.hDC;
    const bool bSelected = (dis.itemState & ODS_SELECTED) != 0;
    ::FillRect(hdc, &dis.rcItem, ::GetSysColorBrush(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    ::SetTextColor(hdc, ::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ::SetBkMode(hdc, TRANSPARENT);
    // One horizontal dialog unit in pixels. With a base width of 8 it is 2, so the marker starts
    // at 2 and the text at 2 * 2 + 20 = 24.
    const int nUnit = LOWORD(::GetDialogBaseUnits()) / 4;
    CString text;
    GetText(static_cast<int>(dis.itemID), text);
    RECT rcText = dis.rcItem;
    rcText.left += 2 * nUnit + 20;
    ::DrawTextA(hdc, text, -1, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    const CFaceData* pData = reinterpret_cast<const CFaceData*>(dis.itemData);
    if (pData && (pData->nFontType & TRUETYPE_FONTTYPE) && m_marker.m_hObject) {
        // Centres the marker: in a row of 16 pixels it starts 2 pixels down.
        const int y = dis.rcItem.top + (dis.rcItem.bottom - dis.rcItem.top - 12) / 2;
        MemoryDC mem(hdc);
        const HDC hMem = mem.hdc;
        // The marker goes on in two passes, first an AND with the mask and then an OR with the
        // letters on black.
        mem.Select(m_markerMask);
        ::BitBlt(hdc, dis.rcItem.left + nUnit, y, 20, 12, hMem, 0, 0, SRCAND);
        mem.Select(m_marker);
        // The black background is made in a scratch copy, so m_marker keeps its white one for the
        // next row.
        MemoryBitmap inverse(20, 12, hdc);
        const HDC hInverse = inverse.GetDC();
        ::BitBlt(hInverse, 0, 0, 20, 12, hMem, 0, 0, SRCCOPY);
        mem.Select(m_markerMask);
        // The white background becomes black, so that OR leaves it out.
        ::BitBlt(hInverse, 0, 0, 20, 12, hMem, 0, 0, 0x00220326 /* DSna */);
        ::BitBlt(hdc, dis.rcItem.left + nUnit, y, 20, 12, hInverse, 0, 0, SRCPAINT);
    }
    if (dis.itemState & ODS_FOCUS)
        ::DrawFocusRect(hdc, &dis.rcItem);
}

// Keeps the list in ascending points and the font height as item data. A height of 0 is worked out
// from the points, negative to mean character height: 12 points at 96 dpi give -16. Returns -1 for
// a height already met or a failed insertion.
int CFontSizeListBox::InsertSize(int nPoints, int nHeight)
{
    if (nHeight == 0)
        nHeight = -MulDiv(nPoints, ScreenLogPixelsY(), 72);
    int nAt = GetCount();
    for (int i = 0; i < GetCount(); ++i) {
        // Heights are compared, not points: at 96 dpi raster heights of 10 and 11 pixels both
        // round to 8 points, and both are listed.
        if (static_cast<int>(GetItemData(i)) == nHeight)
            return -1;
        CString entry;
        GetText(i, entry);
        // The first larger size marks the place; if there is none, the new size goes to the end.
        if (::atoi(entry) > nPoints) {
            nAt = i;
            break;
        }
    }
    CString text;
    text.Format("%d", nPoints);
    const int nIndex = InsertString(nAt, text);
    if (nIndex >= 0)
        SetItemData(nIndex, static_cast<DWORD_PTR>(nHeight));
    return nIndex;
}

// ---- the page -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTextFormatPage, CFormatPage)
ON_LBN_SELCHANGE(IDC_TXT_FACE, &CTextFormatPage::OnFace)
ON_LBN_SELCHANGE(IDC_TXT_STYLE, &CTextFormatPage::OnStyle)
ON_LBN_SELCHANGE(IDC_TXT_SIZE, &CTextFormatPage::OnSize)
ON_BN_CLICKED(IDC_TXT_UNDERLINE, &CTextFormatPage::OnUnderline)
ON_BN_CLICKED(IDC_TXT_STRIKEOUT, &CTextFormatPage::OnStrikeOut)
ON_BN_CLICKED(IDC_TXT_COLOR, &CTextFormatPage::OnColor)
ON_EN_CHANGE(IDC_TXT_TEXT, &CTextFormatPage::OnTextChange)
ON_BN_CLICKED(IDC_TXT_AUTOSIZE, &CTextFormatPage::OnAutoSize)
ON_BN_CLICKED(IDC_TXT_WORDBREAK, &CTextFormatPage::OnWordBreak)
ON_BN_CLICKED(IDC_TXT_MULTILINE, &CTextFormatPage::OnMultiline)
ON_CONTROL_RANGE(BN_CLICKED, IDC_TXT_LEFT, IDC_TXT_RIGHT, &CTextFormatPage::OnHorz)
ON_CONTROL_RANGE(BN_CLICKED, IDC_TXT_TOP, IDC_TXT_BOTTOM, &CTextFormatPage::OnVert)
ON_WM_PAINT()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CTextFormatPage::CTextFormatPage(int nFontFilter, CTextFormatRecord*)
    : CFormatPage(IDD_FORMAT_TEXT), m_nFontFilter(nFontFilter)
{
    m_strSize.LoadString(IDS_FMT_DEFAULT_SIZE);
}

void CTextFormatPage::DoDataExchange(CDataExchange* pDX)
{
    CFormatPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TXT_STYLE, m_styleList);
    DDX_Control(pDX, IDC_TXT_FACE, m_faceList);
    DDX_Control(pDX, IDC_TXT_SIZE, m_sizeList);
    DDX_Control(pDX, IDC_TXT_COLOR, m_colorButton);
    DDX_Control(pDX, IDC_TXT_UNDERLINE, m_underlineBox);
    DDX_Control(pDX, IDC_TXT_STRIKEOUT, m_strikeOutBox);
    DDX_Control(pDX, IDC_TXT_WORDBREAK, m_wordBreakBox);
    DDX_Control(pDX, IDC_TXT_MULTILINE, m_multilineBox);
    DDX_Control(pDX, IDC_TXT_AUTOSIZE, m_autoSizeBox);
    DDX_Text(pDX, IDC_TXT_TEXT, m_strText);
    DDX_Check(pDX, IDC_TXT_AUTOSIZE, m_nAutoSize);
    DDX_Check(pDX, IDC_TXT_MULTILINE, m_nMultiline);
    DDX_Check(pDX, IDC_TXT_WORDBREAK, m_nWordBreak);
    for (int i = 0; i < 6; ++i)
        DDX_Check(pDX, kAlignIds[i], m_alignButtons[i]);
    // The colour is moved by hand in the direction of the exchange, so UpdateData(TRUE) also
    // refreshes m_crText.
    if (pDX->m_bSaveAndValidate)
        m_crText = m_colorButton.GetColor();
    else
        m_colorButton.SetColor(m_crText);
}

BOOL CTextFormatPage::OnInitDialog()
{
    m_bLoading = TRUE;
    CFormatPage::OnInitDialog();
    SetupColorButton(m_colorButton);
    // The faces must be listed before LoadData, which looks up the record's face among them.
    FillFaceList();
    m_bLoading = FALSE;
    if (m_pRecord) {
        LoadData();
    } else {
        m_styleList.SetCurSel(0);
        UpdateData(FALSE);
        UpdateSample();
    }
    // Comes after the loading, since it reads the state of the multiline box.
    UpdateWordBreak();
    return TRUE;
}

void CTextFormatPage::FillFaceList()
{
    m_faceList.RemoveAllFaces();
    {
        ClientAreaDC dc(m_hWnd);
        LOGFONTA all = {};
        // With this character set and no face name, the system reports the fonts of all character
        // sets.
        all.lfCharSet = DEFAULT_CHARSET;
        CFaceEnum context{this, m_nFontFilter};
        ::EnumFontFamiliesExA(dc.hdc, &all, reinterpret_cast<FONTENUMPROCA>(&EnumFaces),
                              reinterpret_cast<LPARAM>(&context), 0);
    }
    // When the filter lets no face through there is nothing to choose, so the font controls are
    // disabled and the style and size lists are left unfilled.
    if (m_faceList.GetCount() == 0) {
        const int ids[] = {IDC_TXT_FACE, IDC_TXT_SIZE, IDC_TXT_STYLE, IDC_TXT_STRIKEOUT, IDC_TXT_UNDERLINE};
        for (int nId : ids)
            GetDlgItem(nId)->EnableWindow(FALSE);
        return;
    }
    m_faceList.SetCurSel(0);
    FillStylesAndSizes();
}

// Rebuilds both lists for the selected face, then looks up the wanted style and size again.
// EnumStyles adds raster sizes during the enumeration, so the lists have to be emptied before it.
void CTextFormatPage::FillStylesAndSizes()
{
    m_sizeList.ResetContent();
    m_styleList.ResetContent();
    m_nStyleBits = 0;
    const CFontFaceListBox::CFaceData* pFace = m_faceList.GetFaceData(m_faceList.GetCurSel());
    CStyleEnum context{this, m_nFontFilter, 0, false, ScreenLogPixelsY()};
    if (pFace) {
        ClientAreaDC dc(m_hWnd);
        LOGFONTA face = {};
        face.lfCharSet = DEFAULT_CHARSET;
        ::lstrcpynA(face.lfFaceName, pFace->logFont.lfFaceName, LF_FACESIZE);
        ::EnumFontFamiliesExA(dc.hdc, &face, reinterpret_cast<FONTENUMPROCA>(&EnumStyles),
                              reinterpret_cast<LPARAM>(&context), 0);
    }
    m_nStyleBits = context.nBits;
    // A raster face offers just the sizes found for it. Without a selected face the standard sizes
    // are listed too.
    if (!(pFace && (pFace->nFontType & RASTER_FONTTYPE))) {
        for (int nPoints : kStandardSizes)
            m_sizeList.InsertSize(nPoints, 0);
    }
    // Windows can embolden or slant a font that lacks the style, so a regular font alone offers
    // all four styles. A face with just a bold font offers bold and bold italic.
    const bool bRegular = (m_nStyleBits & StyleRegular) != 0;
    const bool bBold = (m_nStyleBits & StyleBold) != 0;
    const bool bItalic = (m_nStyleBits & StyleItalic) != 0;
    // The code is stored with the item because the text comes from the resources and may be
    // translated.
    auto addStyle = [&](UINT nId, int nCode) {
        CString text;
        text.LoadString(nId);
        const int nIndex = m_styleList.AddString(text);
        m_styleList.SetItemData(nIndex, static_cast<DWORD_PTR>(nCode));
    };
    if (bRegular)
        addStyle(IDS_FMT_STYLE_REGULAR, FONTSTYLE_REGULAR);
    if (bBold || bRegular)
        addStyle(IDS_FMT_STYLE_BOLD, FONTSTYLE_BOLD);
    if (bItalic || bRegular)
        addStyle(IDS_FMT_STYLE_ITALIC, FONTSTYLE_ITALIC);
    if (bRegular || bBold || bItalic || (m_nStyleBits & StyleBoldItalic))
        addStyle(IDS_FMT_STYLE_BOLD_ITALIC, FONTSTYLE_BOLD_ITALIC);
    // When the face lacks the size the selection is cleared, but m_strSize keeps it for the next
    // face.
    m_sizeList.SetCurSel(FindPrefix(m_sizeList, m_strSize));
    // m_nWantedStyle is not changed when the face lacks that style, so a later face that has it
    // gets it back.
    if (!SelectStyle(m_nWantedStyle)) {
        m_styleList.SetCurSel(0);
        m_nCurrentStyle = FONTSTYLE_REGULAR;
    } else {
        m_nCurrentStyle = m_nWantedStyle;
    }
    UpdateSample();
}

// Searches by the stored code. If the code is absent the selection stays as it was, and the caller
// decides what to show.
BOOL CTextFormatPage::SelectStyle(int nCode)
{
    for (int i = 0; i < m_styleList.GetCount(); ++i) {
        if (static_cast<int>(m_styleList.GetItemData(i)) == nCode) {
            m_styleList.SetCurSel(i);
            return TRUE;
        }
    }
    return FALSE;
}

// Builds the sample font from the selected face and the current choices, then repaints the sample
// at once. With neither a listed face nor a face name in the record, the old sample stays.
void CTextFormatPage::UpdateSample()
{
    const CFontFaceListBox::CFaceData* pFace = m_faceList.GetFaceData(m_faceList.GetCurSel());
    LOGFONTA logFont = {};
    if (pFace) {
        logFont = pFace->logFont;
    } else if (m_pRecord && m_pRecord->nFaceFlag && !m_pRecord->strFace.IsEmpty()) {
        // A face the list does not hold (not installed here): the sample
        // shows what the system draws for it, and still follows the other
        // choices.
        logFont.lfCharSet = DEFAULT_CHARSET;
        ::lstrcpynA(logFont.lfFaceName, m_pRecord->strFace, LF_FACESIZE);
    } else {
        return;
    }
    int nSize = m_sizeList.GetCurSel();
    // With no size selected the sample uses the first one in the list; an empty list falls back to
    // a fixed height.
    if (nSize < 0)
        nSize = 0;
    logFont.lfHeight = m_sizeList.GetCount() > 0 ? static_cast<LONG>(m_sizeList.GetItemData(nSize)) : -13;
    // A width of 0 lets the system pick the one that fits the height.
    logFont.lfWidth = 0;
    logFont.lfWeight = m_nCurrentStyle & FONTSTYLE_BOLD ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = (m_nCurrentStyle & FONTSTYLE_ITALIC) ? 1 : 0;
    logFont.lfUnderline = m_nUnderline == BST_CHECKED ? 1 : 0;
    logFont.lfStrikeOut = m_nStrikeOut == BST_CHECKED ? 1 : 0;
    // The member holds one font, so the old one is freed before the new one is made.
    m_sampleFont.DeleteObject();
    m_sampleFont.CreateFontIndirect(&logFont);
    if (CWnd* pSample = GetDlgItem(IDC_TXT_SAMPLE)) {
        RECT rect;
        // The page draws the sample itself, so the control's screen rectangle is converted to the
        // page's coordinates and that area is invalidated.
        pSample->GetWindowRect(&rect);
        ScreenToClient(&rect);
        InvalidateRect(&rect, TRUE);
        UpdateWindow();
    }
}

void CTextFormatPage::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    CWnd* pSample = GetDlgItem(IDC_TXT_SAMPLE);
    if (m_sampleFont.m_hObject && pSample && m_pRecord && m_pRecord->bHasFont) {
        RECT rect;
        pSample->GetWindowRect(&rect);
        ScreenToClient(&rect);
        ::FillRect(hdc, &rect, ::GetSysColorBrush(COLOR_WINDOW));
        CString text;
        text.LoadString(IDS_FMT_SAMPLE_TEXT);
        // Restoring the DC undoes the clipping and colours and also deselects m_sampleFont, which
        // UpdateSample may delete later.
        const int nSaved = ::SaveDC(hdc);
        ::IntersectClipRect(hdc, rect.left, rect.top, rect.right, rect.bottom);
        ::SelectObject(hdc, m_sampleFont.m_hObject);
        ::SetTextColor(hdc, m_crText == static_cast<COLORREF>(-1) ? 0 : m_crText);
        ::SetBkMode(hdc, TRANSPARENT);
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(hdc, &tm);
        SIZE size = {};
        ::GetTextExtentPoint32A(hdc, text, text.GetLength(), &size);
        // Text that fits is centred; wider text starts at the left edge, so that its beginning can
        // be seen.
        const int x = size.cx < rect.right - rect.left ? (rect.left + rect.right - size.cx) / 2 : rect.left;
        // The letters' height above the baseline sits in the middle, whatever
        // leading and descent the face has (some have more than their
        // letters' height, and their letters stood above the sample's box).
        const int nLetters = std::max<int>(tm.tmAscent - tm.tmInternalLeading, 1);
        // This is the baseline. An ascent of 20 with 4 of leading gives 16 for the letters; in a
        // box from 0 to 60 the baseline is 30 + 8 = 38, and the letters span 22 to 38.
        const int y = (rect.top + rect.bottom) / 2 + nLetters / 2;
        ::SetTextAlign(hdc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
        ::TextOutA(hdc, x, y, text, text.GetLength());
        ::RestoreDC(hdc, nSaved);
    }
    ::EndPaint(m_hWnd, &ps);
}

// An indeterminate multiline box counts as not checked, so word break is disabled then too.
void CTextFormatPage::UpdateWordBreak() { m_wordBreakBox.EnableWindow(m_multilineBox.GetCheck() == BST_CHECKED); }

// Lays out the sections that the record has and fills them. The order matters: the data exchange
// sets the plain values first, and mixed values are put over them afterwards.
void CTextFormatPage::LoadData()
{
    CTextFormatRecord* pRecord = m_pRecord;
    // Stays set for the whole load, because filling controls can send the same notifications as
    // the user's own changes.
    m_bLoading = TRUE;
    const int textSection[] = {IDC_TXT_TEXT_LABEL, IDC_TXT_TEXT, IDC_TXT_TEXT_SEPARATOR};
    int dy = 0;
    if (pRecord->bHasText) {
        m_strText = pRecord->strText;
        PlaceControls(textSection, 3, TRUE, 0);
    } else {
        // Without a text section its separator's bottom edge is passed on as the offset for the
        // controls below.
        dy = ControlBottom(IDC_TXT_TEXT_SEPARATOR);
    }
    const int rest[] = {IDC_TXT_FLAGS_GROUP, IDC_TXT_AUTOSIZE, IDC_TXT_MULTILINE, IDC_TXT_WORDBREAK,
                        IDC_TXT_HORZ_GROUP, IDC_TXT_LEFT, IDC_TXT_HCENTER, IDC_TXT_RIGHT, IDC_TXT_VERT_GROUP,
                        IDC_TXT_TOP, IDC_TXT_VCENTER, IDC_TXT_BOTTOM, IDC_TXT_ALIGN_SEPARATOR,
                        IDC_TXT_FONT_LABEL, IDC_TXT_FACE, IDC_TXT_STYLE, IDC_TXT_SIZE, IDC_TXT_UNDERLINE,
                        IDC_TXT_STRIKEOUT, IDC_TXT_COLOR_LABEL, IDC_TXT_COLOR, IDC_TXT_SAMPLE_LABEL,
                        IDC_TXT_SAMPLE_SEPARATOR, IDC_TXT_SAMPLE};
    // Everything below the text is placed first with FALSE; the sections the record has follow
    // with TRUE.
    PlaceControls(rest, static_cast<int>(sizeof rest / sizeof rest[0]), FALSE, dy);
    PlaceControls(rest, 1, TRUE, 0);
    const int flagBoxes[3] = {IDC_TXT_AUTOSIZE, IDC_TXT_MULTILINE, IDC_TXT_WORDBREAK};
    const int hasFlags[3] = {pRecord->bHasAutoSize, pRecord->bHasMultiline, pRecord->bHasWordBreak};
    for (int i = 0; i < 3; ++i)
        GetDlgItem(flagBoxes[i])->ShowWindow(hasFlags[i] ? SW_SHOW : SW_HIDE);
    m_nAutoSize = pRecord->nAutoSize ? 1 : 0;
    m_nMultiline = pRecord->nMultiline ? 1 : 0;
    m_nWordBreak = pRecord->nWordBreak ? 1 : 0;
    if (pRecord->bHasHorzAlign) {
        const int horz[] = {IDC_TXT_HORZ_GROUP, IDC_TXT_LEFT, IDC_TXT_HCENTER, IDC_TXT_RIGHT};
        PlaceControls(horz, 4, TRUE, 0);
        // A mixed alignment leaves all three buttons unchecked.
        for (int i = 0; i < 3; ++i)
            m_alignButtons[i] = pRecord->nHorzAlignFlag && pRecord->nHorzAlign == i ? 1 : 0;
    }
    if (pRecord->bHasVertAlign) {
        const int vert[] = {IDC_TXT_VERT_GROUP, IDC_TXT_TOP, IDC_TXT_VCENTER, IDC_TXT_BOTTOM};
        PlaceControls(vert, 4, TRUE, 0);
        // Vertical alignment is stored as 0, 4 or 8 for top, middle and bottom, the values
        // SaveData writes.
        for (int i = 0; i < 3; ++i)
            m_alignButtons[3 + i] = pRecord->nVertAlignFlag && pRecord->nVertAlign == i * 4 ? 1 : 0;
    }
    const int separator[] = {IDC_TXT_ALIGN_SEPARATOR};
    PlaceControls(separator, 1, TRUE, 0);
    // Mixed flags show as indeterminate boxes.
    UpdateData(FALSE);
    const int flagValues[3] = {pRecord->nAutoSizeFlag, pRecord->nMultilineFlag, pRecord->nWordBreakFlag};
    CFlatButton* pBoxes[3] = {&m_autoSizeBox, &m_multilineBox, &m_wordBreakBox};
    // Has to follow UpdateData(FALSE), which would put a plain 0 or 1 back into the box.
    for (int i = 0; i < 3; ++i) {
        if (hasFlags[i] && !flagValues[i]) {
            pBoxes[i]->SetButtonStyle(BS_AUTO3STATE);
            pBoxes[i]->SetCheck(BST_INDETERMINATE);
        }
    }
    if (pRecord->bHasFont) {
        const int font[] = {IDC_TXT_FONT_LABEL,  IDC_TXT_FACE,   IDC_TXT_STYLE,       IDC_TXT_SIZE,
                            IDC_TXT_UNDERLINE,   IDC_TXT_STRIKEOUT, IDC_TXT_COLOR_LABEL, IDC_TXT_COLOR,
                            IDC_TXT_SAMPLE_LABEL, IDC_TXT_SAMPLE_SEPARATOR};
        PlaceControls(font, static_cast<int>(sizeof font / sizeof font[0]), TRUE, 0);
        m_nStrikeOut = pRecord->nStrikeOut ? 1 : 0;
        m_nUnderline = pRecord->nUnderline ? 1 : 0;
        m_crText = pRecord->crColor;
        m_colorButton.SetColor(m_crText);
        // Size and style are set before the face is selected, because FillStylesAndSizes looks
        // both up in the new lists.
        m_strSize.Format("%i", pRecord->nSize);
        m_nCurrentStyle = m_nWantedStyle = pRecord->nStyle;
        // A mixed face, or one that is not listed, gives -1 and leaves the face list without a
        // selection.
        const int nFace = pRecord->nFaceFlag ? m_faceList.FindFace(pRecord->strFace) : -1;
        if (nFace >= 0) {
            m_faceList.SetCurSel(nFace);
            FillStylesAndSizes();
            m_nLoadedFaceIndex = nFace;
        } else {
            m_nLoadedFaceIndex = -1;
            m_faceList.SetCurSel(-1);
        }
        // FillStylesAndSizes may have fallen back to regular, so the record's style is put back.
        m_nCurrentStyle = pRecord->nStyle;
        m_nLoadedStyleIndex = -1;
        if (pRecord->nStyleFlag && SelectStyle(m_nCurrentStyle))
            m_nLoadedStyleIndex = m_styleList.GetCurSel();
        else
            m_styleList.SetCurSel(-1);
        m_nWantedStyle = m_nCurrentStyle;
        // The position chosen here is what OnSize compares with; -1 stands for a mixed or unlisted
        // size.
        m_nLoadedSizeIndex = pRecord->nSizeFlag ? FindPrefix(m_sizeList, m_strSize) : -1;
        m_sizeList.SetCurSel(m_nLoadedSizeIndex);
        struct SBox {
            CFlatButton* pBox;
            int nValue;
            int nFlag;
        } boxes[] = {{&m_underlineBox, m_nUnderline, pRecord->nUnderlineFlag},
                     {&m_strikeOutBox, m_nStrikeOut, pRecord->nStrikeOutFlag}};
        for (SBox& box : boxes) {
            if (box.nFlag) {
                box.pBox->SetCheck(box.nValue ? BST_CHECKED : BST_UNCHECKED);
            } else {
                // A mixed value needs the three-state style to be shown. The click handlers turn
                // the box back into a two-state one.
                box.pBox->SetButtonStyle(BS_AUTO3STATE);
                box.pBox->SetCheck(BST_INDETERMINATE);
            }
        }
        UpdateSample();
        const int sample[] = {IDC_TXT_SAMPLE};
        PlaceControls(sample, 1, FALSE, 0);
    }
    EnableWindow(pRecord->bEnabled);
    m_bLoading = FALSE;
}

void CTextFormatPage::MarkText(int nIndex) { MarkFlag(m_textChanged[nIndex]); }

void CTextFormatPage::MarkFont(int nIndex) { MarkFlag(m_fontChanged[nIndex]); }

void CTextFormatPage::OnFace()
{
    const int nIndex = m_faceList.GetCurSel();
    // Choosing the loaded face again does not mark a change, but it does not take back an earlier
    // mark either.
    if (nIndex != m_nLoadedFaceIndex)
        MarkFont(FaceChanged);
    FillStylesAndSizes();
}

void CTextFormatPage::OnStyle()
{
    const int nIndex = m_styleList.GetCurSel();
    // Current and wanted style are set together: this is the user's own choice, to be kept for
    // other faces.
    if (nIndex >= 0)
        m_nCurrentStyle = m_nWantedStyle = static_cast<int>(m_styleList.GetItemData(nIndex));
    if (nIndex != m_nLoadedStyleIndex)
        MarkFont(StyleChanged);
    UpdateSample();
}

void CTextFormatPage::OnSize()
{
    const int nIndex = m_sizeList.GetCurSel();
    if (nIndex >= 0) {
        // The text is kept as well, so that FillStylesAndSizes can find the size again after a
        // change of face.
        m_sizeList.GetText(nIndex, m_strSize);
        UpdateSample();
    }
    if (nIndex != m_nLoadedSizeIndex)
        MarkFont(SizeChanged);
}

// The first click on a mixed box settles it: it becomes a two-state box, and the indeterminate
// state cannot come back by clicking.
void CTextFormatPage::OnUnderline()
{
    if ((m_underlineBox.GetStyle() & BS_TYPEMASK) == BS_AUTO3STATE) {
        // Read before the style changes and set again after it, so that the two-state box starts
        // with a definite check.
        const int nCheck = m_underlineBox.GetCheck();
        m_underlineBox.SetButtonStyle(BS_AUTOCHECKBOX);
        m_underlineBox.SetCheck(nCheck == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED);
    }
    m_nUnderline = m_underlineBox.GetCheck() == BST_CHECKED ? 1 : 0;
    MarkFont(UnderlineChanged);
    UpdateSample();
}

void CTextFormatPage::OnStrikeOut()
{
    // A mixed box is settled in the same way as in OnUnderline.
    if ((m_strikeOutBox.GetStyle() & BS_TYPEMASK) == BS_AUTO3STATE) {
        const int nCheck = m_strikeOutBox.GetCheck();
        m_strikeOutBox.SetButtonStyle(BS_AUTOCHECKBOX);
        m_strikeOutBox.SetCheck(nCheck == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED);
    }
    m_nStrikeOut = m_strikeOutBox.GetCheck() == BST_CHECKED ? 1 : 0;
    MarkFont(StrikeOutChanged);
    UpdateSample();
}

void CTextFormatPage::OnColor()
{
    m_crText = m_colorButton.GetColor();
    UpdateSample();
    MarkFont(ColorChanged);
}

void CTextFormatPage::OnTextChange() { MarkText(TextChanged); }

void CTextFormatPage::OnAutoSize() { MarkText(AutoSizeChanged); }

void CTextFormatPage::OnWordBreak() { MarkText(WordBreakChanged); }

// Word break follows multiline: checking multiline checks it, and clearing multiline clears it.
// The user can then clear word break again while multiline stays checked.
void CTextFormatPage::OnMultiline()
{
    if ((m_multilineBox.GetStyle() & BS_TYPEMASK) == BS_AUTO3STATE) {
        const int nCheck = m_multilineBox.GetCheck();
        m_multilineBox.SetButtonStyle(BS_AUTOCHECKBOX);
        m_multilineBox.SetCheck(nCheck == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED);
    }
    MarkText(MultilineChanged);
    const int nMultiline = m_multilineBox.GetCheck() == BST_CHECKED ? 1 : 0;
    // An indeterminate box differs from both 0 and 1, so it is settled here too. SetCheck sends no
    // click, so OnWordBreak does not run and the change has to be marked here.
    if (m_wordBreakBox.GetCheck() != nMultiline) {
        if ((m_wordBreakBox.GetStyle() & BS_TYPEMASK) == BS_AUTO3STATE)
            m_wordBreakBox.SetButtonStyle(BS_AUTOCHECKBOX);
        m_wordBreakBox.SetCheck(nMultiline);
        MarkText(WordBreakChanged);
    }
    UpdateWordBreak();
}

void CTextFormatPage::OnHorz(UINT) { MarkText(HorzChanged); }

void CTextFormatPage::OnVert(UINT) { MarkText(VertChanged); }

// The flags change their meaning on the way out: loaded, they say that a value is the same
// throughout; saved, that the user changed it. All values are written either way, so a reader has
// to look at the flags.
void CTextFormatPage::SaveData(CTextFormatRecord* pRecord)
{
    pRecord->bEnabled = AnySet(m_textChanged) || AnySet(m_fontChanged);
    // With no change, or before the page has a window, the record gets just bEnabled and keeps the
    // rest.
    if (!pRecord->bEnabled || !m_hWnd)
        return;
    pRecord->nFaceFlag = m_fontChanged[FaceChanged];
    pRecord->nSizeFlag = m_fontChanged[SizeChanged];
    pRecord->nStyleFlag = m_fontChanged[StyleChanged];
    pRecord->nStrikeOutFlag = m_fontChanged[StrikeOutChanged];
    pRecord->nUnderlineFlag = m_fontChanged[UnderlineChanged];
    pRecord->nColorFlag = m_fontChanged[ColorChanged];
    m_faceList.GetText(m_faceList.GetCurSel(), pRecord->strFace);
    pRecord->nStyle = m_nCurrentStyle;
    pRecord->nSize = ::atoi(m_strSize);
    pRecord->nStrikeOut = m_nStrikeOut;
    pRecord->nUnderline = m_nUnderline;
    pRecord->crColor = m_crText;
    // Fetches the text, the boxes and the alignment buttons into the members, so it must come
    // before they are copied below.
    UpdateData(TRUE);
    pRecord->nTextFlag = m_textChanged[TextChanged];
    pRecord->nAutoSizeFlag = m_textChanged[AutoSizeChanged];
    pRecord->nMultilineFlag = m_textChanged[MultilineChanged];
    pRecord->nWordBreakFlag = m_textChanged[WordBreakChanged];
    pRecord->nHorzAlignFlag = m_textChanged[HorzChanged];
    pRecord->nVertAlignFlag = m_textChanged[VertChanged];
    pRecord->strText = m_strText;
    // A box still indeterminate is saved as 0; its flag tells whether that counts.
    pRecord->nAutoSize = m_nAutoSize == BST_CHECKED ? 1 : 0;
    pRecord->nMultiline = m_nMultiline == BST_CHECKED ? 1 : 0;
    pRecord->nWordBreak = m_nWordBreak == BST_CHECKED ? 1 : 0;
    // No checked button gives 0, the same as the left one.
    pRecord->nHorzAlign = m_alignButtons[1] ? 1 : m_alignButtons[2] ? 2 : 0;
    pRecord->nVertAlign = m_alignButtons[4] ? 4 : m_alignButtons[5] ? 8 : 0;
}
