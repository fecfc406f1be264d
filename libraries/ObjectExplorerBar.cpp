#include "libraries/ObjectExplorerBar.h"

#include <algorithm>
#include <memory>

#include "document/CommandTypes.h"
#include "document/DiagramModel.h"
#include "document/DiagramCommand.h"
#include "editing/EditorSelection.h"
#include "editing/ViewportController.h"
#include "editing/DiagramView.h"
#include "editing/FormatDialogs.h"
#include "framework/View.h"
#include "model/ComponentText.h"
#include "model/EngineGuids.h"
#include "resources/resource.h"
#include "framework/CmdUI.h"
#include "framework/WinApp.h"
#include "framework/Font.h"
#include "framework/MemoryDC.h"
#include "framework/Pen.h"
#include "shapes/BlockArrowComponent.h"
#include "shapes/ClosedCurveComponent.h"
#include "shapes/Connector.h"
#include "shapes/CurveComponent.h"
#include "shapes/EllipseComponent.h"
#include "shapes/GroupComponent.h"
#include "shapes/ImageComponent.h"
#include "shapes/LabelComponent.h"
#include "shapes/LineComponent.h"
#include "shapes/MetafileComponent.h"
#include "shapes/PolygonComponent.h"
#include "shapes/PolylineComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/RoundRectComponent.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"
#include "shapes/TextComponent.h"
#include "toolbarkit/KitContextMenuManager.h"

BEGIN_MESSAGE_MAP(CObjectExplorerBar, CKitSizingControlBar)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SHOWWINDOW()
ON_WM_CONTEXTMENU()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
const int kExplorerPictures = 18;

// The pictures of the entries, 16 by 16 each, drawn in this order: the
// diagram, a symbol, a group, a connector, a snap point, a rectangle, an
// ellipse, a polygon, a closed curve, a line, a polyline, a curve, a text,
// a picture, an embedded object, a label, a rounded rectangle, a block
// arrow.
void DrawExplorerPicture(HDC hdc, int n, int x)
{
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 128));
    CBrush fill;
    fill.CreateSolidBrush(RGB(170, 200, 240));
    const SelectedObject selectedPen(hdc, pen);
    const SelectedObject selectedFill(hdc, fill);
    auto poly = [&](std::initializer_list<POINT> pts, BOOL bClosed) {
        std::vector<POINT> v(pts);
        for (auto& p : v)
            p.x += x;
        if (bClosed)
            ::Polygon(hdc, v.data(), static_cast<int>(v.size()));
        else
            ::Polyline(hdc, v.data(), static_cast<int>(v.size()));
    };
    switch (n) {
    case 0: // a page with a folded corner
        poly({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}, TRUE);
        break;
    case 1: // two shapes joined
        ::Rectangle(hdc, x + 1, 2, x + 8, 8);
        ::Ellipse(hdc, x + 8, 8, x + 15, 15);
        break;
    case 2: // stacked squares
        ::Rectangle(hdc, x + 1, 1, x + 10, 10);
        ::Rectangle(hdc, x + 6, 6, x + 15, 15);
        break;
    case 3: // a bent connector
        poly({{2, 3}, {8, 3}, {8, 12}, {14, 12}}, FALSE);
        ::Rectangle(hdc, x + 1, 2, x + 4, 5);
        ::Rectangle(hdc, x + 12, 11, x + 15, 14);
        break;
    case 4: // a cross
        poly({{3, 3}, {13, 13}}, FALSE);
        poly({{13, 3}, {3, 13}}, FALSE);
        break;
    case 5:
        ::Rectangle(hdc, x + 2, 3, x + 14, 13);
        break;
    case 6:
        ::Ellipse(hdc, x + 1, 3, x + 15, 13);
        break;
    case 7:
        poly({{8, 1}, {15, 7}, {12, 14}, {4, 14}, {1, 7}}, TRUE);
        break;
    case 8:
        poly({{2, 8}, {5, 2}, {11, 3}, {14, 9}, {9, 14}, {4, 13}}, TRUE);
        break;
    case 9:
        poly({{2, 13}, {14, 3}}, FALSE);
        break;
    case 10:
        poly({{1, 12}, {5, 4}, {9, 11}, {14, 3}}, FALSE);
        break;
    case 11:
        ::Arc(hdc, x + 1, 2, x + 15, 24, x + 15, 13, x + 1, 13);
        break;
    case 12: // a letter T
        poly({{3, 2}, {13, 2}}, FALSE);
        poly({{8, 2}, {8, 14}}, FALSE);
        break;
    case 13: // a landscape
        ::Rectangle(hdc, x + 1, 2, x + 15, 14);
        poly({{2, 12}, {6, 7}, {9, 10}, {11, 8}, {14, 12}}, FALSE);
        break;
    case 14: // a framed box with a bar
        ::Rectangle(hdc, x + 1, 1, x + 15, 15);
        poly({{1, 5}, {15, 5}}, FALSE);
        break;
    case 15: // a tag
        poly({{1, 5}, {11, 5}, {15, 8}, {11, 11}, {1, 11}}, TRUE);
        break;
    case 16:
        ::RoundRect(hdc, x + 1, 3, x + 15, 13, 6, 6);
        break;
    case 17:
        poly({{1, 5}, {9, 5}, {9, 1}, {15, 8}, {9, 15}, {9, 11}, {1, 11}}, TRUE);
        break;
    default:
        break;
    }
}
} // namespace

