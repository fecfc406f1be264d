// The message loop: it idles while the queue is empty, with a count that
// only a real change starts again, and its idle processing frees the
// temporary wrappers that handling messages made, leaving the handles they
// wrapped alone.
#include <gtest/gtest.h>

#include <vector>

#include "framework/AfxMessages.h"
#include "framework/CmdUI.h"
#include "framework/DC.h"
#include "framework/HandleMap.h"
#include "framework/WinThread.h"
#include "framework/Wnd.h"

TEST(WinThread, IdleFreesTheTemporaryWrappersAndKeepsTheirHandles)
{
    auto& dcs = afx_detail::CHandleMap<HDC, CDC>::Instance();
    auto& objects = afx_detail::CHandleMap<HGDIOBJ, CGdiObject>::Instance();
    auto& windows = afx_detail::CHandleMap<HWND, CWnd>::Instance();
    AfxDeleteTempMaps();

    HDC hDC = ::CreateCompatibleDC(nullptr);
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    CDC::FromHandle(hDC);
    CGdiObject::FromHandle(::GetStockObject(BLACK_PEN));
    CWnd::FromHandle(hWnd);
    // An owned wrapper is not temporary and outlives the idle time.
    CPen owned;
    ASSERT_TRUE(owned.CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
    EXPECT_EQ(dcs.TemporaryCount(), 1u);
    EXPECT_EQ(objects.TemporaryCount(), 1u);
    EXPECT_EQ(windows.TemporaryCount(), 1u);

    CWinThread thread;
    EXPECT_FALSE(thread.OnIdle(0));
    EXPECT_EQ(dcs.TemporaryCount(), 0u);
    EXPECT_EQ(objects.TemporaryCount(), 0u);
    EXPECT_EQ(windows.TemporaryCount(), 0u);
    EXPECT_EQ(CPen::FromHandle(owned), &owned);
    EXPECT_NE(::GetObjectType(hDC), 0u);
    EXPECT_TRUE(::IsWindow(hWnd));

    ::DestroyWindow(hWnd);
    ::DeleteDC(hDC);
}

namespace {

// A thread that records its idle calls. Each round of idle time ends at
// lCount 2 by posting the next step: a message to handle, then WM_QUIT.
class CIdleThread : public CWinThread {
public:
    BOOL OnIdle(LONG lCount) override
    {
        counts.push_back(lCount);
        if (lCount < 2)
            return TRUE;
        if (++rounds == 1)
            ::PostThreadMessageA(::GetCurrentThreadId(), WM_APP, 0, 0);
        else
            ::PostQuitMessage(7);
        return FALSE;
    }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        handled.push_back(pMsg->message);
        return CWinThread::PreTranslateMessage(pMsg);
    }
    std::vector<LONG> counts;
    std::vector<UINT> handled;
    int rounds = 0;
};

} // namespace

TEST(WinThread, TheLoopIdlesWithGrowingCountsAndEndsOnQuit)
{
    CIdleThread thread;
    EXPECT_EQ(thread.Run(), 7);
    // A handled message starts the idle count again.
    EXPECT_EQ(thread.counts, (std::vector<LONG>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(thread.handled, (std::vector<UINT>{WM_APP}));
}

TEST(WinThread, RepeatedMovesAndPaintsDoNotRestartIdleTime)
{
    CWinThread thread;
    MSG msg{};
    msg.message = WM_MOUSEMOVE;
    msg.pt = {10, 20};
    EXPECT_TRUE(thread.IsIdleMessage(&msg));
    EXPECT_FALSE(thread.IsIdleMessage(&msg));
    msg.message = WM_NCMOUSEMOVE;
    EXPECT_TRUE(thread.IsIdleMessage(&msg));
    msg.pt = {11, 20};
    EXPECT_TRUE(thread.IsIdleMessage(&msg));
    EXPECT_FALSE(thread.IsIdleMessage(&msg));
    for (UINT message : {UINT(WM_PAINT), UINT(0x0118)}) {
        msg.message = message;
        EXPECT_FALSE(thread.IsIdleMessage(&msg)) << message;
    }
    for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_COMMAND), UINT(WM_TIMER)}) {
        msg.message = message;
        EXPECT_TRUE(thread.IsIdleMessage(&msg)) << message;
    }
}

