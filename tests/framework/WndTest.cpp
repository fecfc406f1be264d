// Windows of existing classes made through CWnd: attached on success, nothing
// kept on failure, and no second window over an attached one.
#include <gtest/gtest.h>

#include "framework/Wnd.h"

// Drives CWnd and classes derived from it through real windows: creation, message maps,
// subclassing, menu updates, walks over descendants and exceptions thrown by handlers. Probe
// windows write what reached them into logs and counters, and public switches on them choose how a
// handler answers. A case can therefore set a switch, send a message and read the record at once,
// because SendMessage to a window of the same thread returns only after the handler has run.
TEST(WndCreate, MakesAttachesAndRefuses)
{
    CWnd unknown;
    EXPECT_FALSE(unknown.CreateEx(0, "NoSuchLorvaneClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(nullptr, unknown.m_hWnd);

    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "STATIC", "Caption", WS_POPUP, 1, 2, 30, 40, nullptr, nullptr));
    // Copied because the last check needs the handle's value after the window is gone.
    HWND hWnd = wnd.m_hWnd;
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(hWnd));
    char szText[16] = {};
    ::GetWindowTextA(hWnd, szText, sizeof(szText));
    EXPECT_STREQ("Caption", szText);
    EXPECT_EQ(::GetModuleHandleA(nullptr), reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(hWnd, GWLP_HINSTANCE)));
    // Accepting this would put a new handle over the old one and leave the first window without
    // its wrapper.
    EXPECT_FALSE(wnd.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(hWnd, wnd.m_hWnd);

    wnd.MoveWindow(5, 6, 20, 10, FALSE);
    RECT r;
    wnd.GetWindowRect(&r);
    EXPECT_EQ(5, r.left);
    EXPECT_EQ(16, r.bottom);
    // The style had no WS_VISIBLE, and moving a window does not show it.
    EXPECT_FALSE(wnd.IsWindowVisible());
    wnd.ShowWindow(SW_SHOWNA);
    EXPECT_TRUE(wnd.IsWindowVisible());
    wnd.EnableWindow(FALSE);
    EXPECT_FALSE(wnd.IsWindowEnabled());
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_FALSE(::IsWindow(hWnd));
}

#include <string>
#include <vector>

#include <commctrl.h>

#include "framework/AfxMessages.h"
#include "framework/CmdUI.h"
#include "framework/Menu.h"
#include "resources/resource.h"

namespace {

// The system hands out this number at run time, so the map entry names a variable where other
// messages have a constant.
const UINT kRegistered = ::RegisterWindowMessageA("LorvaneTestRegisteredMessage");

// A window that writes down which handler saw what.
class CBaseProbe : public CWnd {
public:
    std::vector<std::string> log;
    // What OnCreate answers to WM_CREATE: 0 lets the creation go on, -1 makes the system give the
    // window up.
    int createResult = 0;
    // Read by the update handler only, yet it also decides whether the copy command itself runs.
    bool disableCopy = false;
    bool postNcDestroyed = false;

protected:
    // A window can be made without a name, and a std::string must not be built from a null
    // pointer.
    int OnCreate(LPCREATESTRUCTA cs)
    {
        log.push_back(std::string("create ") + (cs->lpszName ? cs->lpszName : ""));
        return createResult;
    }
    void OnSize(UINT, int cx, int cy) { log.push_back("base size " + std::to_string(cx) + "x" + std::to_string(cy)); }
    // Doubles wParam so that a test can see the handler's result travel back through SendMessage:
    // 21 comes back as 42.
    LRESULT OnApp(WPARAM w, LPARAM) { return static_cast<LRESULT>(w) * 2; }
    void OnFileNew() { log.push_back("base new"); }
    void OnEditCopy() { log.push_back("copy"); }
    void OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(!disableCopy); }
    void PostNcDestroy() override { postNcDestroyed = true; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseProbe, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_MESSAGE(WM_APP + 1, &CBaseProbe::OnApp)
ON_COMMAND(ID_FILE_NEW, &CBaseProbe::OnFileNew)
ON_COMMAND(ID_EDIT_COPY, &CBaseProbe::OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CBaseProbe::OnUpdateEditCopy)
END_MESSAGE_MAP()

class CDerivedProbe : public CBaseProbe {
public:
    bool passOnClick = true;

protected:
    // The base method is not virtual, so this one only hides it; the WM_SIZE entry in the derived
    // map is what makes it run instead.
    void OnSize(UINT, int cx, int cy) { log.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy)); }
    void OnLButtonDown(UINT nFlags, CPoint pt)
    {
        log.push_back("down " + std::to_string(nFlags) + " " + std::to_string(pt.x) + "," + std::to_string(pt.y));
    }
    // Answers from lParam, where OnApp answers from wParam, so the two tests together cover both
    // parameters.
    LRESULT OnRegistered(WPARAM, LPARAM l) { return l + 1; }
    void OnFileNew() { log.push_back("derived new"); }
    void OnRange(UINT nID) { log.push_back("range " + std::to_string(nID)); }
    // Used with ON_COMMAND_EX, whose handlers say by their result whether they took the command;
    // FALSE declines it.
    BOOL OnMaybe(UINT) { return FALSE; }
    void OnClicked() { log.push_back("clicked"); }
    // The value stored through pResult becomes the answer to WM_NOTIFY, which the sender sees as
    // 7.
    void OnNotifyClick(NMHDR* p, LRESULT* pResult)
    {
        log.push_back("notify " + std::to_string(p->idFrom));
        *pResult = 7;
    }
    void OnNotifyRange(UINT nID, NMHDR*, LRESULT*) { log.push_back("notify range " + std::to_string(nID)); }
    // Default hands the message being handled on to the window's former procedure. Without it a
    // subclassed edit control would never receive the character.
    void OnChar(UINT nChar, UINT, UINT)
    {
        log.push_back("char " + std::to_string(nChar));
        Default();
    }
    DECLARE_MESSAGE_MAP()
};

