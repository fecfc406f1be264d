// CTreeListCtrl: a tree shown in an owner-drawn report list view. The
// control keeps the hierarchy in its own items and gives each item that can
// be seen (shown, and every ancestor shown and expanded) one row of the list,
// in pre-order, indented by its depth. The list view is an owner-data list:
// it knows only how many rows there are and which are selected and focused;
// the control keeps the item of each row and paints every row from its items,
// so a row that comes or goes costs no more than the rows it moves. Towards its parent it speaks the tree
// view's language: HTREEITEM handles, TVITEM records, the TVN_
// notifications; a parent written for a tree view works with it. Differences:
// TVN_BEGINLABELEDIT is answered non-zero to allow the edit, and
// TVN_DELETEITEM comes once per deleted subtree.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <unordered_set>
#include <vector>

#include "framework/Edit.h"
#include "framework/FlatHashMap.h"
#include "framework/ListCtrl.h"
#include "framework/MemoryDC.h"
#include "framework/Pen.h"
#include "toolbars/TreeListItem.h"

// Extended flags, beside the tree-view style bits of the low word.
#define TLX_MULTISELECT 0x80000
#define TLX_SHOWHEADER 0x100000
#define TLX_FULLROWSELECT 0x200000
#define TLX_HGRIDLINES 0x400000
#define TLX_VGRIDLINES 0x800000
#define TLX_GRIDFROMLEFT 0x1000000
#define TLX_NOSCROLL 0x4000000
#define TLX_NOSORTHEADER 0x8000000
#define TLX_SHAREIMAGELISTS 0x10000000

// The next-item codes for the first and the next selected item.
#define TLGN_FIRSTSELECTED 48
#define TLGN_NEXTSELECTED 49

class CImageList;
class CTreeListCtrl;

// Hooked onto the list view's label edit box while an edit is open: it keeps
// the box at its anchor and as wide as its text.
class CTreeListEdit : public CEdit {
public:
    int m_nHeightMargin = 6;
    int m_nWidthMargin = 14;
    CPoint m_ptAnchor;
    int m_nAlign = 0; // 0 left, 1 centre, 2 right
    BOOL m_bAnchorSet = FALSE;
    int m_nMaxWidth = 0;
    BOOL m_bMaxSet = FALSE;

    // The box's rectangle (in its parent's coordinates) for its text now.
    CRect ComputeRect();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Hooked onto the list view's header: the sort mark and the clicks that
// sort.
class CTreeListHeader : public CWnd {
public:
    int m_nSortColumn = -1;
    int m_nSortDirection = 0;
    BOOL m_bPressed = FALSE;
    CTreeListCtrl* m_pTree = nullptr;