CObjectExplorerBar::~CObjectExplorerBar() = default;

BOOL CObjectExplorerBar::Create(CView* pView, LPCSTR lpszWindowName, CWnd* pParentWnd, CSize sizeDefault,
                                BOOL bHasGripper, UINT nID, DWORD dwStyle)
{
    m_pView = dynamic_cast<CDiagramViewBase*>(pView);
    return CKitSizingControlBar::Create(lpszWindowName, pParentWnd, sizeDefault, bHasGripper, nID, dwStyle);
}

bool CObjectExplorerBar::QueryInterface(const GUID& iid, void** ppOut)
{
    const bool bFound = iid == IID_IDiagramEventSink;
    if (ppOut)
        *ppOut = bFound ? static_cast<IDiagramEventSink*>(this) : nullptr;
    return bFound;
}

IEditorSelection* CObjectExplorerBar::GetEditorSelection()
{
    return m_pView ? dynamic_cast<IEditorSelection*>(m_pView->GetViewport()->GetController()) : nullptr;
}

void CObjectExplorerBar::MakeImages()
{
    // One strip of pictures on white, white turning transparent.
    const int cx = 16 * kExplorerPictures;
    MemoryBitmap strip(cx, 16);
    CBitmap bitmap;
    if (strip) {
        const RECT all = {0, 0, cx, 16};
        ::FillRect(strip.GetDC(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        for (int i = 0; i < kExplorerPictures; ++i)
            DrawExplorerPicture(strip.GetDC(), i, i * 16);
        bitmap.Attach(strip.DetachBitmap());
    }
    if (m_images.Create(16, 16, ILC_COLOR24 | ILC_MASK, kExplorerPictures, 4) && bitmap.m_hObject)
        ImageList_AddMasked(m_images.m_hImageList, bitmap, RGB(255, 255, 255));
}

int CObjectExplorerBar::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (Default() == -1)
        return -1;
    (void)lpcs;
    const DWORD dwStyle = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_DISABLEDRAGDROP |
                          TVS_SHOWSELALWAYS | WS_CHILD | WS_VISIBLE;
    if (!m_tree.Create(dwStyle, CRect(0, 0, 0, 0), this, TreeId, TLX_MULTISELECT | TLX_FULLROWSELECT | 0x2000000))
        return -1;
    m_tree.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    MakeImages();
    m_tree.InsertColumn(0, "", LVCFMT_LEFT, 550);
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    m_pModel = m_pView ? m_pView->GetDiagramModel() : nullptr;
    if (m_pModel)
        m_pModel->Advise(this);
    return 0;
}

void CObjectExplorerBar::OnDestroy()
{
    // The model's release of its reference must not bring the count to
    // zero: the pane is its frame's member.
    AddRef();
    if (m_pModel)
        m_pModel->Unadvise(this);
    m_pModel = nullptr;
    m_pending.clear();
    CKitSizingControlBar::OnDestroy();
}

void CObjectExplorerBar::LayoutTree()
{
    if (!m_tree.m_hWnd)
        return;
    CRect rc;
    GetInsideRect(rc);
    m_tree.MoveWindow(&rc, TRUE);
    m_tree.SetColumnWidth(0, static_cast<int>(static_cast<WORD>(rc.Width())));
}

void CObjectExplorerBar::OnSize(UINT nType, int cx, int cy)
{
    CKitSizingControlBar::OnSize(nType, cx, cy);
    LayoutTree();
}

void CObjectExplorerBar::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CKitSizingControlBar::OnShowWindow(bShow, nStatus);
    if (bShow)
        LayoutTree();
}