// This map is searched before the base one. WM_SIZE and ID_FILE_NEW stand in both, so the entries
// here win; WM_CREATE, WM_APP + 1 and ID_EDIT_COPY stand only in the base map and are found there.
BEGIN_MESSAGE_MAP(CDerivedProbe, CBaseProbe)
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_CHAR()
ON_REGISTERED_MESSAGE(kRegistered, &CDerivedProbe::OnRegistered)
ON_COMMAND(ID_FILE_NEW, &CDerivedProbe::OnFileNew)
ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CDerivedProbe::OnRange)
ON_COMMAND_EX(ID_FILE_CLOSE, &CDerivedProbe::OnMaybe)
ON_BN_CLICKED(300, &CDerivedProbe::OnClicked)
ON_NOTIFY(NM_CLICK, 400, &CDerivedProbe::OnNotifyClick)
ON_NOTIFY_RANGE(NM_DBLCLK, 400, 410, &CDerivedProbe::OnNotifyRange)
END_MESSAGE_MAP()

// A child that counts the idle updates it is sent and may eat keys.
class CIdleChild : public CWnd {
public:
    int idle = 0;
    // The answer to PreTranslateMessage; TRUE claims the message and ends the walk up the parents.
    BOOL eat = FALSE;
    BOOL PreTranslateMessage(MSG*) override { return eat; }

protected:
    LRESULT OnIdleUpdate(WPARAM, LPARAM)
    {
        ++idle;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleChild, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CIdleChild::OnIdleUpdate)
END_MESSAGE_MAP()

std::string Last(const std::vector<std::string>& log) { return log.empty() ? "" : log.back(); }

} // namespace