    void SetSortMark(int nColumn, int nDirection);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The sorted column is owner-drawn: its text and the sort triangle.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void DrawSortedItem(const DRAWITEMSTRUCT* pDraw);
};

class CTreeListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CTreeListCtrl)
public:
    enum { Indent = 19, TypeAheadTimer = 237 };

    CTreeListCtrl();
    ~CTreeListCtrl() override;

    // dwStyle: tree-view style bits in the low word, window bits in the
    // high word; dwExStyle: the TLX_ flags.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwExStyle);
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override
    {
        return Create(dwStyle, rect, pParentWnd, nID, 0);
    }

    // ---- Items ----
    HTREEITEM InsertItem(LPCSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    // An item with the parts that nMask names (TVIF_TEXT, TVIF_IMAGE,
    // TVIF_SELECTEDIMAGE, TVIF_PARAM, TVIF_STATE) set as it is made: one
    // step where InsertItem and a SetItem call for each part take several.
    HTREEITEM InsertItem(UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                         LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    // Many items inserted or deleted together: between the two calls
    // (which nest) the rows are not kept, nothing is drawn and the user
    // sees one wait cursor; the end brings the rows, their selection, focus
    // and scroll position up to date in one pass and draws once. Rows that
    // go while selected are news to the parent as they go. Anything that
    // asks for a row meanwhile brings the rows up to date first.
    void BeginUpdate();
    void EndUpdate();
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    BOOL EnsureVisible(HTREEITEM hItem);
    BOOL HideItem(HTREEITEM hItem, BOOL bHide);
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode);
    HTREEITEM GetChildItem(HTREEITEM hItem);
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem);
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem);
    HTREEITEM GetParentItem(HTREEITEM hItem);
    HTREEITEM GetRootItem() { return m_root.Handle(); }
    HTREEITEM GetSelectedItem() { return GetNextItem(TVI_ROOT, TVGN_CARET); }
    // TVGN_CARET selects the item and gives it the focus without scrolling:
    // callers that want it seen call EnsureVisible.
    BOOL Select(HTREEITEM hItem, UINT nCode);
    BOOL SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
    // The selection becomes the given items, as if it were cleared and each
    // item selected in turn (with bReveal, revealed first as EnsureVisible
    // reveals it), the last one through SelectItem; items that have no row
    // then are passed over. The list view hears of it in a few messages
    // however many rows change, the rows are drawn once and scroll at most
    // once; the change is no news to the parent, which asked for it.
    BOOL SelectItems(const std::vector<HTREEITEM>& items, BOOL bReveal);
    BOOL GetItem(TVITEMA* pItem);
    BOOL SetItem(TVITEMA* pItem);
    CString GetItemText(HTREEITEM hItem, int nColumn = 0);
    BOOL SetItemText(HTREEITEM hItem, LPCSTR lpszText, int nColumn = 0);
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage, int nColumn = 0);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask);
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    DWORD_PTR GetItemData(HTREEITEM hItem);
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL SetCellAttributes(HTREEITEM hItem, int nColumn, UINT nFlags, LPCSTR lpszText, int nImage, CFont* pFont,
                           COLORREF crText);
    virtual BOOL SortChildren(HTREEITEM hItem, int nColumn, BOOL bAscending, PFNTVCOMPARE pfnCompare,
                              LPARAM lParamSort);
    HTREEITEM GetItemAtRow(int nRow);
    int FindRow(HTREEITEM hItem);
    BOOL RedrawItems(HTREEITEM hFirst, HTREEITEM hLast);
    CImageList* SetImageList(CImageList* pImageList, int nKind);
    CImageList* GetImageList(int nKind);

    // ---- Look and hit tests ----
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly);
    int HitTest(CPoint pt, UINT* pFlags);
    void AutoSizeColumn(int nColumn);
    int GetColumnCount();
    int GetIndentation(HTREEITEM hItem);
    DWORD GetTreeStyle() const { return m_dwTreeStyle; }
    DWORD GetExtendedFlags() const { return m_dwExStyle; }
    int GetRowHeight() const { return m_nRowHeight; }
    CTreeListHeader& GetHeader() { return m_header; }
    CTreeListEdit& GetEdit() { return m_edit; }
    int GetEditColumn() const { return m_nEditColumn; }
    const CString& GetTypeAheadBuffer() const { return m_strTypeAhead; }

    // A handle that names a live item of this control, or null; TVI_ROOT
    // and null give the root when bRootOK.
    CTreeListItem* ItemOf(HTREEITEM hItem, BOOL bRootOK);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;

