// A small outside helper for the tests that drive the real Lorvane.exe: it
// finds the running program's main window by its class, reports what a user
// sees of it (placement, toolbars, open diagrams) and acts on it the way
// another program can (placement, commands, closing). It never links the
// program's code: it sees only windows.
//
//   lorvane_probe state                 prints the state, see PrintState
//   lorvane_probe place L T R B         restores the window and puts it there
//   lorvane_probe restore               restores the window as its button does
//   lorvane_probe command ID            posts the menu command ID
//   lorvane_probe close MS              closes the program, answers No to every
//                                       save prompt, waits up to MS ms
//   lorvane_probe wait-paint MS         waits for the first painted diagram
//   lorvane_probe dock-point ID SIDE    prints the screen points of a drag
//                                       that moves bar ID to SIDE (left...)
//   lorvane_probe view                  prints "view L T R B": the screen
//                                       rectangle of the active diagram's view
//   lorvane_probe status                prints the status bar's message text
//   lorvane_probe focus                 prints "focus CLASS TEXT" of the window
//                                       that has the program's keyboard focus
//   lorvane_probe dialog MS             waits up to MS ms for a dialog of the
//                                       program and prints "dialog TITLE"
//   lorvane_probe preview               prints "preview L T R B": the screen
//                                       rectangle of the print preview
//   lorvane_probe control-point ID      prints "point X Y": the screen centre
//                                       of control ID of a program dialog
//   lorvane_probe control-value ID      prints "value N" of control ID of a
//                                       program dialog: a list box's selected
//                                       line, a hot-key control's key
//   lorvane_probe prompt                prints "prompt TEXT" of a Yes/No prompt
//   lorvane_probe bar-buttons ID        prints "buttons WIDTH COUNT" of a bar
//   lorvane_probe menu-rect             prints "menu L T R B" of an open popup
//   lorvane_probe menu-mark             prints "menu-mark N": the menu bar's
//                                       marked title (-1 for none), as Alt
//                                       alone marks it for the keyboard
//   lorvane_probe released MS           waits up to MS ms until no window of
//                                       the program holds the mouse (a drag
//                                       or a drag loop has ended)
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kMainClass[] = "LorvaneClass";
// The property the diagram view sets on the main window after its first paint.
const char kFirstPaintProp[] = "LorvaneFirstPaint";
const UINT kFirstToolBar = 1011, kLastToolBar = 1017;
// The menu bar's id (the kit's AFX_IDW_MENUBAR).
const UINT kMenuBar = 0xE806;
// The dock bars' control ids (the framework's AFX_IDW_DOCKBAR_*).
const UINT kDockTop = 0xE81B, kDockLeft = 0xE81C, kDockRight = 0xE81D, kDockBottom = 0xE81E;
// The framework's AFX_IDW_STATUS_BAR and AFX_IDW_PANE_FIRST (a frame's view).
const UINT kStatusBar = 0xE801, kFirstPane = 0xE900;

std::vector<HWND> MainWindows()
{
    std::vector<HWND> result;
    HWND h = nullptr;
    while ((h = ::FindWindowExA(nullptr, h, kMainClass, nullptr)) != nullptr)
        result.push_back(h);
    return result;
}

HWND MainWindow()
{
    std::vector<HWND> all = MainWindows();
    return all.empty() ? nullptr : all.front();
}

std::string ClassOf(HWND h)
{
    char sz[64] = "";
    ::GetClassNameA(h, sz, sizeof(sz));
    return sz;
}

std::string TextOf(HWND h)
{
    char sz[512] = "";
    ::GetWindowTextA(h, sz, sizeof(sz));
    return sz;
}

// The text a control holds: another process's controls answer only to the
// message itself, not to GetWindowText.
std::string ControlText(HWND h)
{
    char sz[1024] = "";
    DWORD_PTR nResult = 0;
    if (!::SendMessageTimeoutA(h, WM_GETTEXT, sizeof(sz), reinterpret_cast<LPARAM>(sz), SMTO_ABORTIFHUNG, 5000,
                               &nResult))
        return "";
    sz[sizeof(sz) - 1] = '\0';
    return sz;
}

const char* SideName(UINT nID)
{
    switch (nID) {
    case kDockTop:
        return "top";
    case kDockBottom:
        return "bottom";
    case kDockLeft:
        return "left";
    case kDockRight:
        return "right";
    default:
        return "none";
    }
}

BOOL CALLBACK CollectChild(HWND h, LPARAM lParam)
{
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(h);
    return TRUE;
}

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> result;
    ::EnumWindows(CollectChild, reinterpret_cast<LPARAM>(&result));
    return result;
}

std::vector<HWND> Descendants(HWND hParent)
{
    std::vector<HWND> result;
    ::EnumChildWindows(hParent, CollectChild, reinterpret_cast<LPARAM>(&result));
    return result;
}

struct Bar {
    UINT nID;
    HWND hWnd;
    bool bVisible;
    UINT nSide;
    RECT rc;
    int nRow = -1, nPos = -1;
};

