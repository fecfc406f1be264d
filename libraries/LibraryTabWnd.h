// CLibraryTabWnd: the open libraries of one diagram window as tabs stacked
// vertically, with the item view of the current library between its tab and
// the tabs below it. It listens to the document's diagram (code 9 names a
// library to open) and tells it which libraries the user opened (10) and
// closed (11). Every change of a library runs backup, change, save; a save
// that fails puts the backup back.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "document/IDiagramEventSink.h"
#include "framework/Wnd.h"
#include "libraries/LibraryItemView.h"
#include "libraries/LibraryViewStyle.h"
#include "libraries/SharedLibraries.h"
#include "model/RefCount.h"

class CDiagramDocBase;
class CSymbolLibrary;
class CW2KFileDialog;

class CLibraryTabWnd : public CWnd, public TInterfacePair<IDiagramEventSink>, public ILibraryChangeListener {
public:
    enum { kControlId = 501, kHoverTimer = 1 };

    explicit CLibraryTabWnd(CDiagramDocBase* pDoc = nullptr);
    ~CLibraryTabWnd() override;

    virtual BOOL CanEditIcon() { return TRUE; }
    // Edits the item's icon (at that size) in the installed picture editor;
    // TRUE when the user changed it (the caller saves the library).
    virtual BOOL EditIcon(CSymbolLibrary* pLibrary, int nIndex, int nSize);
    virtual BOOL CanAcceptData(COleDataObject*) { return TRUE; }
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    virtual void DrawTab(HDC hdc, int left, int top, int right, int bottom, int nIndex);
    virtual int HitTestTab(int x, int y) const;

    void SetStyle(std::unique_ptr<CLibraryViewStyle> pStyle) { m_pStyle = std::move(pStyle); }
    CLibraryViewStyle* GetStyle() const { return m_pStyle.get(); }
    CLibraryItemView& GetItemView() { return m_view; }

    BOOL OpenLibrary(LPCSTR lpszPath);
    int OpenLibraryByName(LPCSTR lpszName);
    int NewLibrary();
    int CloseLibrary(int nIndex);
    BOOL SelectLibrary(int nIndex);
    int SaveLibrary(int nIndex);
    void BackupCurrent();
    void RestoreBackup();
    BOOL IsUntitled(int nIndex) const;
    CString GetLibraryName(int nIndex) const;
    int GetLibraryCount() const { return static_cast<int>(m_libraries.size()); }
    int GetCurrentIndex() const { return m_nCurrent; }
    CSymbolLibrary* GetLibrary(int nIndex) const;
    int GetTabHeight() const { return m_nTabHeight; }

    // Refuses a read-only library; else backs it up, runs the change and
    // saves; a failed save (or an error while saving, which is reported)
    // puts the backup back. TRUE when the change was saved.
    BOOL ChangeCurrent(const std::function<bool(CSymbolLibrary&)>& change);

    // The text a tab shows for a name in that width.
    static CString ShortenTabName(HDC hdc, const CString& strName, int nTabWidth);

    // IDiagramEventSink, with its count: the window holds a reference of its
    // own, so that the diagram's release never deletes it.
    bool QueryInterface(const GUID&, void** ppOut) override;
    LONG AddRef() override { return ++m_nRefs; }
    LONG Release() override { return --m_nRefs; }
    LONG GetRefCount() const { return m_nRefs; }
    void OnDiagramEvent(IDiagramModel* pSource, CDiagramCommand* pCommand) override;
    void OnLibraryChanged(CSymbolLibrary* pLibrary) override;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnNewLibrary();
    void OnCloseLibrary();
    void OnOpenLibrary();
    DECLARE_MESSAGE_MAP()

protected:
    // Asks for a library file; empty when cancelled. A seam for tests.
    virtual CString AskLibraryPath();
    virtual CString AskSaveAsPath(const CSymbolLibrary& library);

public:
    // The program's Save dialog for a library, set up for .lvl files in the
    // first library folder.
    std::unique_ptr<CW2KFileDialog> MakeSaveAsDialog();

protected:
    void Fire(int nCode, LPCSTR lpszPath);

private:
    void ShowBar();
    void RemoveUntitled();
    void LayoutView();

    CLibraryItemView m_view;
    // The Save dialog's initial folder, which it points to while it runs.
    CString m_strSaveAsFolder;
    CDiagramDocBase* m_pDoc;
    std::vector<std::shared_ptr<CSymbolLibrary>> m_libraries;
    std::unique_ptr<CSymbolLibrary> m_pBackup;
    int m_nCurrent = 0;
    int m_nHover = -1;
    BOOL m_bPressed = FALSE;
    BOOL m_bMenu = FALSE;
    int m_nTabHeight = 18;
    UINT_PTR m_nTimer = 0;
    CRect m_rcView;
    CFont m_tabFont;
    std::unique_ptr<CLibraryViewStyle> m_pStyle;
    LONG m_nRefs = 1;
    BOOL m_bAdvised = FALSE;
};
