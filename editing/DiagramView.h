// CDiagramViewBase: the document view that fills every diagram child frame.
// It embeds one CViewViewport for its whole life and decides little itself:
// it attaches the viewport to its window and to the diagram, lets the
// viewport see every window message and every command first, hands the
// framework's drawing hooks to it, reports the controller's state to the
// status bar when it is activated, and shows a tool tip with the name of the
// component under the mouse.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "document/IDiagramEventSink.h"
#include "model/RefPtr.h"
#include "editing/FormatTarget.h"
#include "editing/ViewViewport.h"
#include "framework/String.h"
#include "framework/View.h"

class CComponent;
class CDiagramModel;
class CToolTipCtrl;

// The tip text travels in the notification's own buffer of this many bytes,
// its terminating zero included.
constexpr int TOOLTIP_TEXT_BUFFER = 80;

// Copies a tip text into the notification's buffer, cut to fit: never a byte
// past the buffer, always a terminating zero.
void CopyToolTipText(char (&buffer)[TOOLTIP_TEXT_BUFFER], LPCSTR pszText);

class CDiagramViewBase : public CView, public IFormatTarget {
    DECLARE_DYNCREATE(CDiagramViewBase)
public:
    CDiagramViewBase();
    ~CDiagramViewBase() override;

    CViewViewport* GetViewport() { return &m_viewport; }
    // The diagram this view shows. The view of the application answers its
    // document's diagram; the base view has none.
    virtual CDiagramModel* GetDiagramModel();

    // What the toolbars see of the view.
    HWND GetFormatWindow() const override { return m_hWnd; }
    CDiagramModel* GetFormatDiagram() override { return GetDiagramModel(); }

    // The framework's hooks.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // Printing and print preview: the viewport prints the diagram as a grid
    // of pages; the preview shows them in the kit's preview view with the
    // preview dialog bar as its tool bar.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnFilePrintPreview();
    // The Options sheet for this view, opened on its Grid & Rulers page.
    void OnRulersAndGrid();

    // Tool tips: the component under the device point names the tip. 1 when
    // a component was found.
    int HitTestToolTip(POINT point);
    // The framework's tool hit test: the view itself is the tool while a
    // component is under the point; -1 otherwise.
    virtual INT_PTR OnToolHitTest(POINT point, TTTOOLINFOA* pTI);
    const CString& GetToolTipText() const { return m_strToolTip; }
    CComponent* GetToolTipComponent() const { return m_pToolTipComponent; }
    CToolTipCtrl* GetToolTipCtrl() const { return m_pToolTip.get(); }

protected:
    void OnDraw(CDC* pDC) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    // A double click that no layer of the view used runs the command the
    // user gave it on the Customize sheet's Mouse page (or beeps).
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    BOOL OnToolTipNeedText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);

    CViewViewport m_viewport;
    CComponent* m_pToolTipComponent = nullptr;
    CString m_strToolTip;

    DECLARE_MESSAGE_MAP()

private:
    // Hears the diagram's changes for the tip: the component it names may
    // have left the diagram, or moved from under the mouse. The view
    // decides its lifetime.
    class CToolTipSink : public TInterfacePair<IDiagramEventSink> {
    public:
        explicit CToolTipSink(CDiagramViewBase* pView) : m_pView(pView) {}
        bool QueryInterface(const GUID& iid, void** ppOut) override;
        LONG AddRef() override { return 1; }
        LONG Release() override { return 1; }
        void OnDiagramEvent(IDiagramModel* pSource, CDiagramCommand* pCommand) override;

    private:
        CDiagramViewBase* m_pView;
    };

    // Shows and hides the tips of the view as the mouse moves over it.
    void RelayToolTipMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CancelToolTips();
    // After a change of the diagram the tip stays only while the component
    // it names is still the one under the mouse.
    void FollowDiagramChange();
    void WatchDiagram(CDiagramModel* pModel);

    std::unique_ptr<CToolTipCtrl> m_pToolTip;
    CToolTipSink m_toolTipSink{this};
    CRefPtr<CDiagramModel> m_pWatched; // while listening
};