// The main toolbars with their side and, among the visible bars of that
// side, their row (from the edge inwards) and place in the row.
std::vector<Bar> ToolBars(HWND hMain)
{
    std::vector<Bar> bars;
    for (HWND h : Descendants(hMain)) {
        const UINT nID = static_cast<UINT>(::GetDlgCtrlID(h));
        if ((nID < kFirstToolBar || nID > kLastToolBar) && nID != kMenuBar)
            continue;
        if (ClassOf(h) == "ToolbarWindow32")
            continue;
        Bar bar{nID, h, ::IsWindowVisible(h) != FALSE, static_cast<UINT>(::GetDlgCtrlID(::GetParent(h))), {}};
        ::GetWindowRect(h, &bar.rc);
        bars.push_back(bar);
    }
    for (Bar& bar : bars) {
        if (!bar.bVisible)
            continue;
        const bool bHorz = bar.nSide == kDockTop || bar.nSide == kDockBottom;
        std::vector<LONG> rows;
        for (const Bar& other : bars) {
            if (other.bVisible && other.nSide == bar.nSide)
                rows.push_back(bHorz ? other.rc.top : other.rc.left);
        }
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        if (bar.nSide == kDockBottom || bar.nSide == kDockRight)
            std::reverse(rows.begin(), rows.end());
        const LONG nRowKey = bHorz ? bar.rc.top : bar.rc.left;
        bar.nRow = static_cast<int>(std::find(rows.begin(), rows.end(), nRowKey) - rows.begin());
        bar.nPos = 0;
        for (const Bar& other : bars) {
            const LONG nOtherKey = bHorz ? other.rc.top : other.rc.left;
            if (other.bVisible && other.nSide == bar.nSide && nOtherKey == nRowKey &&
                (bHorz ? other.rc.left < bar.rc.left : other.rc.top < bar.rc.top))
                ++bar.nPos;
        }
    }
    std::sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.nID < b.nID; });
    return bars;
}

// The lines of the state, each "key values...":
//   windows N                main windows of the program
//   placement SHOW L T R B   show command and window rectangle
//   bar ID VISIBLE SIDE ROW POS
//   doc TITLE                one line per diagram window
int PrintState()
{
    std::vector<HWND> mains = MainWindows();
    std::printf("windows %d\n", static_cast<int>(mains.size()));
    if (mains.empty())
        return 1;
    HWND hMain = mains.front();
    // Wine tells another process only the window's show state, not its
    // restored rectangle: the rectangle is the window's own; "restore"
    // shows the restored one.
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    ::GetWindowPlacement(hMain, &wp);
    RECT rc;
    ::GetWindowRect(hMain, &rc);
    std::printf("placement %u %ld %ld %ld %ld\n", wp.showCmd, rc.left, rc.top, rc.right, rc.bottom);
    for (const Bar& bar : ToolBars(hMain))
        std::printf("bar %u %d %s %d %d\n", bar.nID, bar.bVisible ? 1 : 0, SideName(bar.nSide), bar.nRow, bar.nPos);
    HWND hClient = ::FindWindowExA(hMain, nullptr, "MDIClient", nullptr);
    for (HWND h = hClient ? ::GetWindow(hClient, GW_CHILD) : nullptr; h; h = ::GetWindow(h, GW_HWNDNEXT))
        std::printf("doc %s\n", TextOf(h).c_str());
    return 0;
}

void Restore(HWND hMain) { ::SendMessageA(hMain, WM_SYSCOMMAND, SC_RESTORE, 0); }

// As a user does it: the window restored from its maximised state, then
// moved and sized.
int Place(int argc, char** argv)
{
    HWND hMain = MainWindow();
    if (!hMain || argc < 4)
        return 1;
    const RECT rc = {std::atol(argv[0]), std::atol(argv[1]), std::atol(argv[2]), std::atol(argv[3])};
    Restore(hMain);
    return ::SetWindowPos(hMain, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                          SWP_NOZORDER | SWP_NOACTIVATE)
               ? 0
               : 1;
}

// The visible dialogs of the program's thread: its prompts (message
// boxes) and its file dialogs.
std::vector<HWND> ProgramDialogs(HWND hMain)
{
    const DWORD dwThread = ::GetWindowThreadProcessId(hMain, nullptr);
    std::vector<HWND> result;
    HWND h = nullptr;
    while ((h = ::FindWindowExA(nullptr, h, "#32770", nullptr)) != nullptr) {
        if (::GetWindowThreadProcessId(h, nullptr) == dwThread && ::IsWindowVisible(h))
            result.push_back(h);
    }
    return result;
}

// Every window of the program's thread: the main window, its floating
// bars' small frames and its dialogs, each with its descendants.
std::vector<HWND> ProgramWindows(HWND hMain)
{
    const DWORD dwThread = ::GetWindowThreadProcessId(hMain, nullptr);
    std::vector<HWND> result;
    for (HWND h = ::GetTopWindow(nullptr); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (::GetWindowThreadProcessId(h, nullptr) != dwThread)
            continue;
        result.push_back(h);
        for (HWND hChild : Descendants(h))
            result.push_back(hChild);
    }
    return result;
}

