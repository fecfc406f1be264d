// CKitMDIFrameWnd: the kit's multiple-document main frame. Besides the
// framework's MDI frame it docks and floats bars, carries the menu bar in
// place of the window menu, loads the workspace's saved state when it is
// loaded and saves it when it closes.
#pragma once

#include <vector>

#include "framework/MDIFrameWnd.h"
#include "toolbarkit/KitDockHost.h"

class CKitMenuBar;
class CKitRegistry;
class CKitToolBar;

class CKitMDIFrameWnd : public CKitDockHost<CMDIFrameWnd> {
    DECLARE_DYNCREATE(CKitMDIFrameWnd)
public:
    CKitMDIFrameWnd();
    ~CKitMDIFrameWnd() override;

    // The menu bar, once one was created in this frame: the frame then shows
    // no system menu of its own and gives its menus to the bar.
    CKitMenuBar* GetMenuBar() const { return m_pMenuBar; }
    void SetMenuBar(CKitMenuBar* pMenuBar);
    // Moves the menu of the window's menu line into the menu bar.
    void TakeWindowMenu();

    // The framework's LoadFrame, then the saved state of the workspace
    // (bars, docking, window placement) when the application has one.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    BOOL CreateClient(LPCREATESTRUCTA lpCreateStruct, CMenu* pWindowMenu) override;

    // The menu bar's keys (Alt, F10, Alt and a letter, and the keys of its
    // keyboard marking) come first.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Called before a popup of the menu bar opens, with the popup that will
    // show: the frame may change its items; FALSE keeps it closed.
    virtual BOOL OnShowPopupMenu(CMenu* pMenuPopup);

    // ---- The user's own toolbars ----
    // Their window ids (one per toolbar) run from nFirstID to nLastID.
    void EnableUserToolBars(UINT nFirstID, UINT nLastID);
    UINT GetFirstUserToolBarID() const { return m_nFirstUserToolBar; }
    UINT GetLastUserToolBarID() const { return m_nLastUserToolBar; }
    const std::vector<CKitToolBar*>& GetUserToolBars() const { return m_userToolBars; }
    BOOL IsUserToolBar(const CKitControlBar* pBar) const;
    CKitToolBar* FindUserToolBar(UINT nID) const;
    // A new empty toolbar with the name as title, floating in the middle of
    // the screen; null (after telling the user) when all ids are taken.
    CKitToolBar* CreateUserToolBar(LPCSTR lpszName);
    // FALSE when the bar is not one of the user's.
    BOOL DeleteUserToolBar(CKitToolBar* pBar);
    void RemoveAllUserToolBars();
    // The toolbars stored under the open key ("UserToolBar<id>": the title)
    // are made again; the old ones go first.
    void LoadUserToolBars(const CKitRegistry& key);
    void SaveUserToolBars(CKitRegistry& key) const;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    // The object of a user toolbar; the program may give its own kind.
    virtual CKitToolBar* NewUserToolBar();
    CKitToolBar* MakeUserToolBar(UINT nID, LPCSTR lpszName);
    UINT m_nFirstUserToolBar = 0;
    UINT m_nLastUserToolBar = 0;
    std::vector<CKitToolBar*> m_userToolBars;

    CKitMenuBar* m_pMenuBar = nullptr;
    // The MDI client's own procedure: the frame takes the menus that the
    // client would put into the window's menu line.
    WNDPROC m_pfnClientProc = nullptr;
    // The frames whose client runs ClientProc, linked: the procedure finds
    // its frame among them on each message without asking the system.
    HWND m_hWndHookedClient = nullptr;
    CKitMDIFrameWnd* m_pNextHookedFrame = nullptr;
    static CKitMDIFrameWnd* s_pFirstHookedFrame;
    static CKitMDIFrameWnd* FrameOfClient(HWND hWndClient);
    void UnhookClient();
    // The small frames are to come up above the frame at the next idle.
    BOOL m_bRaisePending = FALSE;
    static LRESULT CALLBACK ClientProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

public:
    // Saves the workspace's state (before the framework's close asks about
    // the documents), then closes as the framework does.
    void OnClose();
    // Alt and a letter opens the menu bar's popup of that letter.
    void OnSysCommand(UINT nID, LPARAM lParam);
    BOOL OnBarCheck(UINT nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    // Once the frame shows, the small frames it owns (floating panes and
    // bars shown while it was still hidden) come up above it again.
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void RaiseOwnedWindows();
    LRESULT OnKitRaiseFloating(WPARAM, LPARAM);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnCreateUserToolBarMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeleteUserToolBarMessage(WPARAM wParam, LPARAM lParam);

private:
    enum : UINT_PTR { kRaiseTimer = 0x4B52, kReshowTimer = 0x4B53 };
    enum : UINT { kRaiseDelay = 300, kReshowDelay = 150 };
    static void CALLBACK RaiseLater(HWND hWnd, UINT, UINT_PTR nIDEvent, DWORD);
    static void CALLBACK ReshowRaised(HWND hWnd, UINT, UINT_PTR nIDEvent, DWORD);
    // Whether the raise takes the window off the display for a moment (a
    // small frame of this frame, a topmost window of the program).
    BOOL IsRaisedWindow(HWND hWnd) const;
    // A window of the program that the raise leaves alone lies above the
    // frame (a combo box's drop-down list, a dialog).
    BOOL IsRaiseBlocked() const;
    // The small frames taken off the display, to show again where they
    // stood.
    struct SRaised {
        HWND hWnd;
        RECT rcWindow;
    };
    std::vector<SRaised> m_raised;

public:

    DECLARE_MESSAGE_MAP()
};
