// CLibraryItemView: the items of the current library of a Library Bar as
// icons with labels, in the layout the options choose. The user selects,
// renames (in place), deletes and drags items here; it is also the drop
// target for new items. Every change goes through the tab window's backup
// and save (CLibraryTabWnd::ChangeCurrent).
#pragma once

#include "framework/Edit.h"
#include "framework/Font.h"
#include "framework/OleDropTarget.h"
#include "framework/Wnd.h"

class CLibraryItemView;
class COleDataSource;
class CLibraryTabWnd;
class CLibraryViewStyle;
class CSymbolLibrary;

class CLibraryRenameEdit : public CEdit {
public:
    CLibraryItemView* m_pView = nullptr;
    BOOL m_bCancel = FALSE;

    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKillFocus(CWnd* pNewWnd);
    UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()
};

class CLibraryDropTarget : public COleDropTarget {
public:
    CLibraryItemView* m_pView = nullptr;
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
};

class CLibraryItemView : public CWnd {
public:
    enum Part { partCell = 0, partIcon = 1, partLabel = 2 };
    enum { kControlId = 500, kMultiLineEditId = 502, kSingleLineEditId = 503 };

    CLibraryItemView();
    ~CLibraryItemView() override;

    BOOL CreateView(CWnd* pParent, int cx, int cy, UINT nID, DWORD dwStyle);
    void SetStyle(CLibraryViewStyle* pStyle) { m_pStyle = pStyle; }
    void SetTabWnd(CLibraryTabWnd* pTabWnd) { m_pTabWnd = pTabWnd; }
    void SetLibrary(CSymbolLibrary* pLibrary);
    CSymbolLibrary* GetLibrary() const { return m_pLibrary; }
    void SelectItem(int nIndex);
    int GetSelection() const { return m_nSelection; }
    virtual void RecalcLayout();
    virtual CRect GetItemRect(int nIndex, int nPart) const;
    int HitTestItem(int x, int y, int nPart) const;
    int GetColumns() const { return m_nColumns; }
    CLibraryViewStyle* GetStyle() const { return m_pStyle; }
    int GetScrollPosition() const { return m_nScroll; }

    // Rename in place: starts over the selected item's label; ends by
    // moving the focus back to the view.
    void StartRename();
    void EndRename();
    void CommitRename(const CString& strText);
    BOOL IsRenaming() const;

    // The commands (copy, delete, paste of the item context menu).
    void CopySelection();
    void DeleteSelection();
    void PasteFromClipboard();
    void EditSelectedIcon();
    void LoadSelectedIcon();

    // Drag and drop.
    virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    int GetDragIndex() const { return m_nDragIndex; }
    // The index a drop at the point inserts before: the nearest boundary
    // between two cells (between two rows in the list layouts).
    int HitTestInsert(int x, int y) const;
    // The cursor the mouse shows over the view: 3018 over an item.
    HCURSOR GetMouseCursor() const { return m_hMouseCursor; }

    // The lines a label shows of the name.
    CString GetLabelLine(HDC hdc, const CString& strName, int& nPosition, int nMaxWidth, BOOL bLast) const;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    UINT OnGetDlgCode();
    void OnSysColorChange();
    void OnEditCopy();
    void OnEditDelete();
    void OnEditPaste();
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnUpdateEditDelete(CCmdUI* pCmdUI);
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    void OnEditIcon();
    void OnLoadIcon();
    void OnUpdateLoadIcon(CCmdUI* pCmdUI);
    void OnUpdateEditIcon(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

protected:
    // The layout of the options (LibViewMode); a view may keep one of its own.
    virtual int Layout() const;
    // Items change only through a tab window, which backs up and saves: a
    // view without one (a preview) shows its library read-only.
    BOOL IsWritable() const;
    // The item at nIndex dragged out of the library (the drag loop runs in
    // RunDragLoop, which tests replace).
    void DragOut(int nIndex);
    virtual DROPEFFECT RunDragLoop(COleDataSource& source);

private:
    int CellWidth() const;
    int CellHeight() const;
    void SetScroll(int nPosition);

    CLibraryViewStyle* m_pStyle = nullptr;
    CSymbolLibrary* m_pLibrary = nullptr;
    CLibraryTabWnd* m_pTabWnd = nullptr;
    int m_nLineHeight = 12;
    int m_nColumns = 1;
    int m_nMargin = 0;
    int m_nLaidOutMode = -1; // the view mode RecalcLayout last used
    CFont m_font;
    CLibraryRenameEdit m_editMulti;
    CLibraryRenameEdit m_editSingle;
    CLibraryDropTarget m_dropTarget;
    int m_nSelection = -1;
    int m_nDragIndex = -1;
    int m_nScroll = 0;
    HCURSOR m_hMouseCursor = nullptr;
    int m_nRenameIndex = -1;
    BOOL m_bDropped = FALSE;
};
