// The hook window: it sees a host window's messages and commands first, lets
// the host run what it leaves unhandled, and lets go cleanly whichever side
// goes first.
#include <gtest/gtest.h>

#include <memory>

#include "framework/HookWnd.h"
#include "resources/resource.h"

namespace {

// The host offers each message to its hook before handling it.
class CHost : public CWnd {
public:
    CHookWnd* pHook = nullptr;
    int hostSawChar = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT lResult = 0;
        if (pHook != nullptr && pHook->OnWndMsg(message, wParam, lParam, &lResult))
            return lResult;
        if (message == WM_CHAR)
            ++hostSawChar;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class CProbeHook : public CHookWnd {
public:
    int chars = 0, timers = 0, commands = 0;
    LRESULT defaultResult = -1;
    BOOL handledAnswer = -1; // -1: the handler does not call SetMsgHandled

protected:
    void OnChar(UINT, UINT, UINT)
    {
        ++chars;
        if (handledAnswer != -1)
            SetMsgHandled(handledAnswer);
    }
    void OnTimer(UINT_PTR)
    {
        ++timers;
        defaultResult = Default();
    }
    BOOL OnCopy(UINT)
    {
        ++commands;
        if (handledAnswer != -1)
            SetMsgHandled(handledAnswer);
        return FALSE; // the framework's dispatch alone would call it unhandled
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeHook, CWnd)
ON_WM_CHAR()
ON_WM_TIMER()
ON_COMMAND_EX(ID_EDIT_COPY, &CProbeHook::OnCopy)
END_MESSAGE_MAP()

} // namespace

TEST(HookWnd, SeesMessagesFirstOnlyWhileHooked)
{
    CHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr));
    CProbeHook hook;
    host.pHook = &hook;

    host.SendMessage(WM_CHAR, 'a', 1);
    EXPECT_EQ(0, hook.chars); // not hooked yet: transparent
    EXPECT_EQ(1, host.hostSawChar);
    EXPECT_FALSE(hook.OnCmdMsg(ID_EDIT_COPY, CN_COMMAND, nullptr, nullptr));

    EXPECT_FALSE(hook.HookWindow(nullptr));
    EXPECT_FALSE(hook.IsHooked());
    ASSERT_TRUE(hook.HookWindow(&host));
    EXPECT_EQ(host.m_hWnd, hook.m_hWnd);
    EXPECT_EQ(&host, CWnd::FromHandlePermanent(host.m_hWnd)); // the host stays the window's object

    host.SendMessage(WM_CHAR, 'b', 1);
    EXPECT_EQ(1, hook.chars);
    EXPECT_EQ(1, host.hostSawChar); // handled by the hook: the host skipped it

    hook.handledAnswer = FALSE; // handled, but the host is to run as well
    host.SendMessage(WM_CHAR, 'c', 1);
    EXPECT_EQ(2, hook.chars);
    EXPECT_EQ(2, host.hostSawChar);

    hook.handledAnswer = TRUE; // unhandled by the map's answer, consumed by the handler's
    EXPECT_EQ(0, host.SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_COPY, 0), 0));
    LRESULT lResult = 0;
    EXPECT_TRUE(hook.OnWndMsg(WM_COMMAND, MAKEWPARAM(ID_EDIT_COPY, 0), 0, &lResult));
    EXPECT_EQ(2, hook.commands);
    hook.handledAnswer = -1;
    EXPECT_FALSE(hook.OnWndMsg(WM_COMMAND, MAKEWPARAM(ID_EDIT_COPY, 0), 0, &lResult));

    // Default processing inside the hook answers 0 and does not reach the
    // host's procedure.
    hook.OnWndMsg(WM_TIMER, 5, 0, &lResult);
    EXPECT_EQ(1, hook.timers);
    EXPECT_EQ(0, hook.defaultResult);

    hook.UnhookWindow();
    EXPECT_EQ(nullptr, hook.m_hWnd);
    host.SendMessage(WM_CHAR, 'd', 1);
    EXPECT_EQ(2, hook.chars);
    EXPECT_EQ(3, host.hostSawChar);
    host.pHook = nullptr;
}

TEST(HookWnd, EitherSideMayGoFirst)
{
    // The hook deleted while hooked: the window lives on for its owner.
    CHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr));
    {
        auto hook = std::make_unique<CProbeHook>();
        ASSERT_TRUE(hook->HookWindow(&host));
        host.pHook = hook.get();
        host.pHook = nullptr;
    }
    EXPECT_TRUE(::IsWindow(host.m_hWnd));
    host.SendMessage(WM_CHAR, 'a', 1);
    EXPECT_EQ(1, host.hostSawChar);

    // The window destroyed first: the hook keeps only a stale handle, which
    // it never destroys; unhooking and deleting it are safe.
    CProbeHook hook;
    ASSERT_TRUE(hook.HookWindow(&host));
    EXPECT_TRUE(host.DestroyWindow());
    EXPECT_TRUE(hook.IsHooked());
    hook.UnhookWindow();
    EXPECT_FALSE(hook.IsHooked());
}
