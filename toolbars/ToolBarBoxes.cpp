/*
 * Fills, shows and commits the toolbar boxes for style, layer, font name, font size and zoom.
 * UpdateFromState shows the answers gathered in a FORMATSTATE; OnDropDown or Fill builds a list
 * from the active diagram, the installed fonts or the view's zoom levels; Commit packs the choice
 * into a zeroed record and sends it through SendFormatNotify. The size box looks up the font name
 * box in the main window to learn whose sizes to list. Entries of the font name list own heap
 * records through their item data, so those must be freed before the list is emptied.
 */
#include "toolbars/ToolBarBoxes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "document/DiagramModel.h"
#include "document/Layer.h"
#include "document/Style.h"
#include "framework/DC.h"
#include "framework/MemoryDC.h"
#include "framework/MessageBox.h"
#include "framework/Rect.h"
#include "framework/WinApp.h"
#include "resources/res_toolbars.h"
#include "toolbars/ToolBarMetrics.h"

CDiagramModel* GetActiveDiagramModel()
{
    IFormatTarget* pView = GetActiveDiagramView();
    return pView != nullptr ? pView->GetFormatDiagram() : nullptr;
}

namespace {

// Sets the box's text only when it differs, so that an idle update does not
// repaint a box that shows the right thing.
void SetBoxText(CComboBox& box, const CString& text)
{
    CString now;
    box.GetWindowText(now);
    if (now != text) {
        // Setting the text alone would leave the old list entry selected, and ChosenText prefers a
        // selected entry to the text.
        box.SetCurSel(-1);
        box.SetWindowText(text);
    }
}

void ClearBox(CComboBox& box)
{
    // Selection and text are tested separately, since text can stand in the box with no entry
    // selected.
    if (box.GetCurSel() != -1)
        box.SetCurSel(-1);
    if (box.GetWindowTextLength() != 0)
        box.SetWindowText("");
}

// Selects the list's entry of a font size, or else shows the size as text.
void SelectSize(CComboBox& box, int nSize)
{
    CString text;
    text.Format("%d", nSize);
    // An exact search is needed: a prefix search for 1 would stop at 10 or 12.
    const int nExact = box.FindStringExact(-1, text);
    if (nExact >= 0)
        box.SetCurSel(nExact);
    else
        SetBoxText(box, text);
}

// The entry chosen in the list, or else the text typed in the edit field
// (which trails the list while a choice is being made).
CString ChosenText(const CToolBarFormatCombo& box)
{
    CString text;
    const int nSel = box.GetCurSel();
    if (nSel >= 0)
        box.GetLBText(nSel, text);
    else
        text = box.GetText();
    return text;
}

// The box emptied for a new list of the active diagram's entries; the
// diagram, or null when there is none.
CDiagramModel* EmptyForDiagramList(CComboBox& box)
{
    box.ResetContent();
    return GetActiveDiagramModel();
}

// What an update does with an answer before its value: with no answer the
// box is emptied and disabled, with a mixed one (the selection differs)
// emptied. TRUE when the value itself is to be shown.
BOOL ShowsValue(CToolBarFormatCombo& box, BOOL bAnswered, BOOL bMixed)
{
    if (!bAnswered) {
        ClearBox(box);
        box.EnableBox(FALSE);
        return FALSE;
    }
    box.EnableBox(TRUE);
    if (bMixed) {
        ClearBox(box);
        return FALSE;
    }
    return TRUE;
}

} // namespace

// ---- style -------------------------------------------------------------------

CString CToolBarStyleCombo::CompleteStyleName(LPCSTR pszRecordName)
{
    CString name = pszRecordName;
    // The record holds at most FORMAT_STYLE_NAME_SIZE - 1 characters, so a shorter name is known
    // to be whole. One that fills the field may have been cut: 126 characters are returned as they
    // are, 127 are looked up below.
    if (name.GetLength() < FORMAT_STYLE_NAME_SIZE - 1)
        return name;
    CDiagramModel* pModel = GetActiveDiagramModel();
    if (pModel == nullptr)
        return name;
    CStyleList* pStyles = pModel->GetStyles();
    for (int i = 0; i < pStyles->GetSize(); i++) {
        CString full = GetStyleName((*pStyles)[i]);
        // The first style that begins with the cut name wins; a style of exactly that length
        // matches too.
        if (full.GetLength() >= name.GetLength() && std::strncmp(full, name, name.GetLength()) == 0)
            return full;
    }
    return name;
}