// The button row of a bar (its toolbar control, which ends with the last
// button that shows), floating or docked: the screen rectangle.
int PrintButtonRow(UINT nID)
{
    HWND hMain = MainWindow();
    for (HWND h : hMain ? ProgramWindows(hMain) : std::vector<HWND>()) {
        if (static_cast<UINT>(::GetDlgCtrlID(h)) != nID || ClassOf(h) != "ToolbarWindow32")
            continue;
        RECT rc;
        ::GetWindowRect(h, &rc);
        std::printf("buttons %ld %ld %ld %ld\n", rc.left, rc.top, rc.right, rc.bottom);
        return 0;
    }
    std::printf("none\n");
    return 1;
}

// Where the system holds a top-level window, found by its title:
// "window-rect VISIBLE L T R B".
int PrintWindowRect(const char* pszTitle)
{
    HWND h = ::FindWindowA(nullptr, pszTitle);
    RECT rc;
    if (h == nullptr || !::GetWindowRect(h, &rc)) {
        std::printf("none\n");
        return 1;
    }
    std::printf("window-rect %d %ld %ld %ld %ld\n", ::IsWindowVisible(h) ? 1 : 0, rc.left, rc.top, rc.right, rc.bottom);
    return 0;
}

// Moves a top-level window of the program, found by its title, to the
// screen point (a floating bar out of a dialog's way).
int MoveWindowTo(const char* pszTitle, int x, int y)
{
    HWND h = ::FindWindowA(nullptr, pszTitle);
    if (h == nullptr || !::SetWindowPos(h, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE))
        return 1;
    std::printf("moved\n");
    return 0;
}

// A list box line of a dialog of the program, by its text, scrolled into
// view: its middle on the screen.
int PrintListPoint(int nID, const char* pszText)
{
    HWND hMain = MainWindow();
    for (HWND hDialog : hMain ? ProgramDialogs(hMain) : std::vector<HWND>()) {
        for (HWND h : Descendants(hDialog)) {
            if (::GetDlgCtrlID(h) != nID || !::IsWindowVisible(h) || ClassOf(h) != "ListBox")
                continue;
            const LRESULT nLine =
                ::SendMessageA(h, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(pszText));
            if (nLine == LB_ERR)
                continue;
            ::SendMessageA(h, LB_SETTOPINDEX, static_cast<WPARAM>(nLine), 0);
            RECT rc = {};
            ::SendMessageA(h, LB_GETITEMRECT, static_cast<WPARAM>(nLine), reinterpret_cast<LPARAM>(&rc));
            POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
            ::ClientToScreen(h, &pt);
            std::printf("point %ld %ld\n", pt.x, pt.y);
            return 0;
        }
    }
    std::printf("none\n");
    return 1;
}

// Each prompt gets "No".
int AnswerPromptsNo(HWND hMain)
{
    int nAnswered = 0;
    for (HWND h : ProgramDialogs(hMain)) {
        if (HWND hNo = ::GetDlgItem(h, IDNO)) {
            ::PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), reinterpret_cast<LPARAM>(hNo));
            ++nAnswered;
        }
    }
    return nAnswered;
}

int Close(DWORD dwTimeout)
{
    HWND hMain = MainWindow();
    if (!hMain)
        return 1;
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    const DWORD dwStart = ::GetTickCount();
    int nPrompts = 0;
    while (::IsWindow(hMain)) {
        if (::GetTickCount() - dwStart > dwTimeout) {
            std::printf("prompts %d\nstill open\n", nPrompts);
            return 1;
        }
        ::Sleep(50);
        nPrompts += AnswerPromptsNo(hMain);
    }
    std::printf("prompts %d\n", nPrompts);
    return 0;
}

int WaitPaint(DWORD dwTimeout)
{
    std::printf("ready\n");
    std::fflush(stdout);
    const DWORD dwStart = ::GetTickCount();
    while (::GetTickCount() - dwStart <= dwTimeout) {
        for (HWND hMain : MainWindows()) {
            if (HANDLE hValue = ::GetPropA(hMain, kFirstPaintProp)) {
                std::printf("painted %lu\n", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(hValue)));
                return 0;
            }
        }
        ::Sleep(2);
    }
    std::printf("timeout\n");
    return 1;
}