TEST(WndMessageMap, DispatchesMessagesCommandsAndNotifications)
{
    CDerivedProbe wnd;
    // With a null class name CreateEx supplies a window class itself.
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    ASSERT_FALSE(wnd.log.empty());
    EXPECT_EQ("create probe", wnd.log.front()); // WM_CREATE already reaches the map

    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::string expected;
    };
    // A range handler is given the command's own ID, not its place in the range: 57620 is
    // ID_FILE_MRU_FILE1 (57616) plus 4.
    const Case cases[] = {
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 40), "size 30x40"},     // derived replaces base
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, 7), "down 1 -5,7"}, // signed coordinates
        {WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0), 0, "derived new"},
        {WM_COMMAND, MAKEWPARAM(ID_EDIT_COPY, 0), 0, "copy"}, // base map reached by chaining
        {WM_COMMAND, MAKEWPARAM(ID_FILE_MRU_FILE1 + 4, 0), 0, "range 57620"},
    };
    for (const Case& c : cases) {
        // Emptied for each row, so a message that reaches no handler gives an empty string and not
        // the text of the row before.
        wnd.log.clear();
        wnd.SendMessage(c.message, c.wParam, c.lParam);
        EXPECT_EQ(c.expected, Last(wnd.log)) << c.message;
    }
    EXPECT_EQ(42, wnd.SendMessage(WM_APP + 1, 21));
    EXPECT_EQ(11, wnd.SendMessage(kRegistered, 0, 10));
    // An _EX handler that answers FALSE leaves the command unhandled.
    EXPECT_FALSE(wnd.OnCmdMsg(ID_FILE_CLOSE, CN_COMMAND, nullptr, nullptr));
    // Here neither map has an entry at all, and the answer is the same as for a handler that
    // declines.
    EXPECT_FALSE(wnd.OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr));

    // A control's notifications, by WM_COMMAND and by WM_NOTIFY.
    CWnd button;
    ASSERT_TRUE(button.Create("BUTTON", "b", WS_CHILD, CRect(0, 0, 10, 10), &wnd, 300));
    wnd.log.clear();
    // The window handle in lParam marks this as a control's notification. BN_CLICKED is 0, the
    // same code a menu command carries, so the code alone could not tell them apart.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(300, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd));
    EXPECT_EQ("clicked", Last(wnd.log));
    ::SetWindowLongPtrA(button.m_hWnd, GWLP_ID, 405);
    // The button was renumbered first so that its real ID, the header and wParam agree on 405,
    // which lies inside the range 400 to 410.
    NMHDR hdr = {button.m_hWnd, 405, static_cast<UINT>(NM_DBLCLK)};
    wnd.SendMessage(WM_NOTIFY, 405, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_EQ("notify range 405", Last(wnd.log));
    ::SetWindowLongPtrA(button.m_hWnd, GWLP_ID, 400);
    hdr.idFrom = 400;
    // ID 400 also lies in the range entry, but that one is for NM_DBLCLK; the code decides that
    // the single entry runs.
    hdr.code = static_cast<UINT>(NM_CLICK);
    EXPECT_EQ(7, wnd.SendMessage(WM_NOTIFY, 400, reinterpret_cast<LPARAM>(&hdr)));
    EXPECT_EQ("notify 400", Last(wnd.log));

    // A menu command or accelerator whose update handler disables it is not run.
    wnd.disableCopy = true;
    wnd.log.clear();
    // A high word of 1 with a zero lParam is how an accelerator arrives.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_COPY, 1), 0);
    EXPECT_TRUE(wnd.log.empty());
}

TEST(WndMessageMap, DestroyAndFailedCreationLeaveTheObjectSound)
{
    CBaseProbe wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "a", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // Kept because the wrapper's own handle is cleared when the window is destroyed.
    HWND hWnd = wnd.m_hWnd;
    ::DestroyWindow(hWnd); // destroyed from outside the wrapper
    EXPECT_TRUE(wnd.postNcDestroyed);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));

    // WM_CREATE answering -1 fails the creation; the caller keeps the object.
    CBaseProbe refused;
    refused.createResult = -1;
    EXPECT_FALSE(refused.CreateEx(0, nullptr, "b", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(nullptr, refused.m_hWnd);
    // A class may delete itself in PostNcDestroy, so calling it here would free an object the
    // caller still holds.
    EXPECT_FALSE(refused.postNcDestroyed);
    refused.createResult = 0;
    // The refused object holds nothing from the first attempt and can be used again.
    EXPECT_TRUE(refused.CreateEx(0, nullptr, "c", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
}

TEST(WndMessageMap, SubclassedControlKeepsItsOwnProcessing)
{
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hEdit);
    // Taken before any subclassing, to compare with once the wrapper has let go.
    WNDPROC original = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hEdit, GWLP_WNDPROC));
    {
        CDerivedProbe wnd;
        ASSERT_TRUE(wnd.SubclassWindow(hEdit));
        wnd.SendMessage(WM_CHAR, 'x', 1);
        // 120 is the character code of 'x'.
        EXPECT_EQ("char 120", Last(wnd.log));
        CString text;
        wnd.GetWindowText(text);
        EXPECT_STREQ("x", text); // the handler's Default reached the edit control
        EXPECT_EQ(hEdit, wnd.UnsubclassWindow());
    }
    // UnsubclassWindow must put the old procedure back, or the control would go on calling into a
    // wrapper that no longer exists.
    EXPECT_EQ(original, reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hEdit, GWLP_WNDPROC)));
    ::SendMessageA(hEdit, WM_CHAR, 'y', 1);
    char buf[8] = {};
    ::GetWindowTextA(hEdit, buf, sizeof(buf));
    // The y was sent after the wrapper let go, so the control took it alone.
    EXPECT_STREQ("xy", buf);
    // A window has one wrapper: a second cannot take it over.
    {
        CDerivedProbe first, second;
        ASSERT_TRUE(first.SubclassWindow(hEdit));
        // Two wrappers for one handle would leave FromHandlePermanent without a single answer, so
        // both ways of taking the window are refused.
        EXPECT_FALSE(second.SubclassWindow(hEdit));
        EXPECT_FALSE(second.Attach(hEdit));
        EXPECT_EQ(&first, CWnd::FromHandlePermanent(hEdit));
        first.UnsubclassWindow();
    }
    // A wrapper that only detaches leaves the window running its own procedure.
    {
        CDerivedProbe wnd;
        ASSERT_TRUE(wnd.SubclassWindow(hEdit));
        wnd.Detach();
    }
    ::SendMessageA(hEdit, WM_CHAR, 'z', 1);
    ::GetWindowTextA(hEdit, buf, sizeof(buf));
    // The wrapper is already out of scope when the z is sent.
    EXPECT_STREQ("xyz", buf);
    ::DestroyWindow(hEdit);
}