// ---- Entries ----

namespace {

// Whether the component is of the class or one derived from it: the
// framework's class test, which filling the tree for every component of a
// large diagram can afford where a dynamic_cast chain cannot.
bool Is(CComponent* pComponent, const CRuntimeClass* pClass)
{
    return pComponent && pComponent->IsKindOf(pClass);
}

} // namespace

HTREEITEM CObjectExplorerBar::FindEntry(CComponent* pComponent) const
{
    auto found = m_entries.find(pComponent);
    return found == m_entries.end() ? nullptr : found->second;
}

int CObjectExplorerBar::PictureOf(CComponent* pComponent)
{
    if (Is(pComponent, RUNTIME_CLASS(CConnector)))
        return 3;
    if (Is(pComponent, RUNTIME_CLASS(CSymbolComponent)))
        return 1;
    if (Is(pComponent, RUNTIME_CLASS(CRectangleComponent)))
        return 5;
    if (Is(pComponent, RUNTIME_CLASS(CEllipseComponent)))
        return 6;
    if (Is(pComponent, RUNTIME_CLASS(CImageComponent)) || Is(pComponent, RUNTIME_CLASS(CMetafileComponent)))
        return 13;
    if (Is(pComponent, RUNTIME_CLASS(CLabelComponent)))
        return 15;
    if (Is(pComponent, RUNTIME_CLASS(CTextComponent)))
        return 12;
    if (Is(pComponent, RUNTIME_CLASS(CBlockArrowComponent)))
        return 17;
    if (Is(pComponent, RUNTIME_CLASS(CPolygonComponent)))
        return 7;
    if (Is(pComponent, RUNTIME_CLASS(CPolylineComponent)))
        return 10;
    if (Is(pComponent, RUNTIME_CLASS(CLineComponent)))
        return 9;
    if (Is(pComponent, RUNTIME_CLASS(CClosedCurveComponent)))
        return 8;
    if (Is(pComponent, RUNTIME_CLASS(CCurveComponent)))
        return 11;
    if (Is(pComponent, RUNTIME_CLASS(CSnapPoint)))
        return 4;
    if (Is(pComponent, RUNTIME_CLASS(CGroupComponent)))
        return 2;
    if (Is(pComponent, RUNTIME_CLASS(CRoundRectComponent)))
        return 16;
    return 0;
}

CComponent* CObjectExplorerBar::ParentOf(CComponent* pComponent)
{
    // A symbol's label stands under its symbol.
    if (Is(pComponent, RUNTIME_CLASS(CLabelComponent))) {
        CLabelComponent* pLabel = static_cast<CLabelComponent*>(pComponent);
        if (pLabel->GetOwner())
            return pLabel->GetOwner();
    }
    return pComponent->GetParent();
}