// Where to press on the bar's gripper and where to let go so that it docks
// on the side: near the middle of that side's edge of the frame's client area.
int DockPoint(UINT nID, const char* pszSide)
{
    HWND hMain = MainWindow();
    if (!hMain)
        return 1;
    for (const Bar& bar : ToolBars(hMain)) {
        if (bar.nID != nID)
            continue;
        RECT client;
        ::GetClientRect(hMain, &client);
        ::MapWindowPoints(hMain, nullptr, reinterpret_cast<POINT*>(&client), 2);
        POINT to = {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
        if (!std::strcmp(pszSide, "left"))
            to.x = client.left + 4;
        else if (!std::strcmp(pszSide, "right"))
            to.x = client.right - 4;
        else if (!std::strcmp(pszSide, "top"))
            to.y = client.top + 4;
        else
            to.y = client.bottom - 4;
        // The gripper lies at the start of a horizontal bar.
        const bool bHorz = bar.rc.right - bar.rc.left >= bar.rc.bottom - bar.rc.top;
        const POINT from = bHorz ? POINT{bar.rc.left + 3, (bar.rc.top + bar.rc.bottom) / 2}
                                 : POINT{(bar.rc.left + bar.rc.right) / 2, bar.rc.top + 3};
        std::printf("%ld %ld %ld %ld\n", from.x, from.y, to.x, to.y);
        return 0;
    }
    return 1;
}

// The drawing area of the active diagram window, in screen pixels.
int PrintView()
{
    HWND hMain = MainWindow();
    HWND hClient = hMain ? ::FindWindowExA(hMain, nullptr, "MDIClient", nullptr) : nullptr;
    HWND hChild = hClient ? reinterpret_cast<HWND>(::SendMessageA(hClient, WM_MDIGETACTIVE, 0, 0)) : nullptr;
    for (HWND h : hChild ? Descendants(hChild) : std::vector<HWND>()) {
        if (static_cast<UINT>(::GetDlgCtrlID(h)) != kFirstPane)
            continue;
        RECT rc;
        ::GetClientRect(h, &rc);
        ::MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&rc), 2);
        std::printf("view %ld %ld %ld %ld\n", rc.left, rc.top, rc.right, rc.bottom);
        return 0;
    }
    return 1;
}

// The print preview takes the main window's pane in place of the MDI client.
int PrintPreview()
{
    HWND hMain = MainWindow();
    for (HWND h = hMain ? ::GetWindow(hMain, GW_CHILD) : nullptr; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (static_cast<UINT>(::GetDlgCtrlID(h)) != kFirstPane || ClassOf(h) == "MDIClient" || !::IsWindowVisible(h))
            continue;
        RECT rc;
        ::GetClientRect(h, &rc);
        ::MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&rc), 2);
        std::printf("preview %ld %ld %ld %ld\n", rc.left, rc.top, rc.right, rc.bottom);
        return 0;
    }
    return 1;
}

int PrintStatus()
{
    HWND hMain = MainWindow();
    HWND hBar = hMain ? ::GetDlgItem(hMain, kStatusBar) : nullptr;
    if (!hBar)
        return 1;
    std::printf("%s\n", ControlText(hBar).c_str());
    return 0;
}

int PrintFocus()
{
    HWND hMain = MainWindow();
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!hMain || !::GetGUIThreadInfo(::GetWindowThreadProcessId(hMain, nullptr), &info) || !info.hwndFocus)
        return 1;
    std::printf("focus %s %s\n", ClassOf(info.hwndFocus).c_str(), ControlText(info.hwndFocus).c_str());
    return 0;
}

// The caption of the program's active window, the one its keys go to.
int PrintActive()
{
    HWND hMain = MainWindow();
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!hMain || !::GetGUIThreadInfo(::GetWindowThreadProcessId(hMain, nullptr), &info) || !info.hwndActive)
        return 1;
    std::printf("active %s\n", TextOf(info.hwndActive).c_str());
    return 0;
}

// A toolbar box by its command id: enabled, selected entry and its item
// data (-1 for none), screen rectangle and text.
int PrintCombo(UINT nID, UINT nBar)
{
    HWND hMain = MainWindow();
    if (!hMain)
        return 1;
    for (HWND h : ProgramWindows(hMain)) {
        if (static_cast<UINT>(::GetDlgCtrlID(h)) != nID || ClassOf(h) != "ComboBox" ||
            (nBar != 0 && static_cast<UINT>(::GetDlgCtrlID(::GetParent(h))) != nBar))
            continue;
        const LRESULT nSel = ::SendMessageA(h, CB_GETCURSEL, 0, 0);
        const LRESULT nData = nSel >= 0 ? ::SendMessageA(h, CB_GETITEMDATA, static_cast<WPARAM>(nSel), 0) : -1;
        RECT rc;
        ::GetWindowRect(h, &rc);
        std::printf("combo %d %ld %ld %ld %ld %ld %ld %s\n", ::IsWindowEnabled(h) ? 1 : 0, static_cast<long>(nSel),
                    static_cast<long>(nData), rc.left, rc.top, rc.right, rc.bottom, ControlText(h).c_str());
        return 0;
    }
    return 1;
}

// The text of a box's entry: asked for in wide characters, which the
// system carries between programs whole.
std::string ComboEntry(HWND hCombo, LRESULT nIndex)
{
    const LRESULT nLength = ::SendMessageW(hCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), 0);
    if (nLength < 0 || nLength > 255)
        return std::string();
    WCHAR wsz[256] = {};
    ::SendMessageW(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(wsz));
    char sz[512] = "";
    ::WideCharToMultiByte(CP_ACP, 0, wsz, -1, sz, sizeof(sz) - 1, nullptr, nullptr);
    return sz;
}

