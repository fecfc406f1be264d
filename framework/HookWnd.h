// CHookWnd: a window object that handles another object's window's messages
// first. It makes no window and does not subclass the one it hooks: it only
// shares that window's handle, and the window's owner offers each message to
// the hook (OnWndMsg) before handling it itself, skipping its own handling
// when the hook answers TRUE. The hook never destroys the window and is not
// entered in the map from handles to window objects.
#pragma once

#include "framework/Wnd.h"

class CHookWnd : public CWnd {
    DECLARE_DYNAMIC(CHookWnd)
public:
    CHookWnd() = default;
    // Lets go of the handle first, so that the window outlives the hook.
    ~CHookWnd() override;

    // Called by a handler while the hook dispatches a message: TRUE consumes
    // the message, FALSE lets the owner process it as well.
    virtual void SetMsgHandled(BOOL bHandled);
    // Takes the host's window handle (a second call replaces it); FALSE and
    // nothing changed for a null host.
    virtual BOOL HookWindow(CWnd* pWnd);
    virtual void UnhookWindow();
    virtual BOOL IsHooked();

    // The owner's entry: FALSE at once while unhooked; otherwise the message
    // map's dispatch, whose answer a handler's SetMsgHandled overrides.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    // Default processing of a hooked message is the owner's: nothing runs
    // here.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bResultSet = FALSE;
    BOOL m_bResult = FALSE;
    BOOL m_bHooked = FALSE;
};