HTREEITEM CObjectExplorerBar::InsertEntry(CComponent* pComponent, int nPicture, HTREEITEM hParent, LPCSTR lpszText)
{
    const CString strName = lpszText ? CString() : GetComponentNameText(pComponent);
    HTREEITEM hEntry = m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM,
                                         lpszText ? lpszText : static_cast<LPCSTR>(strName), nPicture, nPicture, 0, 0,
                                         reinterpret_cast<LPARAM>(pComponent), hParent, TVI_LAST);
    if (hEntry)
        m_entries[pComponent] = hEntry;
    return hEntry;
}

void CObjectExplorerBar::AddComponentItem(CComponent* pComponent)
{
    if (!pComponent)
        return;
    HTREEITEM hParent = FindEntry(ParentOf(pComponent));
    if (!hParent)
        return;
    // A component has one entry: one that is there already goes first.
    if (HTREEITEM hOld = FindEntry(pComponent))
        DeleteEntry(hOld);
    HTREEITEM hEntry = InsertEntry(pComponent, PictureOf(pComponent), hParent);
    if (!hEntry)
        return;
    const int nChildren = pComponent->GetChildCount();
    for (int i = 0; i < nChildren; ++i)
        AddComponentItem(pComponent->GetChild(i));
    if (Is(pComponent, RUNTIME_CLASS(CSymbolComponent))) {
        CSymbolComponent* pSymbol = static_cast<CSymbolComponent*>(pComponent);
        for (int i = 0; i < pSymbol->GetLabelCount(); ++i) {
            CComponent* pLabel = pSymbol->GetLabel(i);
            if (!pLabel || FindEntry(pLabel))
                continue;
            InsertEntry(pLabel, 15, hEntry);
        }
    }
}

void CObjectExplorerBar::ForgetSubtree(HTREEITEM hEntry)
{
    for (HTREEITEM h = m_tree.GetChildItem(hEntry); h; h = m_tree.GetNextSiblingItem(h))
        ForgetSubtree(h);
    CComponent* pComponent = reinterpret_cast<CComponent*>(m_tree.GetItemData(hEntry));
    auto found = m_entries.find(pComponent);
    if (found != m_entries.end() && found->second == hEntry)
        m_entries.erase(found);
}

void CObjectExplorerBar::DeleteEntry(HTREEITEM hEntry)
{
    ForgetSubtree(hEntry);
    if (hEntry == m_hDiagram)
        m_hDiagram = nullptr;
    m_tree.DeleteItem(hEntry);
}

void CObjectExplorerBar::FillTree()
{
    m_tree.DeleteItem(TVI_ROOT);
    m_entries.clear();
    m_pending.clear();
    m_hDiagram = nullptr;
    if (!m_pModel)
        return;
    CComponent* pDiagram = m_pModel;
    m_hDiagram = InsertEntry(pDiagram, 0, TVI_ROOT, "");
    m_tree.EnsureVisible(m_hDiagram);
    const int nChildren = pDiagram->GetChildCount();
    for (int i = 0; i < nChildren; ++i)
        AddComponentItem(pDiagram->GetChild(i));
    // The diagram's own level shows at once: the rows come in one pass.
    m_tree.Expand(m_hDiagram, TVE_EXPAND);
    CComponentList none;
    SelectFromView(&none);
}

void CObjectExplorerBar::SelectFromView(CComponentList* pList)
{
    if (m_bBusy || !m_hDiagram)
        return;
    if (!pList || pList->GetSize() == 0) {
        // The diagram's entry takes the selection where the rows stand: a
        // deletion that empties the selection leaves the tree scrolled as it
        // was, as a tree view does.
        m_tree.SelectItems({m_hDiagram}, FALSE);
        return;
    }
    // Each entry is revealed and selected in turn, the last with the focus;
    // the tree does it in one pass, however long the selection (Select All).
    std::vector<HTREEITEM> entries;
    entries.reserve(static_cast<size_t>(pList->GetSize()));
    for (int i = 0; i < pList->GetSize(); ++i)
        if (HTREEITEM hEntry = FindEntry((*pList)[i]))
            entries.push_back(hEntry);
    m_tree.SelectItems(entries, TRUE);
}