// Where the entry of a toolbar box's open list is on the screen, for a
// click: "item X Y", or "above" / "below" when the list must scroll to show
// it, "closed" when the list is not open, "none" when there is no such
// entry. Only questions that carry no pointer are asked of the list.
int PrintListItem(UINT nID, const char* pszText)
{
    HWND hMain = MainWindow();
    if (!hMain)
        return 1;
    for (HWND h : Descendants(hMain)) {
        if (static_cast<UINT>(::GetDlgCtrlID(h)) != nID || ClassOf(h) != "ComboBox")
            continue;
        // The open list is a visible top-level "ComboLBox" of the program
        // (only one list is open at a time).
        HWND hList = nullptr;
        if (::SendMessageA(h, CB_GETDROPPEDSTATE, 0, 0)) {
            DWORD dwProcess = 0;
            ::GetWindowThreadProcessId(h, &dwProcess);
            for (HWND w = ::GetWindow(::GetDesktopWindow(), GW_CHILD); w != nullptr && hList == nullptr;
                 w = ::GetWindow(w, GW_HWNDNEXT)) {
                DWORD dwOwner = 0;
                ::GetWindowThreadProcessId(w, &dwOwner);
                if (dwOwner == dwProcess && ::IsWindowVisible(w) && ClassOf(w) == "ComboLBox")
                    hList = w;
            }
        }
        if (hList == nullptr) {
            std::printf("closed\n");
            return 1;
        }
        struct {
            HWND hwndList;
        } info = {hList};
        const LRESULT nCount = ::SendMessageA(info.hwndList, LB_GETCOUNT, 0, 0);
        LRESULT nIndex = -1;
        for (LRESULT i = 0; i < nCount && nIndex < 0; i++)
            if (ComboEntry(h, i) == pszText)
                nIndex = i;
        if (nIndex < 0) {
            // What the list holds, to say why.
            std::printf("none %ld", static_cast<long>(nCount));
            for (LRESULT i = 0; i < nCount && i < 40; i++)
                std::printf(" |%s", ComboEntry(h, i).c_str());
            std::printf("\n");
            return 1;
        }
        const LRESULT nTop = ::SendMessageA(info.hwndList, LB_GETTOPINDEX, 0, 0);
        const LRESULT nHeight = std::max<LRESULT>(1, ::SendMessageA(info.hwndList, LB_GETITEMHEIGHT, 0, 0));
        RECT rc;
        ::GetClientRect(info.hwndList, &rc);
        const LRESULT nShown = std::max<LRESULT>(1, (rc.bottom - rc.top) / nHeight);
        if (nIndex < nTop) {
            std::printf("above\n");
            return 0;
        }
        if (nIndex >= nTop + nShown) {
            std::printf("below\n");
            return 0;
        }
        POINT pt = {(rc.left + rc.right) / 2, static_cast<LONG>((nIndex - nTop) * nHeight + nHeight / 2)};
        ::ClientToScreen(info.hwndList, &pt);
        std::printf("item %ld %ld\n", pt.x, pt.y);
        return 0;
    }
    return 1;
}

// A main toolbar's screen rectangle.
int PrintBar(UINT nID)
{
    HWND hMain = MainWindow();
    if (!hMain)
        return 1;
    for (const Bar& bar : ToolBars(hMain))
        if (bar.nID == nID) {
            std::printf("bar %d %ld %ld %ld %ld\n", bar.bVisible ? 1 : 0, bar.rc.left, bar.rc.top, bar.rc.right,
                        bar.rc.bottom);
            return 0;
        }
    // A user's toolbar, which may float in a small frame of its own.
    for (HWND h : ProgramWindows(hMain)) {
        if (static_cast<UINT>(::GetDlgCtrlID(h)) != nID || (::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) == 0 ||
            ClassOf(h) == "ToolbarWindow32" || ClassOf(h) == "ComboBox")
            continue;
        RECT rc;
        ::GetWindowRect(h, &rc);
        std::printf("bar %d %ld %ld %ld %ld\n", ::IsWindowVisible(h) ? 1 : 0, rc.left, rc.top, rc.right, rc.bottom);
        return 0;
    }
    return 1;
}

// The button control of a main toolbar: "buttons WIDTH COUNT", its width
// (the bar narrows it to the buttons that fit whole, the rest go behind a
// chevron) and its number of buttons.
int PrintBarButtons(UINT nID)
{
    HWND hMain = MainWindow();
    if (!hMain)
        return 1;
    for (const Bar& bar : ToolBars(hMain)) {
        if (bar.nID != nID)
            continue;
        for (HWND h : Descendants(bar.hWnd)) {
            if (ClassOf(h) != "ToolbarWindow32")
                continue;
            RECT rc;
            ::GetClientRect(h, &rc);
            std::printf("buttons %ld %d\n", rc.right, static_cast<int>(::SendMessageA(h, TB_BUTTONCOUNT, 0, 0)));
            return 0;
        }
    }
    return 1;
}

