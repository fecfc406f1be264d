// The seams of the framework: message boxes, the clock, the log-on name, the
// wait cursor and the main window, with the reset of process-wide state.
#include <gtest/gtest.h>

#include <utility>

#include "framework/Clock.h"
#include "framework/DC.h"
#include "framework/LogonName.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/ProcessState.h"
#include "framework/Resource.h"
#include "framework/WaitCursor.h"
#include "framework/Wnd.h"
#include "resources/resource.h"

TEST(MessageBox, RecorderKeepsTextTypeAndHelpAndAnswers)
{
    // The constructor's argument is the standing answer and a queued answer goes first, so the
    // four boxes below get IDYES, then IDNO three times.
    CMessageBoxRecorder recorder(IDNO);
    recorder.QueueAnswer(IDYES);
    EXPECT_EQ(AfxMessageBox("Delete the layer?", MB_YESNO | MB_ICONQUESTION, 77), IDYES);
    EXPECT_EQ(AfxMessageBox("Again?", MB_YESNO), IDNO);
    // By string id the help context defaults to the id.
    EXPECT_EQ(AfxMessageBox(AFX_IDS_APP_TITLE, MB_OK | MB_ICONERROR), IDNO);
    EXPECT_EQ(AfxMessageBox(AFX_IDS_APP_TITLE, MB_OK, 5), IDNO);

    ASSERT_EQ(recorder.GetCount(), 4);
    const auto& boxes = recorder.GetBoxes();
    EXPECT_STREQ(boxes[0].strText, "Delete the layer?");
    EXPECT_EQ(boxes[0].nType, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes[0].nIDHelp, 77u);
    EXPECT_STREQ(boxes[2].strText, "Lorvane");
    EXPECT_EQ(boxes[2].nIDHelp, static_cast<UINT>(AFX_IDS_APP_TITLE));
    EXPECT_EQ(boxes[3].nIDHelp, 5u);
}

// A box shown while a modeless dialog of the main window is the window the
// user works in belongs to that dialog (which is active again when the box
// closes); with none, to the main window.
TEST(MessageBox, AModelessDialogTheUserWorksInOwnsTheBox)
{
    // Static, because the hook procedure is a plain callback without captures and has no other way
    // to hand the owner back to the test.
    static HWND s_hOwner;
    struct Hook {
        static LRESULT CALLBACK Proc(int nCode, WPARAM wParam, LPARAM lParam)
        {
            // The box, as it is activated: its owner is read and it closes.
            if (nCode == HCBT_ACTIVATE) {
                char szClass[16] = "";
                ::GetClassNameA(reinterpret_cast<HWND>(wParam), szClass, sizeof(szClass));
                // The test's own "Sheet" dialog also has class #32770 and an owner, and activating
                // it runs this hook too. It has no button, so the last condition keeps it from
                // being recorded and sent IDOK in place of the message box.
                if (lstrcmpA(szClass, "#32770") == 0 && ::GetWindow(reinterpret_cast<HWND>(wParam), GW_OWNER) != nullptr &&
                    ::FindWindowExA(reinterpret_cast<HWND>(wParam), nullptr, "Button", nullptr) != nullptr) {
                    // The command is posted, not sent: it waits in the queue until the box runs
                    // its message loop, by which time activation has finished.
                    s_hOwner = ::GetWindow(reinterpret_cast<HWND>(wParam), GW_OWNER);
                    ::PostMessageA(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDOK, 0);
                }
            }
            return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
        }
    };
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, "STATIC", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    AfxSetMainWnd(&main);
    // Real boxes, which the hook below reads and closes.
    AfxMessageBoxHook previous = AfxSetMessageBoxHook(AfxMessageBoxHook());
    // With a null module and this thread's id the hook sees only windows of the test's thread.
    HHOOK hHook = ::SetWindowsHookExA(WH_CBT, &Hook::Proc, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hHook);
    for (BOOL bDialog : {FALSE, TRUE}) {
        HWND hDialog = nullptr;
        if (bDialog) {
            // For a WS_POPUP window the parent argument names the owner, so the dialog belongs to
            // the main window.
            hDialog = ::CreateWindowExA(0, "#32770", "Sheet", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 200, 100,
                                        main.m_hWnd, nullptr, nullptr, nullptr);
            ASSERT_NE(nullptr, hDialog);
            ::SetActiveWindow(hDialog);
        } else {
            ::SetActiveWindow(main.m_hWnd);
        }
        // Cleared on each pass, so an owner left from the pass before cannot satisfy the check
        // below.
        s_hOwner = nullptr;
        EXPECT_EQ(IDOK, AfxMessageBox("Reset?", MB_OK));
        EXPECT_EQ(bDialog ? hDialog : main.m_hWnd, s_hOwner) << bDialog;
        if (hDialog != nullptr)
            ::DestroyWindow(hDialog);
    }
    ::UnhookWindowsHookEx(hHook);
    AfxSetMessageBoxHook(std::move(previous));
    // The main window is unset before the local CWnd goes away, so later tests do not find a
    // pointer to a dead object.
    AfxSetMainWnd(nullptr);
    main.DestroyWindow();
}

TEST(MessageBox, RecordersNestAndPutBackTheHookTheyReplaced)
{
    CMessageBoxRecorder outer;
    {
        CMessageBoxRecorder inner(IDCANCEL);
        EXPECT_EQ(AfxMessageBox("inner"), IDCANCEL);
    }
    EXPECT_EQ(AfxMessageBox("outer"), IDOK);
    // A count of one shows that the box answered by the inner recorder was not passed on to the
    // outer one as well.
    ASSERT_EQ(outer.GetCount(), 1);
    EXPECT_STREQ(outer.GetLastText(), "outer");
}

