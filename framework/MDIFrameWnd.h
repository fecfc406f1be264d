// CMDIFrameWnd: the main frame of a multiple-document program. Its client
// area holds the system's MDI client window (id AFX_IDW_PANE_FIRST, laid out
// like a view between the bars), whose children are the documents' frames
// (CMDIChildWnd). Commands go to the active child first; the window menu
// lists the children.
#pragma once

#include "framework/FrameWnd.h"

class CMDIChildWnd;
class CMenu;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd() = default;
    ~CMDIFrameWnd() override = default;

    // The MDI client window, once the frame exists.
    HWND m_hWndMDIClient = nullptr;

    // Makes the MDI client, listing the children in pWindowMenu (may be
    // null).
    virtual BOOL CreateClient(LPCREATESTRUCTA lpCreateStruct, CMenu* pWindowMenu);
    // The popup of hMenuBar that holds the window commands (searched from
    // the right), or null.
    virtual HMENU GetWindowMenuPopup(HMENU hMenuBar);

    // The active child, or null; *pbMaximized tells whether it is
    // maximized.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    void MDINext();
    void MDIPrev();
    void MDIIconArrange();
    void MDICascade(int nType = 0);
    void MDITile(int nType = MDITILE_HORIZONTAL);
    // Shows pFrameMenu with pWindowMenu as the window menu; answers the menu
    // shown before.
    CMenu* MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu);
    // Shows the active child's menu (its document kind's), or the frame's
    // own when no child is active, or hMenuAlt when given.
    void OnUpdateFrameMenu(HMENU hMenuAlt);

    CFrameWnd* GetActiveFrame() override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

public:
    BOOL OnMDIWindowCmd(UINT nID);
    void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);
    void OnWindowNew();

    DECLARE_MESSAGE_MAP()
};