void CToolBarStyleCombo::OnDropDown()
{
    // The list is rebuilt at each drop, so it follows a change of diagram or of its styles.
    CDiagramModel* pModel = EmptyForDiagramList(*this);
    if (pModel == nullptr)
        return;
    CStyleList* pStyles = pModel->GetStyles();
    for (int i = 0; i < pStyles->GetSize(); i++)
        AddString(GetStyleName((*pStyles)[i]));
}

BOOL CToolBarStyleCombo::UpdateFromState(const FORMATSTATE* pState)
{
    // FALSE from the base ends the update before this method touches the box.
    if (!CToolBarFormatCombo::UpdateFromState(pState))
        return FALSE;
    const FORMATSHAPE& shape = pState->shape.record;
    if (ShowsValue(*this, shape.bAnswered, shape.bStyleMixed)) {
        // The bounded copy ends in a null even if the record's field is filled to its last byte.
        char szName[FORMAT_STYLE_NAME_SIZE];
        ::lstrcpynA(szName, shape.szStyle, FORMAT_STYLE_NAME_SIZE);
        SetBoxText(*this, CompleteStyleName(szName));
    }
    return NoteShown();
}

void CToolBarStyleCombo::Commit(CWnd* pBar)
{
    const CString name = ChosenText(*this);
    if (name.IsEmpty())
        return;
    // A longer name travels as its first 127 characters, which the view
    // completes from the diagram's styles as this box does.
    NMFORMATSHAPE message = {};
    // The flag names the one field that carries a value; the rest of the record stays zero.
    message.record.dwFlags = FSF_STYLE;
    ::lstrcpynA(message.record.szStyle, name, FORMAT_STYLE_NAME_SIZE);
    SendFormatNotify(pBar, FCN_SETSHAPEFORMAT, &message.hdr);
}

// ---- layer -------------------------------------------------------------------

void CToolBarLayerCombo::OnDropDown()
{
    CDiagramModel* pModel = EmptyForDiagramList(*this);
    if (pModel == nullptr)
        return;
    CLayerList* pLayers = pModel->GetLayers();
    for (int i = 0; i < pLayers->GetSize(); i++) {
        CLayer* pLayer = (*pLayers)[i];
        // The index comes from AddString because a sorted list may place the entry elsewhere than
        // at i. The item data carries the layer number, which is what Commit sends. The cast
        // through UINT prevents sign extension on 64 bits: -1 is stored as 0xFFFFFFFF and becomes
        // -1 again in Commit.
        const int nIndex = AddString(pLayer->GetName());
        if (nIndex >= 0)
            SetItemData(nIndex, static_cast<DWORD_PTR>(static_cast<UINT>(pLayer->GetLayerNumber())));
    }
}

BOOL CToolBarLayerCombo::UpdateFromState(const FORMATSTATE* pState)
{
    if (!CToolBarFormatCombo::UpdateFromState(pState))
        return FALSE;
    const FORMATSHAPE& shape = pState->shape.record;
    if (ShowsValue(*this, shape.bAnswered, shape.bLayerMixed)) {
        // Stays empty when the diagram has no layer of that number, and the box is then shown
        // enabled but blank.
        CString name;
        if (CDiagramModel* pModel = GetActiveDiagramModel())
            if (CLayer* pLayer = pModel->FindLayer(shape.nLayer))
                name = pLayer->GetName();
        SetBoxText(*this, name);
    }
    return NoteShown();
}

void CToolBarLayerCombo::Commit(CWnd* pBar)
{
    // Only an entry picked from the list counts. A name merely shown by SetBoxText has no
    // selection, so committing it sends nothing.
    const int nSel = GetCurSel();
    if (nSel < 0)
        return;
    NMFORMATSHAPE message = {};
    message.record.dwFlags = FSF_LAYER;
    message.record.nLayer = static_cast<LONG>(GetItemData(nSel));
    SendFormatNotify(pBar, FCN_SETSHAPEFORMAT, &message.hdr);
}