private:
    friend class CTreeListHeader;
    struct CRowWork;    // redraw suspension and wait cursor
    struct CHiddenWork; // list view changes that draw nothing

    BOOL Initialise();
    LRESULT Notify(NMHDR* pHeader);
    void NotifySelChanged(CTreeListItem* pItem, BOOL bSelected);
    // Every row deselected at once (the list view reports the list as a
    // whole): TVN_SELCHANGED for TVI_ROOT with action 0, "every entry".
    void NotifyAllDeselected();
    void NotifyItem(UINT nCode, CTreeListItem* pItem, UINT nAction, BOOL bOld, LRESULT* pResult = nullptr);

    BOOL MustHaveRow(CTreeListItem* pItem);
    // Opens the item's collapsed ancestors, outermost first, as revealing
    // it does. With pTop: the first row in view that the list would have,
    // kept showing the same item when rows come at or above it.
    void OpenAncestors(CTreeListItem* pItem, int* pTop);
    // Selects exactly the given rows (in order, each once), nSelectedNow
    // rows being selected now, in whichever of a few ways costs the list
    // view fewest messages. TRUE: only the rows added to pChanged changed;
    // FALSE: any row may have.
    BOOL SetSelectedRows(const std::vector<int>& rows, int nSelectedNow, std::vector<int>* pChanged);
    // Focuses the row; the rows stay where they stood.
    BOOL FocusRow(int nRow);
    // The item's row, -1 without one; with bCheck an item that must have no
    // row is not looked for.
    int RowOf(CTreeListItem* pItem, BOOL bCheck = TRUE);
    CTreeListItem* RowItem(int nRow) const
    {
        return nRow >= 0 && nRow < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(nRow)] : nullptr;
    }
    void GiveRow(CTreeListItem* pItem);
    // Rows come and go here only: the list view's count, selection and
    // focus follow.
    void InsertRows(int nAt, const std::vector<CTreeListItem*>& items);
    void RemoveRows(int nAt, int nCount);
    void MoveRowStates(int nAt, int nRemoved, int nInserted, const std::vector<int>& selected, int nFocus, int nMark);
    void InvalidateRowsFrom(int nRow);
    // nTopShift: rows that came (above 0) or went (below 0) before the
    // first row in view; the list scrolls with them, so that the rows in
    // view keep showing the same items.
    // nTopRow: the row to show first afterwards, -1 to leave it.
    void SetListCount(int nTopShift = 0, int nTopRow = -1);
    // While updating: the rows stop being kept; the states that stand are
    // noted first.
    void RowsGoStale();
    // The rows, their states and scroll position made again from the items.
    void FlushRows();
    // The rows that come or go at nAt, nCount of them, all before the first
    // row in view: the shift for SetListCount, or 0.
    int TopShiftFor(int nAt, int nCount);
    void RedrawScrollBar();
    void CollectSubtreeRows(CTreeListItem* pItem, std::vector<CTreeListItem*>& out);
    int InsertSubtreeRows(CTreeListItem* pItem, int nRow);
    void RemoveSubtreeRows(CTreeListItem* pItem, BOOL bWithOwnRow = FALSE);
    // The item whose row comes right before the item's row would be, or
    // null (row 0); pItem must be able to have a row.
    CTreeListItem* ItemWithRowBefore(CTreeListItem* pItem);
    CTreeListItem* PrevInPreorder(CTreeListItem* pItem);
    CTreeListItem* NextInPreorder(CTreeListItem* pItem, BOOL bRowsOnly);
    void DestroyChildren(CTreeListItem* pItem);
    void Unlink(CTreeListItem* pItem);
    void ChangeExpansion(CTreeListItem* pItem, UINT nCode, BOOL bClimb);
    int Depth(CTreeListItem* pItem);
    int ColumnText(CTreeListItem* pItem, int nColumn, CString* pOut);
    void SortLevel(CTreeListItem* pParent, int nColumn, BOOL bAscending, PFNTVCOMPARE pfnCompare, LPARAM lParam,
                   BOOL bRecurse);
    void DrawRow(const DRAWITEMSTRUCT* pDraw);
    void DrawLinesAndButton(HDC hdc, CTreeListItem* pItem, const RECT& row, int nRow, COLORREF crBack);
    CRect ButtonRect(CTreeListItem* pItem, const RECT& row);
    CRect TextRect(CTreeListItem* pItem, const RECT& row);
    BOOL OnBeginLabelEdit(NMLVDISPINFOA* pInfo);
    void OnEndLabelEdit(NMLVDISPINFOA* pInfo);
    void OnTypeAhead(UINT nKey);
    BOOL OnLButton(UINT message, CPoint pt);
    // Draws picture nImage of the list at (x, y) on a background of crBack.
    // Drawing through the image list costs more than the rest of a row, so
    // each picture is drawn once on the background into a strip kept here
    // and copied from there; the strip is made again when the list, its
    // size or count, or the background changes.
    void DrawPicture(HDC hdc, HIMAGELIST hList, int nImage, int x, int y, COLORREF crBack);
    void FreePictures();

    CTreeListItem m_root;
    // The item of every row, in row order.
    std::vector<CTreeListItem*> m_rows;
    // Raised while the control moves selection and focus with its rows:
    // those changes are no news to the parent.
    int m_nMovingStates = 0;
    // While the redraw is suspended: the first row that changed, and
    // whether the scroll bar is to be drawn again.
    int m_nDirtyFrom = -1;
    BOOL m_bScrollBarStale = FALSE;
    // Every live item but the root: a handle is checked here before use.
    CFlatHashSet<CTreeListItem*> m_live;
    DWORD m_dwTreeStyle = 0;
    DWORD m_dwExStyle = 0;
    int m_nRedrawSuspended = 0;
    // BeginUpdate's count, and what stood when the rows went stale: the
    // selected items, the focused and marked ones, the first row in view
    // and its item, the items whose rows went and the items changed since.
    int m_nUpdating = 0;
    BOOL m_bRowsStale = FALSE;
    CRowWork* m_pUpdateWork = nullptr;
    std::unordered_set<CTreeListItem*> m_staleSelected;
    std::vector<int> m_staleSelectedRows;
    CTreeListItem* m_pStaleFocus = nullptr;
    int m_nStaleFocus = -1;
    CTreeListItem* m_pStaleMark = nullptr;
    int m_nStaleMark = -1;
    CTreeListItem* m_pStaleTop = nullptr;
    int m_nStaleTop = 0;
    std::unordered_set<CTreeListItem*> m_staleGone;
    std::vector<CTreeListItem*> m_staleChanged;
    CTreeListItem* m_pDropHilite = nullptr;
    BOOL m_bInitialised = FALSE;
    CPen m_dottedPen;
    int m_nRowHeight = 0;
    CTreeListHeader m_header;
    CTreeListEdit m_edit;
    CPoint m_ptLastDown;
    int m_nEditColumn = -1;
    BOOL m_bEditAgain = FALSE;
    CString m_strTypeAhead;
    UINT_PTR m_nTypeAheadTimer = 0;
    // The strip of pictures (see DrawPicture).
    std::unique_ptr<MemoryBitmap> m_pictures;
    HIMAGELIST m_hPictureList = nullptr;
    COLORREF m_crPictureBack = 0;
    int m_nPictureCount = 0;
    SIZE m_pictureSize = {};
    std::vector<bool> m_pictureDrawn;
};
