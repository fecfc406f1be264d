// CViewportController: the base of a viewport's editing controller. It
// takes over the host window's messages (CHookWnd), lets only the messages
// an editor acts on through to its message map, and keeps a listener list
// with the model and the viewport.
//
// The process-wide capture owner is the controller that runs a drag: it
// sees every message of every viewport first.
#pragma once

#include "editing/ControllerEventSource.h"
#include "framework/HookWnd.h"
#include "model/Component.h"

class CDiagramModel;
class CDiagramViewport;
class CSelection;

class CViewportController : public CHookWnd {
public:
    CViewportController();
    // Releases the listeners of the list; the hook lets go of the window.
    ~CViewportController() override;

    // Attach; the editing controller adds its own set-up after it.
    virtual BOOL AttachTo(CWnd* pHost, CDiagramViewport* pViewport);
    // Stores host and viewport and takes over the host's messages.
    virtual BOOL Attach(CWnd* pHost, CDiagramViewport* pViewport);
    virtual void SetViewport(CDiagramViewport* pViewport);

    // The editor's geometry rules, which the editing controller supplies.
    // With Shift during rectangle-like tools: both offsets from the press
    // point become as large as the larger one, each keeping its sign.
    virtual void ConstrainToSquare(const POINT* pBase, POINT* pPoint) = 0;
    // The segment from the base becomes horizontal or vertical.
    virtual void ConstrainToAxis(const POINT* pBase, POINT* pPoint) = 0;
    virtual void SnapComponentToGrid(CComponent* pComponent, int nAnchor) = 0;
    virtual void KeepComponentInPage(CComponent* pComponent) = 0;

    // What the viewport paints and hit-tests of the editor's state: the
    // selection (the last entry is the primary one; NULL while there is
    // none to keep) and whether a component shows vertex handles.
    virtual CComponentList* GetSelection() { return nullptr; }
    // The selection itself, which hears every change of the diagram.
    virtual CSelection* GetSelectionObject() { return nullptr; }
    // The editing state the status bar tells (0 to 57), or -1 for a
    // controller that has none.
    virtual int GetStatusState() { return -1; }
    virtual BOOL UsesVertexHandles(CComponent* pComponent);

    // The message filter: mouse messages, WM_CTLCOLOR (and its forms per
    // control type), WM_SETCURSOR,
    // WM_CONTEXTMENU, WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_COMMAND and WM_TIMER
    // go on to the message map; every other message answers FALSE.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    CControllerEventSource* GetEventSource() { return &m_source; }
    CDiagramModel* GetModel() { return m_source.GetModel(); }
    void SetModel(CDiagramModel* pModel) { m_source.SetModel(pModel); }
    CDiagramViewport* GetViewport() { return m_source.GetViewport(); }
    CWnd* GetHostWnd() const { return m_pHostWnd; }

    // The controller that sees every message first while it drags.
    static CViewportController* GetCaptureOwner();
    // Nothing when it already is the owner; otherwise the previous owner's
    // capture is released and the new owner's host window captures the
    // mouse.
    static void SetCaptureOwner(CViewportController* pOwner);
    // For tests: forget the owner without touching the mouse capture.
    static void ResetCaptureOwner();

protected:
    // Whether the message filter lets the message through.
    static BOOL IsFilteredMessage(UINT message);

    CControllerEventSource m_source;
    CWnd* m_pHostWnd = nullptr;
};
