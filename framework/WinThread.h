// CWinThread: a thread of the program with its message loop: messages are
// pre-translated by the windows they are for, and the time the queue stands
// empty goes to idle processing (command UI updates, freeing temporary
// wrappers).
#pragma once

#include <windows.h>
#include "framework/CmdTarget.h"

class CWnd;

// The thread's main window as a member that reads and writes the program's
// one main window (AfxGetMainWnd), so that the two can never disagree.
class CMainWndRef {
public:
    operator CWnd*() const;
    CWnd* operator->() const { return *this; }
    CMainWndRef& operator=(CWnd* pWnd);
    CMainWndRef() = default;
    CMainWndRef(const CMainWndRef&) = delete;
    CMainWndRef& operator=(const CMainWndRef&) = delete;
};

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread() = default;
    ~CWinThread() override = default;

    CMainWndRef m_pMainWnd;

    virtual BOOL InitInstance() { return TRUE; }
    // The message loop: runs until WM_QUIT and answers ExitInstance's code.
    virtual int Run();
    // Called by the message loop while its queue is empty, lCount counting
    // the calls since the last message that was not a repeat. The first call
    // (0) updates the command UI of the main window and its descendants;
    // every call frees the temporary wrappers that FromHandle made while
    // messages were handled: nobody may keep one past the message that
    // produced it. Nonzero asks for another idle call.
    virtual BOOL OnIdle(LONG lCount);
    // The exit code of the thread: the wParam of its WM_QUIT.
    virtual int ExitInstance();
    // Lets the windows from the message's target up to the main window
    // translate it (accelerators, dialog keys); TRUE when one did.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Takes one message from the queue and hands it on; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // FALSE for the messages that come on their own and must not start the
    // idle processing again: a mouse move to where the cursor already was,
    // paints and the caret's blink timer.
    virtual BOOL IsIdleMessage(MSG* pMsg);

    // The message being handled.
    MSG m_msgCur{};

private:
    POINT m_ptCursorLast{-1, -1};
    UINT m_nMsgLast = 0;
};