// ---- What the diagram tells ----

void CObjectExplorerBar::ShowNewNames(CComponentList* pList)
{
    for (int i = 0; i < pList->GetSize(); ++i)
        if (HTREEITEM hEntry = FindEntry((*pList)[i]))
            m_tree.SetItemText(hEntry, GetComponentNameText((*pList)[i]));
    if (pList->GetSize() == 0) {
        // A notice without components comes when components about to
        // enter the diagram were named: their entries are made with the
        // new names. The rows on the screen are read again, without a
        // walk over every entry.
        const int nTop = m_tree.GetTopIndex();
        const int nEnd = std::min(m_tree.CListCtrl::GetItemCount(), nTop + m_tree.GetCountPerPage() + 1);
        for (int nRow = nTop; nRow < nEnd; ++nRow) {
            HTREEITEM hEntry = m_tree.GetItemAtRow(nRow);
            CComponent* pComponent = reinterpret_cast<CComponent*>(m_tree.GetItemData(hEntry));
            if (hEntry == m_hDiagram || !pComponent)
                continue;
            const CString strName = GetComponentNameText(pComponent);
            if (strName != m_tree.GetItemText(hEntry))
                m_tree.SetItemText(hEntry, strName);
        }
    }
}

void CObjectExplorerBar::ShowWhereItStands(CComponent* pComponent)
{
    HTREEITEM hEntry = FindEntry(pComponent);
    HTREEITEM hParent = FindEntry(ParentOf(pComponent));
    // Only reordered among the same siblings: the entry stays.
    if (hEntry && hParent && m_tree.GetParentItem(hEntry) == hParent)
        return;
    if (hEntry)
        DeleteEntry(hEntry);
    AddComponentItem(pComponent);
}

namespace {

// Whether the change brings or takes more than one row: entries that come
// and go with a change of many components change the rows once, at the end
// of the notice; so do a group's members, which come and go with the one
// group a command names.
bool ChangesManyRows(CChangeRecord& change)
{
    int nRows = 0;
    for (int n = 0; n < change.GetPartCount(); ++n) {
        const CChangeRecord::Kind kind = change.GetKind(n);
        if (kind != CChangeRecord::Inserted && kind != CChangeRecord::Removed && kind != CChangeRecord::Reordered)
            continue;
        CComponentList* pList = change.GetComponents(n);
        if (pList->GetSize() == 0)
            continue;
        // One row so far is this part's one component.
        nRows += pList->GetSize();
        if (nRows > 1 || ((*pList)[0] && (*pList)[0]->GetChildCount() > 0))
            return true;
    }
    return false;
}

} // namespace

void CObjectExplorerBar::OnNotice(CChangeRecord& notice, CComponentList* pComponents)
{
    switch (notice.GetNotice()) {
    case NOTIFY_SELECTION_CHANGED:
        SelectFromView(pComponents);
        break;
    case NOTIFY_DOCUMENT_OPENED:
        FillTree();
        break;
    case NOTIFY_DOCUMENT_TITLE:
        if (m_hDiagram && notice.GetName())
            m_tree.SetItemText(m_hDiagram, notice.GetName());
        break;
    default:
        break;
    }
}