TEST(WndMessageMap, CmdUIUpdatesMenuItems)
{
    CDerivedProbe wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "m", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, ID_EDIT_COPY, "&Copy");
    menu.AppendMenu(MF_STRING, ID_FILE_NEW, "&New");
    menu.AppendMenu(MF_STRING, ID_FILE_SAVE, "&Save");

    CCmdUI state;
    state.m_pMenu = &menu;
    state.m_nIndexMax = 3;
    // Points the state at one item by position and ID, then routes the update to wnd. TRUE asks
    // for an item without any handler to be disabled; the result tells whether an update handler
    // ran.
    auto update = [&](UINT index) {
        state.m_nIndex = index;
        state.m_nID = menu.GetMenuItemID(static_cast<int>(index));
        return state.DoUpdate(&wnd, TRUE);
    };
    wnd.disableCopy = true;
    EXPECT_TRUE(update(0)); // an update handler ran
    EXPECT_TRUE(menu.GetMenuState(0, MF_BYPOSITION) & MF_GRAYED);
    wnd.disableCopy = false;
    update(0);
    EXPECT_FALSE(menu.GetMenuState(0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_FALSE(update(1)); // no update handler, but a command handler: enabled
    EXPECT_FALSE(menu.GetMenuState(1, MF_BYPOSITION) & MF_GRAYED);
    // Checked by hand first, so that the update has a mark to remove.
    menu.CheckMenuItem(2, MF_BYPOSITION | MF_CHECKED);
    update(2); // no handler at all: disabled, and no longer checked either
    EXPECT_TRUE(menu.GetMenuState(2, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_FALSE(menu.GetMenuState(2, MF_BYPOSITION) & MF_CHECKED);

    // From here the setters are called directly, without routing. Only the position changes: m_nID
    // still holds ID_FILE_SAVE from update(2).
    state.m_nIndex = 1;
    state.SetCheck(1);
    EXPECT_TRUE(menu.GetMenuState(1, MF_BYPOSITION) & MF_CHECKED);
    state.SetText("&Fresh");
    CString text;
    menu.GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_STREQ("&Fresh", text);
    EXPECT_EQ(static_cast<UINT>(ID_FILE_NEW), menu.GetMenuItemID(1)); // the id stays
    // A change of text must keep the check mark set before it.
    EXPECT_TRUE(menu.GetMenuState(1, MF_BYPOSITION) & MF_CHECKED);
}

TEST(WndMessageMap, DescendantsAndPreTranslateWalk)
{
    CBaseProbe top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "t", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    CIdleChild child, grandChild;
    ASSERT_TRUE(child.Create(nullptr, "c", WS_CHILD, CRect(0, 0, 40, 40), &top, 1));
    ASSERT_TRUE(grandChild.Create(nullptr, "g", WS_CHILD, CRect(0, 0, 20, 20), &child, 2));
    // A window without a wrapper, standing among the descendants the sends below pass over.
    HWND hPlain = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, top.m_hWnd, nullptr, nullptr, nullptr);

    // The last two arguments ask for all levels and for wrapped windows only.
    top.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    EXPECT_EQ(1, child.idle);
    EXPECT_EQ(1, grandChild.idle);
    // Without the deep flag only direct children are reached, so the child goes to 2 and the
    // grandchild stays at 1.
    top.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, FALSE, TRUE);
    EXPECT_EQ(2, child.idle);
    EXPECT_EQ(1, grandChild.idle);

    MSG msg = {};
    msg.hwnd = grandChild.m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_ESCAPE;
    // The walk starts at the message's window and asks each parent in turn up to the stop window;
    // nobody claims the key yet.
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(top.m_hWnd, &msg));
    child.eat = TRUE;
    // The grandchild still declines, so this answer can only come from its parent.
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(top.m_hWnd, &msg));
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(grandChild.m_hWnd, &msg)); // stops at hWndStop
    EXPECT_EQ(&child, top.GetDescendantWindow(1, TRUE));
    // Found although it is a child of a child: the search goes below the first level.
    EXPECT_EQ(&grandChild, top.GetDescendantWindow(2, TRUE));
    ::DestroyWindow(hPlain);
}