namespace {

// A window that counts the idle updates of its command UI.
class CIdleProbe : public CWnd {
public:
    int updates = 0;
    WPARAM lastDisable = 0;

protected:
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
    {
        ++updates;
        lastDisable = wParam;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleProbe, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CIdleProbe::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

} // namespace

TEST(WinThread, FirstIdleCallUpdatesTheVisibleMainWindowAndItsDescendants)
{
    CIdleProbe mainWnd;
    CIdleProbe child;
    CIdleProbe grandChild;
    ASSERT_TRUE(mainWnd.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    ASSERT_TRUE(child.CreateEx(0, "STATIC", "", WS_CHILD, 0, 0, 20, 20, mainWnd.m_hWnd, nullptr));
    ASSERT_TRUE(grandChild.CreateEx(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, child.m_hWnd, nullptr));
    // Below a window the framework does not know.
    HWND hPlain = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 25, 0, 20, 20, mainWnd.m_hWnd, nullptr, nullptr,
                                    nullptr);
    ASSERT_NE(hPlain, nullptr);
    CIdleProbe underPlain;
    ASSERT_TRUE(underPlain.CreateEx(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, hPlain, nullptr));
    CWinThread thread;
    thread.m_pMainWnd = &mainWnd;
    EXPECT_EQ(AfxGetMainWnd(), &mainWnd);

    // Nothing to update while the main window is hidden.
    thread.OnIdle(0);
    EXPECT_EQ(mainWnd.updates, 0);
    mainWnd.ShowWindow(SW_SHOWNA);
    thread.OnIdle(0);
    thread.OnIdle(1);
    for (CIdleProbe* p : {&mainWnd, &child, &grandChild, &underPlain}) {
        EXPECT_EQ(p->updates, 1);
        EXPECT_EQ(p->lastDisable, WPARAM(TRUE));
    }
    thread.m_pMainWnd = nullptr;
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    thread.OnIdle(0);
    EXPECT_EQ(mainWnd.updates, 1);
}

namespace {

// A main window that keeps F1 presses from its children; the child counts
// the key presses that reach it.
class CKeyEater : public CWnd {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override { return pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1; }
};

class CKeyCounter : public CWnd {
public:
    std::vector<WPARAM> keys;

protected:
    LRESULT OnKeyDown(WPARAM wParam, LPARAM)
    {
        keys.push_back(wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeyCounter, CWnd)
ON_MESSAGE(WM_KEYDOWN, &CKeyCounter::OnKeyDown)
END_MESSAGE_MAP()

} // namespace

TEST(WinThread, MessagesArePreTranslatedUpToTheMainWindow)
{
    CKeyEater mainWnd;
    CKeyCounter child;
    ASSERT_TRUE(mainWnd.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    ASSERT_TRUE(child.CreateEx(0, "STATIC", "", WS_CHILD, 0, 0, 20, 20, mainWnd.m_hWnd, nullptr));
    CWinThread thread;
    thread.m_pMainWnd = &mainWnd;
    child.PostMessage(WM_KEYDOWN, VK_F1);
    child.PostMessage(WM_KEYDOWN, VK_F2);
    ::PostQuitMessage(3);
    EXPECT_EQ(thread.Run(), 3);
    EXPECT_EQ(child.keys, (std::vector<WPARAM>{VK_F2}));
    thread.m_pMainWnd = nullptr;
}

namespace {

// Moves the focus to another window in the middle of its idle update and
// notes the focus that the update pass reports before and after.
class CFocusMover : public CWnd {
public:
    HWND hMoveTo = nullptr;
    HWND hBefore = nullptr;
    HWND hAfter = nullptr;

protected:
    LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM)
    {
        hBefore = AfxGetUpdateFocus();
        ::SetFocus(hMoveTo);
        hAfter = AfxGetUpdateFocus();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFocusMover, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFocusMover::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

} // namespace

TEST(WinThread, TheIdleUpdateAsksTheFocusOnceForAllItsCommands)
{
    // A dialog window passes the focus on from a control being disabled.
    HWND hDlg = ::CreateWindowExA(0, "#32770", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_NE(hDlg, nullptr);
    CFocusMover mainWnd;
    ASSERT_TRUE(mainWnd.SubclassWindow(hDlg));
    CWnd first, second;
    ASSERT_TRUE(first.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 50, 20, hDlg, nullptr));
    ASSERT_TRUE(second.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 60, 0, 50, 20, hDlg, nullptr));
    ::SetForegroundWindow(hDlg);
    ::SetFocus(first.m_hWnd);
    ASSERT_EQ(::GetFocus(), first.m_hWnd);

    CWinThread thread;
    thread.m_pMainWnd = &mainWnd;
    mainWnd.hMoveTo = second.m_hWnd;
    thread.OnIdle(0);
    // The answer of the pass's first question serves the whole pass; the
    // next question outside a pass asks the system.
    EXPECT_EQ(mainWnd.hBefore, first.m_hWnd);
    EXPECT_EQ(mainWnd.hAfter, first.m_hWnd);
    EXPECT_EQ(AfxGetUpdateFocus(), second.m_hWnd);

    {
        CUpdatePass pass;
        struct Case {
            HWND hWnd;
            BOOL bWithin;
        };
        // Asked in turn about different windows, each gets its own answer.
        for (const Case& c : {Case{second.m_hWnd, TRUE}, Case{first.m_hWnd, FALSE}, Case{hDlg, TRUE},
                              Case{second.m_hWnd, TRUE}, Case{nullptr, FALSE}})
            EXPECT_EQ(AfxIsUpdateFocusWithin(c.hWnd), c.bWithin) << c.hWnd;
        // A control disabled while it has the focus gives it on, and the
        // pass sees where it went.
        CCmdUI state;
        state.m_pOther = &second;
        state.Enable(FALSE);
        EXPECT_EQ(::GetFocus(), first.m_hWnd);
        EXPECT_EQ(AfxGetUpdateFocus(), first.m_hWnd);
        EXPECT_FALSE(AfxIsUpdateFocusWithin(second.m_hWnd));
        EXPECT_TRUE(AfxIsUpdateFocusWithin(first.m_hWnd));
    }
    thread.m_pMainWnd = nullptr;
    first.DestroyWindow();
    second.DestroyWindow();
    mainWnd.DestroyWindow();
}