void CObjectExplorerBar::OnDiagramEvent(IDiagramModel*, CDiagramCommand* pCommand)
{
    CChangeRecord* pChange = pCommand ? pCommand->GetChange() : nullptr;
    if (!pChange || !m_tree.m_hWnd)
        return;
    // The tree's selection changes made here follow the diagram: they are
    // no news to the view, whichever window has the focus.
    struct CFollowing {
        BOOL& m_bFlag;
        const BOOL m_bWas;
        explicit CFollowing(BOOL& bFlag) : m_bFlag(bFlag), m_bWas(bFlag) { m_bFlag = TRUE; }
        ~CFollowing() { m_bFlag = m_bWas; }
    } following(m_bFollowing);
    if (pChange->IsNotice()) {
        OnNotice(*pChange, pCommand->GetComponents());
        return;
    }
    struct CTreeUpdate {
        CTreeListCtrl* m_pTree = nullptr;
        ~CTreeUpdate()
        {
            if (m_pTree)
                m_pTree->EndUpdate();
        }
    } update;
    if (ChangesManyRows(*pChange)) {
        update.m_pTree = &m_tree;
        m_tree.BeginUpdate();
    }
    // The parts in the order the command names them: a group's entry is
    // made with its members before the members are looked at.
    for (int n = 0; n < pChange->GetPartCount(); ++n) {
        CComponentList* pList = pChange->GetComponents(n);
        const int nCount = pList->GetSize();
        switch (pChange->GetKind(n)) {
        case CChangeRecord::Inserted:
            for (int i = 0; i < nCount; ++i)
                AddComponentItem((*pList)[i]);
            break;
        case CChangeRecord::Removed:
            for (int i = 0; i < nCount; ++i)
                if (HTREEITEM hEntry = FindEntry((*pList)[i]))
                    DeleteEntry(hEntry);
            break;
        case CChangeRecord::Reordered:
            for (int i = 0; i < nCount; ++i)
                if ((*pList)[i])
                    ShowWhereItStands((*pList)[i]);
            break;
        case CChangeRecord::Renamed:
            ShowNewNames(pList);
            break;
        default:
            break;
        }
    }
    // What was selected may have gone into the background or come out of it.
    if (pChange->ChangesBackground())
        if (IEditorSelection* pController = GetEditorSelection())
            pController->ClearSelection();
}

// ---- What the user does in the tree ----

BOOL CObjectExplorerBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader->idFrom != TreeId || pHeader->hwndFrom != m_tree.m_hWnd)
        return CKitSizingControlBar::OnNotify(wParam, lParam, pResult);
    switch (pHeader->code) {
    case TVN_BEGINLABELEDITA: {
        const NMTVDISPINFOA* pInfo = reinterpret_cast<const NMTVDISPINFOA*>(lParam);
        *pResult = pInfo->item.hItem != m_hDiagram ? 1 : 0;
        return TRUE;
    }
    case TVN_ENDLABELEDITA:
        OnEndLabelEdit(reinterpret_cast<const NMTVDISPINFOA*>(lParam));
        *pResult = 0;
        return TRUE;
    case TVN_SELCHANGEDA:
        OnSelChanged(reinterpret_cast<const NMTREEVIEWA*>(lParam));
        *pResult = 0;
        return TRUE;
    case NM_DBLCLK:
        *pResult = 1;
        return TRUE;
    default:
        return CKitSizingControlBar::OnNotify(wParam, lParam, pResult);
    }
}