// ---- font name -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CToolBarFontNameCombo, CToolBarFontCombo)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CToolBarFontNameCombo::CToolBarFontNameCombo() { m_glyphs.LoadBitmap(IDB_FONT_GLYPHS); }

CToolBarFontNameCombo::~CToolBarFontNameCombo() { FreeRecords(); }

// Null for an index out of range, for a failed read and for an entry without a record, so callers
// may pass the -1 of a failed search straight in.
const SToolBarFontRecord* CToolBarFontNameCombo::GetRecord(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    DWORD_PTR data = GetItemData(nIndex);
    return data == static_cast<DWORD_PTR>(CB_ERR) ? nullptr : reinterpret_cast<const SToolBarFontRecord*>(data);
}

// Compares whole texts with CString's own operator, whereas the combo's FindStringExact ignores
// case.
int CToolBarFontNameCombo::FindExact(LPCSTR pszText) const
{
    for (int i = 0, n = GetCount(); i < n; i++) {
        CString text;
        GetLBText(i, text);
        if (text == pszText)
            return i;
    }
    return -1;
}

// The records are reachable only through the list's item data, so this works only while the window
// exists; OnDestroy is therefore the place where they are normally freed, and the call in the
// destructor does nothing once the handle is gone.
void CToolBarFontNameCombo::FreeRecords()
{
    if (m_hWnd == nullptr)
        return;
    for (int i = 0, n = GetCount(); i < n; i++) {
        delete GetRecord(i);
        // Zeroed so that a second call finds null instead of a deleted record.
        SetItemData(i, 0);
    }
}

void CToolBarFontNameCombo::OnDestroy()
{
    // Must come before the default handling, while the list can still be read.
    FreeRecords();
    Default();
}

// Null when the application object offers no printer interface or that interface has no context to
// give. The callers here use the context without releasing it.
HDC CToolBarFontCombo::GetPrinterDC() const
{
    auto* pPrinter = dynamic_cast<IToolBarPrinter*>(AfxGetApp());
    return pPrinter != nullptr ? pPrinter->GetToolBarPrinterDC() : nullptr;
}

// Turns one enumerated font into a record, or drops it. Besides the cases explained below, names
// that begin with @, the vertical forms of East Asian fonts, are left out on systems with
// double-byte support.
void CToolBarFontNameCombo::AddFont(const LOGFONTA& lf, DWORD dwType, LPCSTR pszScript, BOOL bPrinter)
{
    // The flags combine as bits: 0x100 for a printer's font, 0x200 for TrueType, 0x400 for a
    // device font. A printer's TrueType font is thus 0x300. OnDropDown of the size box and
    // DrawItem test these bits.
    DWORD dwFlags = 0;
    if (bPrinter) {
        dwFlags = (dwType & TRUETYPE_FONTTYPE)  ? 0x300
                  : (dwType & DEVICE_FONTTYPE) ? 0x500
                                                : 0x100;
    } else {
        // Screen fonts only in the character sets that text here is
        // written in.
        if (lf.lfCharSet != ANSI_CHARSET && lf.lfCharSet != DEFAULT_CHARSET && lf.lfCharSet != SYMBOL_CHARSET)
            return;
        dwFlags = (dwType & TRUETYPE_FONTTYPE) ? 0x200 : 0;
    }
    // A screen font that is not TrueType would print as another one.
    if (dwFlags == 0 || lf.lfCharSet == MAC_CHARSET ||
        (::GetSystemMetrics(SM_DBCSENABLED) && lf.lfFaceName[0] == '@'))
        return;
    auto pRecord = std::make_unique<SToolBarFontRecord>();
    pRecord->strFace = lf.lfFaceName;
    pRecord->strScript = pszScript != nullptr ? pszScript : "";
    pRecord->nCharSet = lf.lfCharSet;
    pRecord->nPitchAndFamily = lf.lfPitchAndFamily;
    pRecord->dwFlags = dwFlags;
    // Collected first and listed later, because Fill must know how often a face occurs before it
    // can word the entries.
    m_collected.push_back(std::move(pRecord));
}

