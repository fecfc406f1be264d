/*
 * Lets the user edit a diagram's layers on private copies and writes the changes back in one go.
 * The constructor copies the layers into entries that m_entries owns, and the list rows carry raw
 * pointers to them, so rows and entries must be changed together. Adding, editing, deleting and
 * double-clicking touch only the entries and record the change in flags. Apply reads the page's
 * flags to see whether there is work, then each entry's flags to choose between AddLayer,
 * DeleteLayer and SetLayer.
 */
#include "dialogs/LayersheetPage.h"

#include "dialogs/LayerDlg.h"
#include "document/DiagramModel.h"
#include "document/Layer.h"
#include "editing/DiagramView.h"
#include "framework/DataExchange.h"
#include "framework/MemoryDC.h"
#include "resources/res_dialogs_options.h"
#include "resources/resource.h"

namespace {

// Column order from left to right, shared by the drawing and the double-click test, so reordering
// it moves both.
const int kLayerAttributeBits[3] = {CLayerEntry::Visible, CLayerEntry::Print, CLayerEntry::Lock};

// The check mark of a column: a tick in the middle of the cell, drawn twice.
void DrawCheckMark(HDC hdc, const RECT& cell)
{
    // In a cell 30 wide and 20 high at the origin, t is 5, b is 15, s is 10 and x0 is 10, so the
    // tick runs (10,10), (15,15), (20,5) and again one pixel to the right.
    const int t = cell.top + (cell.bottom - cell.top) / 4;
    const int b = cell.bottom - (cell.bottom - cell.top) / 4;
    const int s = b - t;
    const int x0 = cell.left + (cell.right - cell.left - s) / 2;
    for (int dx = 0; dx < 2; ++dx) {
        POINT points[3] = {{x0 + dx, t + s / 2}, {x0 + s / 2 + dx, b}, {x0 + s + dx, t}};
        ::Polyline(hdc, points, 3);
    }
}

int WindowWidth(HWND hWnd)
{
    // Starting from zeros makes a missing control count as width 0, which OnDoubleClick takes as
    // having no columns.
    RECT rect = {0, 0, 0, 0};
    if (hWnd)
        ::GetWindowRect(hWnd, &rect);
    return rect.right - rect.left;
}

} // namespace

// A null layer leaves the defaults: empty name, id 0, visible and printed. OnNew starts from that
// and fills in the rest.
CLayerEntry::CLayerEntry(const CLayer* pLayer, int nFlags) : m_nFlags(nFlags)
{
    if (pLayer) {
        m_strName = pLayer->GetName();
        m_nId = pLayer->GetId();
        m_nAttributes = pLayer->GetAttributes();
    }
}

// ---- the list ----------------------------------------------------------------