void CObjectExplorerBar::OnSelChanged(const NMTREEVIEWA* pInfo)
{
    // Only the user's own changes go to the view.
    if (m_bFollowing || ::GetFocus() != m_tree.m_hWnd)
        return;
    IEditorSelection* pController = GetEditorSelection();
    if (pInfo->action == 0 && pInfo->itemNew.hItem == TVI_ROOT) {
        // Every entry went at once (a plain click that selects one entry
        // alone): the view's selection goes too, before the clicked entry
        // comes back. The diagram otherwise keeps components that the tree
        // shows unselected.
        m_pending.clear();
        if (pController) {
            m_bBusy = TRUE;
            pController->ClearSelection();
            m_bBusy = FALSE;
        }
        return;
    }
    CComponent* pComponent = reinterpret_cast<CComponent*>(m_tree.GetItemData(pInfo->itemNew.hItem));
    if (!pComponent)
        return;
    if (pInfo->action == 0) {
        m_pending.push_back(CRefPtr<CComponent>(pComponent));
        return;
    }
    if (!pController)
        return;
    m_bBusy = TRUE;
    if (!m_pending.empty()) {
        CComponentList gone;
        for (auto& p : m_pending)
            gone.Add(p.Get());
        pController->DeselectComponents(&gone);
        pController->OnSelectionChanged(&gone);
        m_pending.clear();
    }
    if (pInfo->itemNew.hItem == m_hDiagram) {
        pController->ClearSelection();
    } else {
        CComponentList one;
        one.Add(pComponent);
        pController->SelectComponents(&one);
        m_pView->GetViewport()->ScrollToComponents(&one);
    }
    m_bBusy = FALSE;
}

void CObjectExplorerBar::OnEndLabelEdit(const NMTVDISPINFOA* pInfo)
{
    if (!pInfo->item.pszText || !m_pModel)
        return;
    CString strName = pInfo->item.pszText;
    strName.Trim();
    CComponent* pComponent = reinterpret_cast<CComponent*>(m_tree.GetItemData(pInfo->item.hItem));
    if (strName.IsEmpty() || !pComponent || pInfo->item.hItem == m_hDiagram)
        return;
    // Set on the component itself, outside the history.
    pComponent->SetName(strName);
}

void CObjectExplorerBar::OnContextMenu(CWnd*, CPoint point)
{
    if (point.x != -1 || point.y != -1) {
        CPoint client = point;
        m_tree.ScreenToClient(&client);
        UINT nFlags = 0;
        const int nRow = m_tree.HitTest(client, &nFlags);
        if (nRow >= 0)
            m_tree.SelectItem(m_tree.GetItemAtRow(nRow));
    } else {
        CRect rc;
        GetWindowRect(&rc);
        point = rc.TopLeft();
    }
    SetFocus();
    ShowContextMenu(IDR_DIAGRAM_OBJECT_CONTEXT, point, GetTopLevelParent());
}

void CObjectExplorerBar::OnProperties()
{
    CComponentList selected;
    for (HTREEITEM h = m_tree.GetNextItem(nullptr, TLGN_FIRSTSELECTED); h; h = m_tree.GetNextItem(h, TLGN_NEXTSELECTED))
        if (h != m_hDiagram)
            selected.Add(reinterpret_cast<CComponent*>(m_tree.GetItemData(h)));
    IFormatDialogs* pDialogs = GetFormatDialogs();
    if (selected.GetSize() == 0 || !pDialogs || !m_pView || !m_pModel)
        return;
    CString strTitle;
    strTitle.LoadString(m_pModel->ArePropertiesEditable() ? IDS_FMT_OBJECT_PROPERTIES : IDS_FMT_OBJECT_PROPERTIES_RO);
    pDialogs->RunFormatSheet(&selected, m_pView->GetViewport(), strTitle, -1);
    m_pView->GetViewport()->InvalidateAll(FALSE, TRUE);
}

BOOL CObjectExplorerBar::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nID == static_cast<UINT>(ID_VIEW_PROPERTIES)) {
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
            static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            return TRUE;
        }
        if (nCode == CN_COMMAND) {
            if (pHandlerInfo) {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pEntry = nullptr;
            } else {
                OnProperties();
            }
            return TRUE;
        }
    }
    if (m_pView && m_pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CKitSizingControlBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CObjectExplorerBar::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && ::IsChild(m_hWnd, pMsg->hwnd) &&
        !ListView_GetEditControl(m_tree.m_hWnd)) {
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->SetFocus();
        return TRUE;
    }
    return CKitSizingControlBar::PreTranslateMessage(pMsg);
}