int CALLBACK CToolBarFontNameCombo::EnumFamilyProc(const LOGFONTA* plf, const TEXTMETRICA*, DWORD dwType,
                                                   LPARAM lParam)
{
    auto* pThis = reinterpret_cast<CToolBarFontNameCombo*>(lParam);
    // EnumFontFamiliesEx passes a larger structure that begins with the LOGFONT, and the script
    // name is in that larger part. Returning 1 keeps the enumeration going.
    const auto* pEx = reinterpret_cast<const ENUMLOGFONTEXA*>(plf);
    pThis->AddFont(*plf, dwType, reinterpret_cast<LPCSTR>(pEx->elfScript), FALSE);
    return 1;
}

int CALLBACK CToolBarFontNameCombo::EnumPrinterFamilyProc(const LOGFONTA* plf, const TEXTMETRICA*, DWORD dwType,
                                                          LPARAM lParam)
{
    auto* pThis = reinterpret_cast<CToolBarFontNameCombo*>(lParam);
    const auto* pEx = reinterpret_cast<const ENUMLOGFONTEXA*>(plf);
    pThis->AddFont(*plf, dwType, reinterpret_cast<LPCSTR>(pEx->elfScript), TRUE);
    return 1;
}

void CToolBarFontNameCombo::Fill()
{
    // Taken before ResetContent, which clears the edit field along with the list.
    const CString remembered = GetText();
    // Has to precede ResetContent, which would discard the only pointers to the records.
    FreeRecords();
    ResetContent();
    m_collected.clear();
    // The fonts the drawing will print with: the printer's when there is
    // one, else the screen's.
    LOGFONTA lf = {};
    // Together with the empty face name this asks for every family in every character set.
    lf.lfCharSet = DEFAULT_CHARSET;
    if (HDC hPrinter = GetPrinterDC()) {
        ::EnumFontFamiliesExA(hPrinter, &lf, reinterpret_cast<FONTENUMPROCA>(&EnumPrinterFamilyProc),
                              reinterpret_cast<LPARAM>(this), 0);
    } else {
        const ScreenDC screen;
        if (screen.hdc)
            ::EnumFontFamiliesExA(screen.hdc, &lf, reinterpret_cast<FONTENUMPROCA>(&EnumFamilyProc),
                                  reinterpret_cast<LPARAM>(this), 0);
    }
    // A face met in several scripts is listed once per script, named with it.
    std::map<CString, int> faces;
    for (const auto& pRecord : m_collected)
        faces[pRecord->strFace]++;
    std::map<CString, bool> added;
    for (auto& pRecord : m_collected) {
        // A face found once stays plain, such as "Arial"; found for two scripts it becomes "Arial
        // (Western)" and "Arial (Greek)".
        CString text = pRecord->strFace;
        if (faces[text] > 1 && !pRecord->strScript.IsEmpty())
            text += " (" + pRecord->strScript + ")";
        // A repeated text is skipped, and its record is freed when m_collected is cleared.
        if (added[text])
            continue;
        added[text] = true;
        // Ownership passes to the list only once the entry exists; if adding fails, the record
        // remains in m_collected and is freed with it.
        const int nIndex = AddString(text);
        if (nIndex >= 0)
            SetItemDataPtr(nIndex, pRecord.release());
    }
    m_collected.clear();
    // SelectString also accepts an entry that merely begins with the remembered text; the text
    // itself is put back only when there is none.
    if (!remembered.IsEmpty() && SelectString(-1, remembered) < 0)
        SetWindowText(remembered);
}

void CToolBarFontNameCombo::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    CRect rc;
    if (m_hWnd != nullptr)
        GetWindowRect(&rc);
    lpMIS->itemWidth = static_cast<UINT>(rc.Width());
    // At least 15 pixels, the height of the glyph that DrawItem copies.
    lpMIS->itemHeight = static_cast<UINT>(std::max(GetToolBarCharHeight(), 15));
}