// The screen rectangle of the program's open popup menu: "menu L T R B".
int PrintMenuRect()
{
    HWND hMain = MainWindow();
    DWORD dwProcess = 0;
    if (hMain)
        ::GetWindowThreadProcessId(hMain, &dwProcess);
    for (HWND h : TopLevelWindows()) {
        DWORD dwOwner = 0;
        ::GetWindowThreadProcessId(h, &dwOwner);
        if (dwOwner == dwProcess && ::IsWindowVisible(h) && ClassOf(h) == "#32768") {
            RECT rc;
            ::GetWindowRect(h, &rc);
            std::printf("menu %ld %ld %ld %ld\n", rc.left, rc.top, rc.right, rc.bottom);
            return 0;
        }
    }
    std::printf("none\n");
    return 1;
}

// A visible dialog of the program's thread (a file dialog, a prompt).
int WaitDialog(DWORD dwTimeout)
{
    const DWORD dwStart = ::GetTickCount();
    do {
        HWND hMain = MainWindow();
        const std::vector<HWND> dialogs = hMain ? ProgramDialogs(hMain) : std::vector<HWND>();
        if (!dialogs.empty()) {
            std::printf("dialog %s\n", TextOf(dialogs.front()).c_str());
            return 0;
        }
        ::Sleep(50);
    } while (::GetTickCount() - dwStart <= dwTimeout);
    std::printf("timeout\n");
    return 1;
}

// The menu bar's marked title: Alt alone marks the first for the keyboard.
int PrintMenuMark()
{
    HWND hMain = MainWindow();
    if (!hMain)
        return 1;
    for (HWND h : Descendants(hMain)) {
        if (static_cast<UINT>(::GetDlgCtrlID(h)) != kMenuBar || ClassOf(h) == "ToolbarWindow32")
            continue;
        for (HWND hButtons : Descendants(h)) {
            if (ClassOf(hButtons) == "ToolbarWindow32") {
                std::printf("menu-mark %d\n", static_cast<int>(::SendMessageA(hButtons, TB_GETHOTITEM, 0, 0)));
                return 0;
            }
        }
    }
    return 1;
}

// Waits for a popup menu of the program on the screen.
int WaitMenu(DWORD dwTimeout)
{
    const DWORD dwStart = ::GetTickCount();
    do {
        // The callbacks are of the system's calling convention: a lambda's
        // is not on 32-bit Windows.
        struct Search {
            DWORD dwProcess;
            BOOL bFound;
            static BOOL CALLBACK Visit(HWND h, LPARAM lParam)
            {
                auto* p = reinterpret_cast<Search*>(lParam);
                DWORD dwProcess = 0;
                ::GetWindowThreadProcessId(h, &dwProcess);
                if (dwProcess == p->dwProcess && ::IsWindowVisible(h) && ClassOf(h) == "#32768")
                    p->bFound = TRUE;
                return !p->bFound;
            }
        } search = {0, FALSE};
        if (HWND hMain = MainWindow())
            ::GetWindowThreadProcessId(hMain, &search.dwProcess);
        ::EnumWindows(&Search::Visit, reinterpret_cast<LPARAM>(&search));
        if (search.dwProcess && search.bFound) {
            std::printf("menu\n");
            return 0;
        }
        ::Sleep(50);
    } while (::GetTickCount() - dwStart <= dwTimeout);
    std::printf("timeout\n");
    return 1;
}

// The visible control with the id in one of the program's dialogs.
HWND DialogControl(int nID)
{
    HWND hMain = MainWindow();
    for (HWND hDialog : hMain ? ProgramDialogs(hMain) : std::vector<HWND>()) {
        struct Search {
            int nID;
            HWND hFound;
            static BOOL CALLBACK Visit(HWND h, LPARAM lParam)
            {
                auto* p = reinterpret_cast<Search*>(lParam);
                if (::GetDlgCtrlID(h) != p->nID || !::IsWindowVisible(h))
                    return TRUE;
                p->hFound = h;
                return FALSE;
            }
        } search = {nID, nullptr};
        ::EnumChildWindows(hDialog, &Search::Visit, reinterpret_cast<LPARAM>(&search));
        if (search.hFound != nullptr)
            return search.hFound;
    }
    return nullptr;
}