#include <new>
#include <stdexcept>

#include "framework/MemoryException.h"
#include "framework/MessageBoxRecorder.h"

namespace {

// Throws from its handler whatever the test names, on creation or on one
// message; any other message is answered plainly.
class CThrowingWnd : public CWnd {
public:
    enum Kind { None, Framework, BadAlloc, Standard, Other };
    Kind onCreate = None;
    Kind onApp = None;
    // Raised only after Throw has returned, so a message that threw is not counted.
    int nHandled = 0;

protected:
    // Overridden ahead of the message map, so the exception leaves from the window's outermost
    // virtual call.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE)
            Throw(onCreate);
        if (message == WM_APP + 7) {
            Throw(onApp);
            ++nHandled;
            return 7;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    static void Throw(Kind kind)
    {
        switch (kind) {
        // No break is needed, since AfxThrowMemoryException does not return.
        case Framework:
            AfxThrowMemoryException();
        case BadAlloc:
            throw std::bad_alloc();
        case Standard:
            throw std::runtime_error("container fault");
        case Other:
            // An int belongs to no exception class, so only a catch-all can stop it.
            throw 42;
        case None:
            break;
        }
    }
};

} // namespace

// A C++ exception must not unwind through the system's own frames between SendMessage or CreateEx
// and the handler. The framework has to catch it, report it in a message box and give the caller a
// plain failure.
TEST(WndProcedure, NoExceptionOfAHandlerReachesTheSystem)
{
    struct Case {
        CThrowingWnd::Kind kind;
        const char* pszReported;
    };
    const Case cases[] = {
        {CThrowingWnd::Framework, "Out of memory."},
        {CThrowingWnd::BadAlloc, "Out of memory."},
        {CThrowingWnd::Standard, "No error message is available."},
        {CThrowingWnd::Other, "No error message is available."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszReported);
        // Made anew for each row, so the counts start at zero: one box after the message, two
        // after the refused creation.
        CMessageBoxRecorder boxes;
        CThrowingWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        wnd.onApp = c.kind;
        // 0 stands for the handler that never finished; a normal run answers 7.
        EXPECT_EQ(0, wnd.SendMessage(WM_APP + 7, 0, 0));
        ASSERT_EQ(1, boxes.GetCount());
        EXPECT_STREQ(c.pszReported, boxes.GetLastText());
        // The window goes on working.
        wnd.onApp = CThrowingWnd::None;
        EXPECT_EQ(7, wnd.SendMessage(WM_APP + 7, 0, 0));
        EXPECT_EQ(1, wnd.nHandled);
        EXPECT_TRUE(wnd.DestroyWindow());

        // Thrown while the window is made, it fails the creation.
        CThrowingWnd refused;
        refused.onCreate = c.kind;
        // The exception takes the same path as a WM_CREATE answered with -1: no window, and no
        // handle left in the object.
        EXPECT_FALSE(refused.CreateEx(0, nullptr, "r", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        EXPECT_EQ(nullptr, refused.m_hWnd);
        EXPECT_EQ(2, boxes.GetCount());
    }
}
