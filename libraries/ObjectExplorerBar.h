// CObjectExplorerBar: the Object Explorer pane of a diagram window. A
// tree-list shows the diagram's component tree (one entry for the diagram,
// one per component, nested as the components are), follows every command
// the diagram executes or undoes, keeps its selection in step with the
// view's in both directions and renames components whose entries the user
// edits, through an undoable command.
#pragma once

#include <vector>

#include "document/IDiagramEventSink.h"
#include "framework/FlatHashMap.h"
#include "framework/ImageList.h"
#include "model/Component.h"
#include "model/RefPtr.h"
#include "toolbarkit/KitSizingControlBar.h"
#include "toolbars/TreeListCtrl.h"

class CChangeRecord;
class CComponent;
class IEditorSelection;
class CDiagramModel;
class CDiagramViewBase;
class CView;

class CObjectExplorerBar : public CKitSizingControlBar, public TInterfacePair<IDiagramEventSink> {
public:
    enum { TreeId = 504 };

    CObjectExplorerBar() = default;
    ~CObjectExplorerBar() override;

    BOOL Create(CView* pView, LPCSTR lpszWindowName, CWnd* pParentWnd, CSize sizeDefault, BOOL bHasGripper, UINT nID,
                DWORD dwStyle);

    // ---- IDiagramEventSink, counted as the engine counts ----
    bool QueryInterface(const GUID& iid, void** ppOut) override;
    LONG AddRef() override { return ++m_nRefs; }
    LONG Release() override { return --m_nRefs; }
    void OnDiagramEvent(IDiagramModel* pSource, CDiagramCommand* pCommand) override;

    CTreeListCtrl& GetTree() { return m_tree; }
    // The entry of the component, or null; constant time.
    HTREEITEM FindEntry(CComponent* pComponent) const;
    HTREEITEM GetDiagramEntry() const { return m_hDiagram; }
    // The picture of a component's entry.
    static int PictureOf(CComponent* pComponent);
    // The components whose entries the user deselected and the view has not
    // yet been told of.
    int GetPendingCount() const { return static_cast<int>(m_pending.size()); }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    IEditorSelection* GetEditorSelection();
    void FillTree();
    // The component whose entry holds the component's entry.
    static CComponent* ParentOf(CComponent* pComponent);
    void AddComponentItem(CComponent* pComponent);
    // The last entry under the parent entry for the component, with its
    // name (or the text given) and picture; null when the tree refuses it.
    HTREEITEM InsertEntry(CComponent* pComponent, int nPicture, HTREEITEM hParent, LPCSTR lpszText = nullptr);
    // A component that changed its container: its entry moves under the
    // container's entry, or goes when the container has none.
    void ShowWhereItStands(CComponent* pComponent);
    void OnNotice(CChangeRecord& notice, CComponentList* pComponents);
    // The entries of renamed components show their names; with none named
    // (components about to enter were), the rows on the screen are read
    // again.
    void ShowNewNames(CComponentList* pList);
    // Deletes an entry with its subtree and forgets the components in it.
    void DeleteEntry(HTREEITEM hEntry);
    void ForgetSubtree(HTREEITEM hEntry);
    void SelectFromView(CComponentList* pList);
    void OnSelChanged(const NMTREEVIEWA* pInfo);
    void OnEndLabelEdit(const NMTVDISPINFOA* pInfo);
    void OnProperties();
    void LayoutTree();
    void MakeImages();

    CTreeListCtrl m_tree;
    BOOL m_bBusy = FALSE;
    // Raised while the pane follows a notice of the diagram.
    BOOL m_bFollowing = FALSE;
    CImageList m_images;
    CDiagramViewBase* m_pView = nullptr;
    CDiagramModel* m_pModel = nullptr;
    // Held by reference: a component deselected here stays alive even when
    // a command takes it out of the diagram before the view hears of it.
    std::vector<CRefPtr<CComponent>> m_pending;
    // Every component's entry; filled once for every component of a diagram
    // when it opens, so without an allocation per entry.
    CFlatHashMap<CComponent*, HTREEITEM> m_entries;
    HTREEITEM m_hDiagram = nullptr;
    LONG m_nRefs = 0;
};