// The centre of the control with the id in one of the program's dialogs,
// on the screen, for a click.
int PrintControlPoint(int nID)
{
    HWND h = DialogControl(nID);
    if (h == nullptr) {
        std::printf("none\n");
        return 1;
    }
    RECT rc;
    ::GetWindowRect(h, &rc);
    std::printf("point %ld %ld\n", (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    return 0;
}

// What the user has chosen in a control of a program dialog: the selected
// line of a list box or a box (with whether the box's list is down), the key
// (modifiers in the high byte) of a hot-key control. Only questions that carry no pointer are asked.
int PrintControlValue(int nID)
{
    HWND h = DialogControl(nID);
    const std::string strClass = h != nullptr ? ClassOf(h) : std::string();
    UINT nQuestion = 0;
    if (::lstrcmpiA(strClass.c_str(), "ListBox") == 0)
        nQuestion = LB_GETCURSEL;
    else if (::lstrcmpiA(strClass.c_str(), HOTKEY_CLASSA) == 0)
        nQuestion = HKM_GETHOTKEY;
    DWORD_PTR nResult = 0;
    // A box: its line and whether its list is down.
    if (::lstrcmpiA(strClass.c_str(), "ComboBox") == 0) {
        DWORD_PTR nDropped = 0;
        if (!::SendMessageTimeoutA(h, CB_GETCURSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &nResult) ||
            !::SendMessageTimeoutA(h, CB_GETDROPPEDSTATE, 0, 0, SMTO_ABORTIFHUNG, 5000, &nDropped)) {
            std::printf("none\n");
            return 1;
        }
        std::printf("value %ld %s\n", static_cast<long>(static_cast<LRESULT>(nResult)), nDropped ? "down" : "up");
        return 0;
    }
    if (nQuestion == 0 || !::SendMessageTimeoutA(h, nQuestion, 0, 0, SMTO_ABORTIFHUNG, 5000, &nResult)) {
        std::printf("none\n");
        return 1;
    }
    std::printf("value %ld\n", static_cast<long>(static_cast<LRESULT>(nResult)));
    return 0;
}

// The question of a Yes/No prompt the program shows, or "none".
int PrintPrompt()
{
    HWND hMain = MainWindow();
    for (HWND h : hMain ? ProgramDialogs(hMain) : std::vector<HWND>()) {
        if (::GetDlgItem(h, IDYES) != nullptr) {
            std::printf("prompt %s\n", ControlText(::GetDlgItem(h, 0xFFFF)).c_str());
            return 0;
        }
    }
    std::printf("none\n");
    return 1;
}

// Returns once the window's thread has handled what was posted to it before:
// a message sent to it is handled before the posted ones waiting, so a
// second one, sent once the first came back, waits for the thread's next
// look at its queue, after the message it took with the first.
BOOL Sync(HWND hWnd, DWORD dwTimeout)
{
    DWORD_PTR nResult = 0;
    return ::SendMessageTimeoutA(hWnd, WM_NULL, 0, 0, SMTO_NORMAL, dwTimeout, &nResult) &&
           ::SendMessageTimeoutA(hWnd, WM_NULL, 0, 0, SMTO_NORMAL, dwTimeout, &nResult);
}

// Posts a command to the main window and returns once it was taken (or a
// dialog it opened waits for the user). A program too busy to take it within
// a minute fails the probe ("busy"): input sent after a command that was not
// taken yet would reach the program before it.
int PostCommand(UINT nID)
{
    HWND hMain = MainWindow();
    if (hMain == nullptr || !::PostMessageA(hMain, WM_COMMAND, nID, 0))
        return 1;
    if (!Sync(hMain, 60000)) {
        std::printf("busy\n");
        return 1;
    }
    return 0;
}

// Waits until the program has handled its input and waits for more: the
// input sent to it just before has been taken. "idle", or "busy" when the
// time ran out.
int WaitIdle(DWORD dwTimeout)
{
    HWND hMain = MainWindow();
    DWORD dwProcess = 0;
    if (hMain == nullptr || !::GetWindowThreadProcessId(hMain, &dwProcess)) {
        std::printf("none\n");
        return 1;
    }
    HANDLE hProcess = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, dwProcess);
    if (hProcess == nullptr) {
        std::printf("none\n");
        return 1;
    }
    Sync(hMain, dwTimeout);
    const DWORD dwWait = ::WaitForInputIdle(hProcess, dwTimeout);
    ::CloseHandle(hProcess);
    std::printf(dwWait == 0 ? "idle\n" : "busy\n");
    return dwWait == 0 ? 0 : 1;
}

struct TitledWindow {
    DWORD dwProcess;
    const char* pszTitle;
    BOOL bFound;
};

BOOL CALLBACK FindTitledWindow(HWND hWnd, LPARAM lParam)
{
    auto* pFind = reinterpret_cast<TitledWindow*>(lParam);
    DWORD dwProcess = 0;
    char szTitle[256] = "";
    ::GetWindowThreadProcessId(hWnd, &dwProcess);
    if (dwProcess == pFind->dwProcess && ::GetWindowTextA(hWnd, szTitle, sizeof szTitle) &&
        !std::strcmp(szTitle, pFind->pszTitle))
        pFind->bFound = TRUE;
    return !pFind->bFound;
}

// Whether the program has a top-level window of that title, shown or still
// to be shown, as the program itself knows it (a window manager may map it on
// the screen later): "window 1" or "window 0".
int PrintWindowShown(const char* pszTitle)
{
    HWND hMain = MainWindow();
    TitledWindow find = {0, pszTitle, FALSE};
    if (hMain == nullptr || !::GetWindowThreadProcessId(hMain, &find.dwProcess)) {
        std::printf("none\n");
        return 1;
    }
    ::EnumWindows(FindTitledWindow, reinterpret_cast<LPARAM>(&find));
    std::printf("window %d\n", find.bFound ? 1 : 0);
    return 0;
}

// Waits until no window of the program's main thread holds the mouse: a
// drag the program follows (its own or the system's drag loop) has ended.
// "released", or "captured" when the time ran out.
int WaitReleased(DWORD dwTimeout)
{
    HWND hMain = MainWindow();
    const DWORD dwThread = hMain ? ::GetWindowThreadProcessId(hMain, nullptr) : 0;
    if (dwThread == 0) {
        std::printf("none\n");
        return 1;
    }
    const DWORD dwStart = ::GetTickCount();
    for (;;) {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        if (::GetGUIThreadInfo(dwThread, &info) && info.hwndCapture == nullptr) {
            std::printf("released\n");
            return 0;
        }
        if (::GetTickCount() - dwStart > dwTimeout) {
            std::printf("captured\n");
            return 1;
        }
        ::Sleep(50);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string verb = argc > 1 ? argv[1] : "";
    int nResult = 2;
    if (verb == "state")
        nResult = PrintState();
    else if (verb == "place")
        nResult = Place(argc - 2, argv + 2);
    else if (verb == "restore")
        nResult = MainWindow() ? (Restore(MainWindow()), 0) : 1;
    else if (verb == "command" && argc > 2)
        nResult = PostCommand(static_cast<UINT>(std::strtoul(argv[2], nullptr, 0)));
    else if (verb == "close")
        nResult = Close(argc > 2 ? std::strtoul(argv[2], nullptr, 0) : 20000);
    else if (verb == "wait-paint")
        nResult = WaitPaint(argc > 2 ? std::strtoul(argv[2], nullptr, 0) : 60000);
    else if (verb == "dock-point" && argc > 3)
        nResult = DockPoint(std::strtoul(argv[2], nullptr, 0), argv[3]);
    else if (verb == "view")
        nResult = PrintView();
    else if (verb == "status")
        nResult = PrintStatus();
    else if (verb == "focus")
        nResult = PrintFocus();
    else if (verb == "active")
        nResult = PrintActive();
    else if (verb == "preview")
        nResult = PrintPreview();
    else if (verb == "control-point" && argc > 2)
        nResult = PrintControlPoint(std::atoi(argv[2]));
    else if (verb == "control-value" && argc > 2)
        nResult = PrintControlValue(std::atoi(argv[2]));
    else if (verb == "prompt")
        nResult = PrintPrompt();
    else if (verb == "dialog")
        nResult = WaitDialog(argc > 2 ? std::strtoul(argv[2], nullptr, 0) : 20000);
    else if (verb == "menu")
        nResult = WaitMenu(argc > 2 ? std::strtoul(argv[2], nullptr, 0) : 10000);
    else if (verb == "bar-buttons" && argc > 2)
        nResult = PrintBarButtons(std::strtoul(argv[2], nullptr, 0));
    else if (verb == "menu-rect")
        nResult = PrintMenuRect();
    else if (verb == "menu-mark")
        nResult = PrintMenuMark();
    else if (verb == "bar" && argc > 2)
        nResult = PrintBar(std::strtoul(argv[2], nullptr, 0));
    else if (verb == "combo" && argc > 2)
        nResult = PrintCombo(std::strtoul(argv[2], nullptr, 0), argc > 3 ? std::strtoul(argv[3], nullptr, 0) : 0);
    else if (verb == "idle")
        nResult = WaitIdle(argc > 2 ? std::strtoul(argv[2], nullptr, 0) : 10000);
    else if (verb == "window" && argc > 2)
        nResult = PrintWindowShown(argv[2]);
    else if (verb == "released")
        nResult = WaitReleased(argc > 2 ? std::strtoul(argv[2], nullptr, 0) : 20000);
    else if (verb == "list-item" && argc > 3)
        nResult = PrintListItem(std::strtoul(argv[2], nullptr, 0), argv[3]);
    else if (verb == "button-row" && argc > 2)
        nResult = PrintButtonRow(std::strtoul(argv[2], nullptr, 0));
    else if (verb == "window-rect" && argc > 2)
        nResult = PrintWindowRect(argv[2]);
    else if (verb == "move" && argc > 4)
        nResult = MoveWindowTo(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    else if (verb == "list-point" && argc > 3)
        nResult = PrintListPoint(std::atoi(argv[2]), argv[3]);
    else
        std::fprintf(stderr, "usage: lorvane_probe state|place|restore|command|close|wait-paint|dock-point|view|status|"
                             "focus|active|dialog|menu|menu-mark|preview|combo|list-item|bar|bar-buttons|button-row|control-point|"
                             "control-value|list-point|move|prompt|idle|released|window|window-rect ...\n");
    std::fflush(stdout);
    return nResult;
}