TEST(Clock, StopsAndAdvancesForTests)
{
    // SYSTEMTIME puts the day of the week before the day: the 0 is the weekday field and 14 the
    // day of March, at 09:30:00.000.
    SYSTEMTIME start = {2026, 3, 0, 14, 9, 30, 0, 0};
    CClock::SetTestTime(start);
    DWORD ticks = CClock::GetTickCount();
    time_t t0 = CClock::GetTime();
    // Days since the epoch are whole multiples of 86400 seconds, so the remainder is the time of
    // day: 34200 for 09:30 UTC.
    EXPECT_EQ(t0 % 86400, 9 * 3600 + 30 * 60);
    CClock::AdvanceTestTime(61500);
    EXPECT_EQ(CClock::GetTickCount() - ticks, 61500u);
    // 61500 ms is 61.5 seconds. time_t counts whole seconds, so it moves by 61, while the system
    // time below reads 09:31:01.500.
    EXPECT_EQ(CClock::GetTime() - t0, 61);
    SYSTEMTIME now = {};
    CClock::GetSystemTime(&now);
    EXPECT_EQ(now.wMinute, 31);
    EXPECT_EQ(now.wSecond, 1);
    EXPECT_EQ(now.wMilliseconds, 500);

    ResetProcessState();
    FILETIME sys = {}, clock = {};
    ::GetSystemTimeAsFileTime(&sys);
    CClock::GetSystemTimeAsFileTime(&clock);
    // FILETIME counts 100 ns units in two halves, joined here into 64 bits. The clock is read
    // after the system, so b is not expected below a; were it so, the unsigned difference would
    // wrap to a huge value and fail the check.
    ULONGLONG a = (ULONGLONG(sys.dwHighDateTime) << 32) | sys.dwLowDateTime;
    ULONGLONG b = (ULONGLONG(clock.dwHighDateTime) << 32) | clock.dwLowDateTime;
    EXPECT_LT(b - a, 50000000ULL); // within five seconds
}

TEST(LogonName, TestNameAbsenceAndSystemName)
{
    CString name;
    CLogonName::SetTestName("alice");
    EXPECT_TRUE(CLogonName::Get(name));
    EXPECT_STREQ(name, "alice");
    // A null test name stands for a user without a name, which differs from setting no test name:
    // Get fails and leaves the caller's string alone. Only the reset below returns to the system's
    // name.
    CLogonName::SetTestName(nullptr);
    name = "unchanged";
    EXPECT_FALSE(CLogonName::Get(name));
    EXPECT_STREQ(name, "unchanged");
    ResetProcessState();
    ASSERT_TRUE(CLogonName::Get(name));
    EXPECT_FALSE(name.IsEmpty());
}

TEST(WaitCursor, NestedWaitsShareOneHourglass)
{
    HCURSOR arrow = ::LoadCursorA(nullptr, IDC_ARROW);
    ::SetCursor(arrow);
    {
        CWaitCursor outer;
        EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_WAIT));
        {
            CWaitCursor inner;
            EXPECT_EQ(CWaitCursor::GetWaitCount(), 2);
        }
        // The inner wait has ended but the outer still counts, so the arrow must not come back
        // yet.
        EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_WAIT));
        ::SetCursor(arrow);
        // Something else changed the cursor during the wait; Restore shows the hourglass again
        // without adding to the count.
        outer.Restore();
        EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_WAIT));
    }
    EXPECT_EQ(CWaitCursor::GetWaitCount(), 0);
    EXPECT_EQ(::GetCursor(), arrow);
}

TEST(Wnd, WrappersByHandleAndTheMainWindow)
{
    // Holds only if the tests run before this one in the same process left no main window set.
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_EQ(AfxGetSafeHwnd(AfxGetMainWnd()), nullptr);

    HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    {
        // The inner scope ends the wrapper's life while the test still holds the raw handle, so
        // what its destructor does can be checked afterwards.
        CWnd wnd;
        ASSERT_TRUE(wnd.Attach(hWnd));
        EXPECT_EQ(CWnd::FromHandle(hWnd), &wnd);
        EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), &wnd);
        AfxSetMainWnd(&wnd);
        EXPECT_EQ(AfxGetSafeHwnd(AfxGetMainWnd()), hWnd);

        CDC* pDC = wnd.GetDC();
        ASSERT_NE(pDC, nullptr);
        EXPECT_GT(pDC->GetDeviceCaps(BITSPIXEL), 0);
        EXPECT_EQ(wnd.ReleaseDC(pDC), 1);
    }
    // The wrapper destroyed its window and is no longer the main window.
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(AfxGetMainWnd(), nullptr);

    CWnd other;
    HWND hOther = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 4, 3, nullptr, nullptr, nullptr, nullptr);
    other.Attach(hOther);
    AfxSetMainWnd(&other);
    // The reset forgets the main window but leaves the wrapper attached, as the Detach below still
    // returns the handle.
    ResetProcessState();
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_EQ(other.Detach(), hOther);
    // After Detach the handle no longer leads to the old object, and the test must destroy the
    // window itself.
    EXPECT_NE(CWnd::FromHandle(hOther), &other);
    ::DestroyWindow(hOther);
}

TEST(ProcessState, ResetPutsBackTheResourceModule)
{
    // GetModuleHandle adds no reference, so there is nothing to free. Any module other than the
    // program's own would do to show the change.
    HMODULE hKernel = ::GetModuleHandleA("kernel32.dll");
    AfxSetResourceHandle(hKernel);
    EXPECT_EQ(AfxGetResourceHandle(), hKernel);
    ResetProcessState();
    EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
    CString title;
    // Loading a real string shows that the restored handle also finds the program's resources.
    EXPECT_TRUE(title.LoadString(AFX_IDS_APP_TITLE));
}
