// CMDIChildWnd: a document's frame inside the MDI frame's client window.
// It shows the menu and uses the shortcuts of its kind of document
// (m_hMenuShared, m_hAccelTable: the document template sets them before
// LoadFrame) while it is active; its view becomes active with it.
#pragma once

#include "framework/FrameWnd.h"

class CMDIFrameWnd;

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd() = default;
    ~CMDIChildWnd() override = default;

    // The menu shown in the MDI frame while this child is active; null for
    // the frame's own. Shared by the frames of a document kind: not the
    // child's to destroy.
    HMENU m_hMenuShared = nullptr;

    // Makes the child in pParentWnd's MDI client (the main window when
    // null); pContext reaches OnCreateClient.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                CMDIFrameWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    // Like the frame's, in the MDI client of pParentWnd (or the main
    // window); the menu is the shared one, not the resource's.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

    CMDIFrameWnd* GetMDIFrame() const;
    void MDIDestroy();
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();

    // MDI children go through the client window, which activates the next
    // one.
    BOOL DestroyWindow() override;
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The MDI frame's status bar shows the child's texts too.
    CWnd* GetMessageBar() override;
    // Shows this child's menu in the MDI frame when bActivate, or the
    // frame's own when the last child goes.
    void OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt);

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

public:
    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    // Maximized or restored, the child changes what the frame's title
    // shows: the frame's title follows at once.
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