void CToolBarFontNameCombo::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rc(lpDIS->rcItem);
    const int nItem = static_cast<int>(lpDIS->itemID);
    const BOOL bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
    // Filling sets the background colour: the list draws the next entry
    // with the same context, which must not inherit the highlight.
    const COLORREF crBack = pDC->GetBkColor();
    pDC->FillSolidRect(&rc, bSelected ? ::GetSysColor(COLOR_HIGHLIGHT) : crBack);
    pDC->SetBkColor(crBack);
    if (lpDIS->itemState & ODS_FOCUS)
        pDC->DrawFocusRect(&rc);
    // An item id of -1 means there is no entry to draw; the background and focus are done by now.
    if (nItem < 0)
        return;
    CString text;
    GetLBText(nItem, text);
    const SToolBarFontRecord* pRecord = GetRecord(nItem);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOld = pDC->SetTextColor(
        ::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : IsWindowEnabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    if (pRecord != nullptr && (pRecord->dwFlags & 0x600) != 0 && m_glyphs.m_hObject != nullptr) {
        // The glyph of a TrueType (two overlapping T's) or a device font.
        CDC glyphs;
        if (glyphs.CreateCompatibleDC(pDC)) {
            CBitmap* pOld = glyphs.SelectObject(const_cast<CBitmap*>(&m_glyphs));
            // The bitmap holds two cells 16 pixels wide: the device glyph at 0 and the TrueType
            // glyph at 16. SRCAND lets the row's background show through where the glyph is white.
            pDC->BitBlt(rc.left, rc.top, 16, 15, &glyphs, (pRecord->dwFlags & 0x200) ? 16 : 0, 0, SRCAND);
            // The shared bitmap must be released from this context, since a bitmap can be selected
            // into only one at a time.
            glyphs.SelectObject(pOld);
        }
    }
    CFont* pOld = pDC->SelectObject(GetFont());
    // The text starts at 22 in every row, past the 16 pixel glyph, so names line up with or
    // without one.
    CRect rcText(rc.left + 22, rc.top, rc.right, rc.bottom);
    pDC->DrawText(text, text.GetLength(), &rcText, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    if (pOld != nullptr)
        pDC->SelectObject(pOld);
    pDC->SetTextColor(crOld);
    pDC->SetBkMode(nOldMode);
}

int CToolBarFontNameCombo::CompareItem(LPCOMPAREITEMSTRUCT lpCIS)
{
    const auto* a = reinterpret_cast<const char*>(lpCIS->itemData1);
    const auto* b = reinterpret_cast<const char*>(lpCIS->itemData2);
    // With CBS_HASSTRINGS the list passes the strings' owners' data; compare
    // the texts themselves.
    CString ta, tb;
    // A negative id marks an item that is not in the list, so its text comes from the record
    // passed as data; null data gives an empty text.
    if (static_cast<int>(lpCIS->itemID1) >= 0)
        GetLBText(static_cast<int>(lpCIS->itemID1), ta);
    else if (a != nullptr)
        ta = reinterpret_cast<const SToolBarFontRecord*>(a)->strFace;
    if (static_cast<int>(lpCIS->itemID2) >= 0)
        GetLBText(static_cast<int>(lpCIS->itemID2), tb);
    else if (b != nullptr)
        tb = reinterpret_cast<const SToolBarFontRecord*>(b)->strFace;
    // CompareString returns 1, 2 or 3 for less, equal and greater; taking off 2 gives the -1, 0 or
    // 1 that the list expects.
    return ::CompareStringA(LOCALE_USER_DEFAULT, 0, ta, -1, tb, -1) - 2;
}

BOOL CToolBarFontNameCombo::UpdateFromState(const FORMATSTATE* pState)
{
    if (!CToolBarFormatCombo::UpdateFromState(pState))
        return FALSE;
    const CHARFORMATA& cf = pState->text.record.cf;
    char szFace[LF_FACESIZE];
    ::lstrcpynA(szFace, cf.szFaceName, LF_FACESIZE);
    // An empty face name counts as no answer, so the box is disabled rather than left blank and
    // usable.
    if (!ShowsValue(*this, pState->text.record.bAnswered && szFace[0] != '\0', pState->text.record.bFaceMixed))
        return NoteShown();
    int nFound = -1;
    // Records are searched by face first, because the entry's text may carry a script, as in
    // "Arial (Greek)", and would not equal the plain face. The first entry of the face is taken,
    // whatever its script.
    for (int i = 0, n = GetCount(); i < n && nFound < 0; i++) {
        const SToolBarFontRecord* pRecord = GetRecord(i);
        if (pRecord != nullptr && pRecord->strFace == szFace)
            nFound = i;
    }
    if (nFound < 0)
        nFound = FindExact(szFace);
    if (nFound >= 0) {
        if (GetCurSel() != nFound)
            SetCurSel(nFound);
    } else {
        SetBoxText(*this, szFace);
    }
    return NoteShown();
}

void CToolBarFontNameCombo::Commit(CWnd* pBar)
{
    CString text = GetText();
    // Completes a partly typed name: "Tim" becomes the first entry that begins with it. The text
    // is read again below for that reason.
    if (!text.IsEmpty() && SelectString(-1, text) < 0)
        SetWindowText(text);
    text = GetText();
    if (text.IsEmpty())
        return;
    NMFORMATTEXT message = {};
    CHARFORMATA& cf = message.record.cf;
    cf.cbSize = sizeof(CHARFORMATA);
    cf.dwMask = CFM_FACE | CFM_CHARSET;
    const int nExact = FindExact(text);
    // A name that is not listed yields a null record and is sent as typed with the default
    // character set. A listed one sends its face without the script suffix, and the script travels
    // as the character set.
    const SToolBarFontRecord* pRecord = GetRecord(nExact);
    if (pRecord != nullptr) {
        ::lstrcpynA(cf.szFaceName, pRecord->strFace, LF_FACESIZE);
        cf.bCharSet = pRecord->nCharSet;
        cf.bPitchAndFamily = pRecord->nPitchAndFamily;
    } else {
        ::lstrcpynA(cf.szFaceName, text, LF_FACESIZE);
        cf.bCharSet = DEFAULT_CHARSET;
        cf.bPitchAndFamily = 0;
    }
    SendFormatNotify(pBar, FCN_SETTEXTFORMAT, &message.hdr);
}

// ---- font size -----------------------------------------------------------------

int CToolBarFontSizeCombo::ParseSize() const
{
    // Returns -1 for empty text, -2 for text that is no number or is out of bounds, and otherwise
    // the number cut to a whole one: "10.5" gives 10, "12 pt" gives -2. Callers must still check
    // the range of the result.
    const CString text = ChosenText(*this);
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        p++;
    if (*p == '\0')
        return -1;
    char* pEnd = nullptr;
    const double value = std::strtod(p, &pEnd);
    if (pEnd == p)
        return -2;
    while (*pEnd == ' ' || *pEnd == '\t')
        pEnd++;
    if (*pEnd != '\0')
        return -2;
    // Checked before the cast, because "1e20" is a valid number that does not fit an int.
    if (value < -2.0 || value > 100000.0)
        return -2;
    return static_cast<int>(value);
}

void CToolBarFontSizeCombo::ShowSize(int nSize)
{
    // Remembered as the fallback for OnDropDown when the box holds no usable size.
    m_nLastSize = nSize;
    if (ParseSize() != nSize)
        SelectSize(*this, nSize);
}

int CALLBACK CToolBarFontSizeCombo::EnumSizeProc(const LOGFONTA*, const TEXTMETRICA* ptm, DWORD dwType, LPARAM lParam)
{
    auto* pThis = reinterpret_cast<CToolBarFontSizeCombo*>(lParam);
    // Fonts that scale have no sizes of their own, so a fixed list is offered and 0 ends the
    // enumeration. Raster fonts go on below, one call for each size.
    if ((dwType & TRUETYPE_FONTTYPE) || !(dwType & RASTER_FONTTYPE)) {
        pThis->ResetContent();
        static const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
        for (int nSize : kSizes) {
            CString text;
            text.Format("%d", nSize);
            pThis->AddString(text);
        }
        return 0;
    }
    // The character height without internal leading, converted from pixels to twips: 13 pixels at
    // 96 per inch give 195. The text below rounds that to points: (195 + 10) / 20 = 10.
    const int nTwips = ::MulDiv(ptm->tmHeight - ptm->tmInternalLeading, 1440, pThis->m_nLogPixelsY);
    CString text;
    text.Format("%d", (nTwips + 10) / 20);
    if (pThis->FindStringExact(-1, text) >= 0)
        return 1;
    // InsertString does not sort, so the place is found from the twips kept as item data; -1
    // appends after the last entry.
    int nInsert = -1;
    for (int i = 0, n = pThis->GetCount(); i < n; i++)
        if (static_cast<int>(pThis->GetItemData(i)) > nTwips) {
            nInsert = i;
            break;
        }
    const int nIndex = pThis->InsertString(nInsert, text);
    if (nIndex >= 0)
        pThis->SetItemData(nIndex, static_cast<DWORD_PTR>(nTwips));
    return 1;
}

void CToolBarFontSizeCombo::ListSizes(CDC* pDC, LPCSTR pszFace)
{
    ResetContent();
    if (pszFace == nullptr || *pszFace == '\0' || pDC == nullptr)
        return;
    // Keeps the divisor used in EnumSizeProc above zero.
    m_nLogPixelsY = std::max(1, pDC->GetDeviceCaps(LOGPIXELSY));
    ::EnumFontFamiliesA(pDC->m_hDC, pszFace, reinterpret_cast<FONTENUMPROCA>(&EnumSizeProc),
                        reinterpret_cast<LPARAM>(this));
}

namespace {
CToolBarFontNameCombo* FindFontNameBox()
{
    // The font name box of any toolbar of the main window.
    CWnd* pMain = AfxGetMainWnd();
    if (pMain == nullptr || pMain->m_hWnd == nullptr)
        return nullptr;
    struct SFind {
        HWND hFound = nullptr;
        static BOOL CALLBACK Proc(HWND hWnd, LPARAM lParam)
        {
            auto* pFind = reinterpret_cast<SFind*>(lParam);
            // Both id and class must match. The permanent lookup finds only windows that already
            // have an object and creates no temporary one.
            if (::GetDlgCtrlID(hWnd) == 32837 &&
                dynamic_cast<CToolBarFontNameCombo*>(CWnd::FromHandlePermanent(hWnd)) != nullptr) {
                pFind->hFound = hWnd;
                // Stops the enumeration at the first match.
                return FALSE;
            }
            return TRUE;
        }
    } find;
    ::EnumChildWindows(pMain->m_hWnd, &SFind::Proc, reinterpret_cast<LPARAM>(&find));
    return find.hFound != nullptr ? dynamic_cast<CToolBarFontNameCombo*>(CWnd::FromHandlePermanent(find.hFound))
                                  : nullptr;
}
} // namespace

void CToolBarFontSizeCombo::OnDropDown()
{
    CString face;
    BOOL bPrinterFont = FALSE;
    if (CToolBarFontNameCombo* pNames = FindFontNameBox()) {
        // Without a listed face the name stays empty, and ListSizes then only clears the list.
        const int nExact = pNames->FindExact(pNames->GetText());
        if (const SToolBarFontRecord* pRecord = pNames->GetRecord(nExact)) {
            face = pRecord->strFace;
            bPrinterFont = (pRecord->dwFlags & 0x100) != 0;
        }
    }
    // Read before ListSizes, which empties the edit field with the list. An unusable text falls
    // back to the size last shown.
    int nSize = ParseSize();
    if (nSize < 1 || nSize > 1638)
        nSize = m_nLastSize;
    // A printer's font has the printer's sizes.
    HDC hPrinter = bPrinterFont ? GetPrinterDC() : nullptr;
    // The screen serves when the font is not the printer's or when no printer context is to be
    // had.
    if (hPrinter != nullptr) {
        ListSizes(CDC::FromHandle(hPrinter), face);
    } else {
        const ScreenDC screen;
        if (screen.hdc)
            ListSizes(CDC::FromHandle(screen.hdc), face);
    }
    if (nSize > 0) {
        m_nLastSize = -1;
        SelectSize(*this, nSize);
        m_nLastSize = nSize;
    }
}

BOOL CToolBarFontSizeCombo::UpdateFromState(const FORMATSTATE* pState)
{
    if (!CToolBarFormatCombo::UpdateFromState(pState))
        return FALSE;
    // Set once, at the first update; four characters are enough for 1638, the largest size Commit
    // accepts.
    if (m_nTextLimit == 0) {
        m_nTextLimit = 4;
        LimitText(m_nTextLimit);
    }
    // In these messages yHeight carries the number shown in the box, here and in Commit, and not
    // the twips that rich edit controls use. Zero or less is shown as 8.
    const FORMATTEXT& text = pState->text.record;
    if (ShowsValue(*this, text.bAnswered, text.bSizeMixed))
        ShowSize(text.cf.yHeight <= 0 ? 8 : static_cast<int>(text.cf.yHeight));
    return NoteShown();
}

void CToolBarFontSizeCombo::Commit(CWnd* pBar)
{
    const int nSize = ParseSize();
    // Empty and non-numeric text arrive here as -1 and -2, so one test covers them together with
    // sizes out of range.
    if (nSize < 1 || nSize > 1638) {
        AfxMessageBox(IDS_FONT_SIZE_INVALID, MB_OK | MB_ICONINFORMATION);
        return;
    }
    NMFORMATTEXT message = {};
    message.record.cf.cbSize = sizeof(CHARFORMATA);
    message.record.cf.dwMask = CFM_SIZE;
    message.record.cf.yHeight = nSize;
    SendFormatNotify(pBar, FCN_SETTEXTFORMAT, &message.hdr);
}

// ---- zoom ----------------------------------------------------------------------

void CToolBarZoomCombo::Fill()
{
    // The levels are asked for only until the first answer. An unanswered query leaves the flag
    // unset, and SetZoom tries again at the next update.
    if (m_bFilled)
        return;
    NMFORMATZOOM message = {};
    // The parent bar is the sender, so its control id is the one checked against the allowed
    // range. The levels are read at once and the pointer is not kept.
    if (!QueryFormat(GetParent(), FCN_GETZOOMLEVELS, &message.hdr, sizeof(message)) ||
        message.record.pLevels == nullptr)
        return;
    ResetContent();
    for (int nPercent : *message.record.pLevels) {
        CString text;
        text.Format("%d%%", nPercent);
        const int nIndex = AddString(text);
        if (nIndex >= 0)
            SetItemData(nIndex, static_cast<DWORD_PTR>(nPercent));
    }
    m_bFilled = TRUE;
}

void CToolBarZoomCombo::SetZoom(int nPercent)
{
    if (!m_bFilled)
        Fill();
    // atoi stops at the percent sign, so "75%" reads as 75 and an unchanged zoom leaves the box
    // alone. The second test is needed because blank text reads as 0, which must not pass for a
    // match.
    if (std::atoi(GetText()) == nPercent && nPercent > 0)
        return;
    int nFound = -1;
    for (int i = 0, n = GetCount(); i < n; i++)
        if (static_cast<int>(GetItemData(i)) == nPercent) {
            nFound = i;
            break;
        }
    if (nFound >= 0) {
        // The entry may be selected still under a text the user typed: it
        // is selected again, which shows its text.
        SetCurSel(nFound);
        return;
    }
    // Deselects first, so that no old entry stays chosen beneath a zoom that is not in the list.
    SetCurSel(-1);
    if (nPercent > 0) {
        CString text;
        text.Format("%d%%", nPercent);
        SetWindowText(text);
    } else if (GetWindowTextLength() != 0) {
        SetWindowText("");
    }
}

BOOL CToolBarZoomCombo::UpdateFromState(const FORMATSTATE* pState)
{
    if (!CToolBarFormatCombo::UpdateFromState(pState))
        return FALSE;
    if (pState->zoom.record.bAnswered) {
        EnableBox(TRUE);
        SetZoom(pState->zoom.record.nPercent);
    } else {
        // Passing -1 empties the box, so no zoom of an earlier view stays visible in the disabled
        // box.
        SetZoom(-1);
        EnableBox(FALSE);
    }
    return NoteShown();
}

void CToolBarZoomCombo::Commit(CWnd* pBar)
{
    const int nPercent = std::atoi(GetText());
    CString text;
    text.Format("%d%%", nPercent);
    // Puts the typed text into the form of the list: "150" becomes "150%".
    SetWindowText(text);
    NMFORMATZOOM message = {};
    message.record.nPercent = nPercent;
    SendFormatNotify(pBar, FCN_SETZOOM, &message.hdr);
}