void CLayerListBox::MeasureTextHeight()
{
    ClientAreaDC dc(m_hWnd);
    // The list's own font is selected first, otherwise the metrics would be those of the DC's
    // default font. Being declared after dc, it is destroyed while the DC still exists.
    const SelectedObject font(dc.hdc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(dc.hdc, &tm);
    m_nTextHeight = tm.tmHeight;
}

void CLayerListBox::DrawItem(LPDRAWITEMSTRUCT pDraw)
{
    // An item id of -1 stands for an empty list, which has no row to draw.
    if (!pDraw || pDraw->itemID == static_cast<UINT>(-1))
        return;
    HDC hdc = pDraw->hDC;
    // The item data is the pointer given to SetItemDataPtr, which runs only after the row has been
    // added, so the code below allows for null.
    const CLayerEntry* pEntry = reinterpret_cast<const CLayerEntry*>(pDraw->itemData);
    const int q = m_nTextHeight / 4;
    ::FillRect(hdc, &pDraw->rcItem, ::GetSysColorBrush(COLOR_WINDOW));
    const int nOldMode = ::SetBkMode(hdc, TRANSPARENT);
    RECT client;
    GetClientRect(&client);
    RECT row = {client.left, pDraw->rcItem.top, client.right, pDraw->rcItem.bottom};
    const BOOL bSelected = (pDraw->itemState & ODS_SELECTED) != 0;
    const BOOL bFocus = (pDraw->itemState & ODS_FOCUS) != 0;
    // With the focus, the highlight is drawn one pixel smaller on each side, leaving a
    // window-coloured border for the focus rectangle.
    if (bSelected) {
        RECT fill = row;
        if (bFocus)
            ::InflateRect(&fill, -1, -1);
        ::FillRect(hdc, &fill, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    if (bFocus)
        ::DrawFocusRect(hdc, &row);
    // Selection wins over gray. A row is gray when disabled, without an entry, or with id 0, the
    // layer whose attributes cannot be toggled.
    COLORREF crText = ::GetSysColor(COLOR_WINDOWTEXT);
    if (bSelected)
        crText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    else if ((pDraw->itemState & ODS_DISABLED) || !pEntry || pEntry->m_nId == 0)
        crText = ::GetSysColor(COLOR_GRAYTEXT);
    const COLORREF crOld = ::SetTextColor(hdc, crText);
    RECT name = {q, row.top, m_nNameWidth + q - 2, row.bottom};
    if (pEntry)
        ::DrawTextA(hdc, pEntry->m_strName, -1, &name, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    {
        CPen pen;
        // The ticks take the text colour, so they turn highlighted or gray together with the name.
        pen.CreatePen(PS_SOLID, 0, crText);
        const SelectedObject selected(hdc, pen);
        // With a name width of 120, q of 4 and a check width of 40, the name ends at 122 and the
        // cells span 120-160, 158-198 and 196-236, each overlapping the next by two pixels.
        RECT cell = {name.right - 2, row.top, name.right - 2 + m_nCheckWidth, row.bottom};
        for (int bit : kLayerAttributeBits) {
            if (pEntry && (pEntry->m_nAttributes & bit))
                DrawCheckMark(hdc, cell);
            ::OffsetRect(&cell, m_nCheckWidth - 2, 0);
        }
    }
    ::SetTextColor(hdc, crOld);
    ::SetBkMode(hdc, nOldMode);
}

LRESULT CLayerListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base class goes first, so that OnDoubleClick, which asks for the current selection, sees
    // it as the click left it.
    const LRESULT lResult = CFlatListBox::WindowProc(message, wParam, lParam);
    if (message == WM_LBUTTONDBLCLK)
        OnDoubleClick(static_cast<short>(LOWORD(lParam)));
    return lResult;
}

void CLayerListBox::OnDoubleClick(int x)
{
    const int nFirst = m_nNameWidth - 2;
    // Clicks on the name do nothing, and the width test also keeps the division below from
    // dividing by zero.
    if (x < nFirst || m_nCheckWidth <= 0)
        return;
    // With a name width of 120 and a check width of 40, nFirst is 118 and a click at x 165 gives
    // 47 / 40 = 1, the Print column.
    const int nColumn = (x - nFirst) / m_nCheckWidth;
    if (nColumn > 2)
        return;
    const int nSel = GetCurSel();
    CLayerEntry* pEntry = nSel >= 0 ? static_cast<CLayerEntry*>(GetItemDataPtr(nSel)) : nullptr;
    // The basic layer keeps its attributes.
    if (!pEntry || pEntry->m_nId == 0)
        return;
    // XOR flips just this bit: attributes 3 (Visible and Print) become 7 on a double click in the
    // Lock column and 3 again on the next.
    pEntry->m_nAttributes ^= kLayerAttributeBits[nColumn];
    if (m_pPage)
        m_pPage->MarkEdited(pEntry);
    Invalidate(TRUE);
}

// ---- the page ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLayersheetPage, CPrefsPropertyPage)
ON_LBN_SELCHANGE(IDC_OPT_LAYER_LIST, &CLayersheetPage::UpdateButtons)
ON_BN_CLICKED(IDC_OPT_LAYER_NEW, &CLayersheetPage::OnNew)
ON_BN_CLICKED(IDC_OPT_LAYER_EDIT, &CLayersheetPage::OnEdit)
ON_BN_CLICKED(IDC_OPT_LAYER_DELETE, &CLayersheetPage::OnDelete)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLayersheetPage::CLayersheetPage(CDiagramViewBase* pView) : CPrefsPropertyPage(IDD_OPT_LAYERS), m_pView(pView)
{
    m_strBasicLayer.LoadString(IDS_LAYER_BASIC);
    if (CDiagramModel* pModel = GetModel()) {
        CLayerList* pLayers = pModel->GetLayers();
        for (int i = 0; i < pLayers->GetSize(); ++i) {
            if ((*pLayers)[i])
                m_entries.push_back(std::make_unique<CLayerEntry>((*pLayers)[i], ENTRY_FROM_DIAGRAM));
        }
    }
}

CLayersheetPage::~CLayersheetPage() = default;

CDiagramModel* CLayersheetPage::GetModel() const
{
    // Without a view there is no model: the page then starts with no entries and Apply writes
    // nothing to a diagram.
    return m_pView ? m_pView->GetViewport()->GetModel() : nullptr;
}

void CLayersheetPage::DoDataExchange(CDataExchange* pDX)
{
    CPrefsPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OPT_LAYER_LIST, m_list);
    DDX_Control(pDX, IDC_OPT_LAYER_NEW, m_newButton);
    DDX_Control(pDX, IDC_OPT_LAYER_EDIT, m_editButton);
    DDX_Control(pDX, IDC_OPT_LAYER_DELETE, m_deleteButton);
}

BOOL CLayersheetPage::OnInitDialog()
{
    CPrefsPropertyPage::OnInitDialog();
    m_list.m_pPage = this;
    m_list.MeasureTextHeight();
    m_list.SetItemHeight(0, static_cast<UINT>(m_list.m_nTextHeight + 2));
    // The columns take their widths from the head controls in the dialog. These and the text
    // height must be set before FillList, since drawing a row uses them.
    m_list.m_nNameWidth = WindowWidth(::GetDlgItem(m_hWnd, IDC_OPT_LAYER_NAME_HEAD));
    m_list.m_nCheckWidth = WindowWidth(::GetDlgItem(m_hWnd, IDC_OPT_LAYER_CHECK_HEAD));
    FillList();
    return TRUE;
}

void CLayersheetPage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // An owner-drawn list sends WM_DRAWITEM to its parent, so the page has to hand it back to the
    // list.
    if (nIDCtl == IDC_OPT_LAYER_LIST && m_list.m_hWnd)
        m_list.DrawItem(lpDrawItemStruct);
    else
        Default();
}

void CLayersheetPage::FillList()
{
    UpdateData(FALSE);
    m_list.ResetContent();
    for (const auto& pEntry : m_entries) {
        if (pEntry->m_nFlags & ENTRY_DELETED)
            continue;
        // Deleted entries are skipped, so a row's index need not match its index in m_entries; the
        // stored pointer is the only link between them.
        const int nItem = m_list.AddString(pEntry->m_strName);
        if (nItem >= 0)
            m_list.SetItemDataPtr(nItem, pEntry.get());
    }
    // Setting the selection from code sends no LBN_SELCHANGE, so the buttons must be updated by
    // hand, here and after every other SetCurSel on this page.
    m_list.SetCurSel(0);
    UpdateButtons();
}

void CLayersheetPage::UpdateButtons()
{
    const int nSel = m_list.GetCurSel();
    CString strText;
    if (nSel >= 0)
        m_list.GetText(nSel, strText);
    // The basic layer is told by its name here, while the list tells it by id 0.
    const BOOL bEnable = nSel >= 0 && strText != m_strBasicLayer;
    m_editButton.EnableWindow(bEnable);
    m_deleteButton.EnableWindow(bEnable);
}

std::vector<CString> CLayersheetPage::EntryNames() const
{
    std::vector<CString> names;
    // Entries flagged as deleted are included, so their names stay taken too.
    for (const auto& pEntry : m_entries)
        names.push_back(pEntry->m_strName);
    return names;
}

int CLayersheetPage::NextLayerId() const
{
    // Starts at the last entry's id and counts up, searching again from the first entry after each
    // step because an earlier one may hold the new number. Ids 0, 2, 1 try 1, then 2, and give 3.
    // With no entries the result is 1, not 0.
    int nCandidate = m_entries.empty() ? 1 : m_entries.back()->m_nId;
    for (size_t i = 0; i < m_entries.size();) {
        if (m_entries[i]->m_nId == nCandidate) {
            ++nCandidate;
            i = 0;
            continue;
        }
        ++i;
    }
    return nCandidate;
}

void CLayersheetPage::MarkEdited(CLayerEntry* pEntry)
{
    // The page flag makes Apply run at all; the entry flag makes it write this particular layer.
    SetModified(TRUE);
    m_bEdited = TRUE;
    if (pEntry)
        pEntry->m_nFlags |= ENTRY_EDITED;
}

void CLayersheetPage::OnNew()
{
    CLayerDlg dlg(this);
    dlg.m_bLock = 0;
    dlg.m_bPrint = 1;
    dlg.m_bVisible = 1;
    dlg.m_strCaption.LoadString(IDS_OPT_EDIT_LAYER);
    if (dlg.DoModal() != IDOK)
        return;
    SetModified(TRUE);
    m_bAdded = TRUE;
    auto pEntry = std::make_unique<CLayerEntry>(nullptr, ENTRY_NEW);
    // Name and id are both worked out before the entry joins m_entries, so it cannot clash with
    // itself.
    pEntry->m_strName = CStylesheetPage::MakeUniqueName(dlg.m_strName, EntryNames());
    pEntry->m_nId = NextLayerId();
    pEntry->m_nAttributes = (dlg.m_bLock ? CLayerEntry::Lock : 0) | (dlg.m_bPrint ? CLayerEntry::Print : 0) |
                            (dlg.m_bVisible ? CLayerEntry::Visible : 0);
    const int nItem = m_list.AddString(pEntry->m_strName);
    if (nItem >= 0) {
        m_list.SetItemDataPtr(nItem, pEntry.get());
        m_list.SetCurSel(nItem);
    }
    // Moving the unique_ptr leaves the entry at the same address, so the pointer already stored in
    // the row stays valid.
    m_entries.push_back(std::move(pEntry));
    UpdateButtons();
}

void CLayersheetPage::OnEdit()
{
    const int nSel = m_list.GetCurSel();
    CLayerEntry* pEntry = nSel >= 0 ? static_cast<CLayerEntry*>(m_list.GetItemDataPtr(nSel)) : nullptr;
    if (!pEntry)
        return;
    CLayerDlg dlg(this);
    dlg.m_strCaption.LoadString(IDS_OPT_EDIT_LAYER);
    dlg.m_strName = pEntry->m_strName;
    dlg.m_bLock = (pEntry->m_nAttributes & CLayerEntry::Lock) ? 1 : 0;
    dlg.m_bPrint = (pEntry->m_nAttributes & CLayerEntry::Print) ? 1 : 0;
    dlg.m_bVisible = (pEntry->m_nAttributes & CLayerEntry::Visible) ? 1 : 0;
    if (dlg.DoModal() != IDOK)
        return;
    CString strName = dlg.m_strName;
    // An unchanged name skips the check, because the entry's own name is in EntryNames and would
    // count as a duplicate.
    if (strName != pEntry->m_strName)
        strName = CStylesheetPage::MakeUniqueName(strName, EntryNames());
    pEntry->m_strName = strName;
    pEntry->m_nAttributes = (dlg.m_bLock ? CLayerEntry::Lock : 0) | (dlg.m_bPrint ? CLayerEntry::Print : 0) |
                            (dlg.m_bVisible ? CLayerEntry::Visible : 0);
    // A list box cannot change a row's text in place, so the row is removed and inserted again at
    // the same index. Its item data goes with it and has to be set anew.
    m_list.DeleteString(nSel);
    m_list.InsertString(nSel, strName);
    m_list.SetItemDataPtr(nSel, pEntry);
    m_list.SetCurSel(nSel);
    MarkEdited(pEntry);
    UpdateButtons();
}

void CLayersheetPage::OnDelete()
{
    const int nSel = m_list.GetCurSel();
    CLayerEntry* pEntry = nSel >= 0 ? static_cast<CLayerEntry*>(m_list.GetItemDataPtr(nSel)) : nullptr;
    if (!pEntry)
        return;
    m_list.DeleteString(nSel);
    // The row above is selected. After deleting row 0 this passes -1, which clears the selection,
    // and UpdateButtons then disables Edit and Delete.
    m_list.SetCurSel(nSel - 1);
    if (RemoveSheetEntry(m_entries, pEntry)) {
        m_bDeleted = TRUE;
        SetModified(TRUE);
    }
    UpdateButtons();
}

void CLayersheetPage::Apply()
{
    CDiagramModel* pModel = GetModel();
    if ((m_bAdded || m_bEdited || m_bDeleted) && pModel) {
        // Each entry is written once; a deleted layer's entry stays (its id
        // is not given out again while the page lives) but is done with.
        for (const auto& pEntry : m_entries) {
            const int nFlags = pEntry->m_nFlags;
            if (nFlags & ENTRY_NEW) {
                pModel->AddLayer(pEntry->m_nId, pEntry->m_strName, pEntry->m_nAttributes);
                // Replacing all flags also drops an edit made since the layer was created, as
                // AddLayer has just written the final values. From now on the entry counts as one
                // of the diagram's, so a later deletion reaches DeleteLayer.
                pEntry->m_nFlags = ENTRY_FROM_DIAGRAM;
            } else if ((nFlags & ENTRY_DELETED) && (nFlags & ENTRY_FROM_DIAGRAM)) {
                pModel->DeleteLayer(pEntry->m_nId);
                // Without ENTRY_FROM_DIAGRAM no branch matches on the next Apply, while FillList
                // still hides the entry.
                pEntry->m_nFlags = ENTRY_DELETED;
            } else if ((nFlags & ENTRY_EDITED) && !(nFlags & ENTRY_DELETED)) {
                pModel->SetLayer(pEntry->m_nId, pEntry->m_strName, pEntry->m_nAttributes);
                pEntry->m_nFlags &= ~ENTRY_EDITED;
            }
        }
        // Layers that were only added do not cause a repaint.
        if ((m_bEdited || m_bDeleted) && m_pView)
            m_pView->GetViewport()->InvalidateAll(TRUE, FALSE);
    }
    m_bAdded = m_bEdited = m_bDeleted = FALSE;
}
