// The editing controller's test bench: the fixture diagram in a real diagram
// view, a child of a main window that records the status reports, with the
// view's own CDiagramController (or a test subclass from a factory). Tests
// drive it with real window messages, read the screen, and check that a
// gesture left exactly one command in the history:
//
//   CControllerBench b;
//   const CHistoryMark mark = b.Mark();
//   b.Drag(b.ToDevice(60, 60), b.ToDevice(90, 80));
//   b.ExpectOneCommandSince(mark);   // undo gives the bytes back, redo again
#pragma once

#include <windows.h>

#include <array>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "DiagramViewTestSupport.h"
#include "editing/DiagramController.h"
#include "editing/FormatButtonColors.h"
#include "editing/StatusReports.h"
#include "framework/Archive.h"
#include "framework/MemFile.h"
#include "toolbarkit/KitContextMenuManager.h"

// The application's main window as the controller reports to it: every
// status message is stored, the floats copied during the send. It keeps the
// colour buttons' colours, as the program's main window does.
class CStatusRecorderWnd : public CWnd, public IFormatButtonColorsOwner {
public:
    CFormatButtonColors buttonColors;
    CFormatButtonColors& GetFormatButtonColors() override { return buttonColors; }

    std::vector<int> states;                      // WM_STATUS_STATE, in order
    std::vector<std::array<float, 2>> cursors;    // WM_STATUS_CURSOR (empty: 0)
    std::vector<std::array<float, 4>> selections; // WM_STATUS_SELECTION
    int nCursorClears = 0;
    int nSelectionClears = 0;
    // WM_CONTEXTMENU that the view passed on: the window and screen point.
    std::vector<std::pair<HWND, POINT>> contextMenus;
    // Commands go on to this window, as a frame routes them to its active
    // view.
    HWND hCommandTarget = nullptr;

    void Clear()
    {
        states.clear();
        cursors.clear();
        selections.clear();
        nCursorClears = nSelectionClears = 0;
        contextMenus.clear();
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_STATUS_STATE) {
            states.push_back(static_cast<int>(wParam));
            return 0;
        }
        if (message == WM_STATUS_CURSOR) {
            std::array<float, 2> xy;
            if (ReadStatusFloats(lParam, xy.data(), 2))
                cursors.push_back(xy);
            else
                ++nCursorClears;
            return 0;
        }
        if (message == WM_STATUS_SELECTION) {
            std::array<float, 4> r;
            if (ReadStatusFloats(lParam, r.data(), 4))
                selections.push_back(r);
            else
                ++nSelectionClears;
            return 0;
        }
        if (message == WM_CONTEXTMENU) {
            contextMenus.emplace_back(reinterpret_cast<HWND>(wParam),
                                      POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        }
        if (message == WM_COMMAND && hCommandTarget)
            return ::SendMessageA(hCommandTarget, message, wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A popup menu that the bench was asked to show: the command ids of its
// items (separators left out), the screen point and the window it was
// brought up to date by.
struct CShownPopup {
    std::vector<UINT> items;
    POINT pt;
    HWND hOwner;
};

// No bench opens a real popup menu, which would wait for a user: each one
// is recorded here and answered with the command the test put in
// PopupAnswer() (0, none, unless a test says otherwise).
inline std::vector<CShownPopup>& PopupsShown()
{
    static std::vector<CShownPopup> shown;
    return shown;
}
inline UINT& PopupAnswer()
{
    static UINT nAnswer = 0;
    return nAnswer;
}
inline UINT RecordPopup(HMENU hMenu, int x, int y, HWND hOwner)
{
    CShownPopup popup{{}, POINT{x, y}, hOwner};
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
        const UINT nId = ::GetMenuItemID(hMenu, i);
        if (nId != 0 && nId != static_cast<UINT>(-1))
            popup.items.push_back(nId);
    }
    PopupsShown().push_back(popup);
    return PopupAnswer();
}

// Where the history stood before a gesture.
struct CHistoryMark {
    CDiagramCommand* pTop = nullptr;
    std::vector<BYTE> bytes;
};

class CControllerBench {
public:
    // pfnFactory NULL: the view makes the real editing controller.
    explicit CControllerBench(ViewportControllerFactory pfnFactory = nullptr, int cx = 480, int cy = 360)
        : m_pfnOldChooser(CKitContextMenuManager::SetPopupChooser(&RecordPopup))
    {
        PopupsShown().clear();
        PopupAnswer() = 0;
        // The mouse must not rest over the view: the rulers would mark it and
        // the system would send moves the test did not make.
        MouseAway();
        EXPECT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, cx, cy, nullptr, nullptr));
        m_pOldMain = AfxGetMainWnd();
        AfxSetMainWnd(&main);
        ::ShowWindow(main.m_hWnd, SW_SHOWNOACTIVATE);
        ::SetWindowPos(main.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        view.pDiagram = diagram.Diagram();
        view.GetViewport()->SetControllerFactory(pfnFactory);
        EXPECT_TRUE(view.CreateEx(0, nullptr, "view", WS_CHILD | WS_VISIBLE, 0, 0, cx, cy, main.m_hWnd, nullptr));
        view.OnInitialUpdate();
        main.hCommandTarget = view.m_hWnd;
        Pump();
        main.Clear();
    }
    ~CControllerBench()
    {
        if (::GetCapture())
            ::ReleaseCapture();
        view.DestroyWindow();
        AfxSetMainWnd(m_pOldMain);
        main.DestroyWindow();
        CKitContextMenuManager::SetPopupChooser(m_pfnOldChooser);
        CViewportController::ResetCaptureOwner();
        ClearKeys();
    }
    CControllerBench(const CControllerBench&) = delete;
    CControllerBench& operator=(const CControllerBench&) = delete;

    CViewViewport& Viewport() { return *view.GetViewport(); }
    CDiagramController* Controller() { return dynamic_cast<CDiagramController*>(Viewport().GetController()); }
    CDiagramModel* Diagram() { return diagram.Diagram(); }
    CComponent* Get(const char* pszName) { return diagram.Get(pszName); }
    HWND Hwnd() const { return view.m_hWnd; }

    // ---- Coordinates ----
    POINT ToDevice(int x, int y)
    {
        POINT pt = {x, y};
        Viewport().LPtoDP(&pt, 1);
        return pt;
    }
    POINT ToLogical(POINT device)
    {
        Viewport().DPtoLP(&device, 1);
        return device;
    }

    // ---- Mouse: device points of the view's client area ----
    // Flags are the MK_ key flags besides the button's own.
    void Press(POINT pt, UINT nFlags = 0) { Send(WM_LBUTTONDOWN, MK_LBUTTON | nFlags, pt); }
    void Move(POINT pt, UINT nFlags = MK_LBUTTON) { Send(WM_MOUSEMOVE, nFlags, pt); }
    void Release(POINT pt, UINT nFlags = 0) { Send(WM_LBUTTONUP, nFlags, pt); }
    // A press, nSteps moves evenly on the way, and the release at the end.
    void Drag(POINT from, POINT to, UINT nFlags = 0, int nSteps = 3)
    {
        Press(from, nFlags);
        for (int i = 1; i <= nSteps; ++i)
            Move(POINT{from.x + (to.x - from.x) * i / nSteps, from.y + (to.y - from.y) * i / nSteps},
                 MK_LBUTTON | nFlags);
        Release(to, nFlags);
    }
    void Click(POINT pt, UINT nFlags = 0)
    {
        Press(pt, nFlags);
        Release(pt, nFlags);
    }
    // The messages of a real double click: press, release, double click,
    // release.
    void DoubleClick(POINT pt, UINT nFlags = 0)
    {
        Click(pt, nFlags);
        Send(WM_LBUTTONDBLCLK, MK_LBUTTON | nFlags, pt);
        Release(pt, nFlags);
    }
    void RightPress(POINT pt, UINT nFlags = 0) { Send(WM_RBUTTONDOWN, MK_RBUTTON | nFlags, pt); }
    void RightRelease(POINT pt, UINT nFlags = 0) { Send(WM_RBUTTONUP, nFlags, pt); }
    void RightClick(POINT pt, UINT nFlags = 0)
    {
        RightPress(pt, nFlags);
        RightRelease(pt, nFlags);
    }

    // ---- Keys ----
    // What GetKeyState answers for the key while the test holds it.
    void HoldKey(int vk, bool bDown)
    {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[vk] = bDown ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    static void ClearKeys()
    {
        BYTE keys[256] = {};
        ::SetKeyboardState(keys);
    }
    void KeyDown(UINT vk, UINT nRepeat = 1) { ::SendMessageA(Hwnd(), WM_KEYDOWN, vk, MAKELPARAM(nRepeat, 0)); }
    void KeyUp(UINT vk) { ::SendMessageA(Hwnd(), WM_KEYUP, vk, MAKELPARAM(1, 0) | 0xC0000000); }
    // Holds the key for GetKeyState while its messages are sent.
    void PressKey(UINT vk)
    {
        HoldKey(vk, true);
        KeyDown(vk);
        HoldKey(vk, false);
        KeyUp(vk);
    }

    // ---- Cursor ----
    // Puts the mouse over the device point and lets the view choose its
    // cursor, as the system would; answers the cursor shown.
    HCURSOR HoverAt(POINT pt)
    {
        POINT screen = pt;
        ::ClientToScreen(Hwnd(), &screen);
        ::SetCursorPos(screen.x, screen.y);
        ::SendMessageA(Hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Hwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return ::GetCursor();
    }
    void MouseAway() { ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1); }

    // ---- Screen ----
    void Pump() { PaintAndPump(view.m_hWnd); }
    // The screen as it is, without painting first: XOR feedback that a
    // gesture left behind is still there.
    CViewPixels Screen() { return CViewPixels(view.m_hWnd); }

    // ---- History ----
    // The diagram as its archive stores it; the diagram's changed flag stays
    // as it was.
    std::vector<BYTE> Bytes()
    {
        CMemFile file;
        const int nChanged = Diagram()->GetChangedFlag();
        {
            CArchive ar(&file, CArchive::store);
            Diagram()->Serialize(ar);
            ar.Close();
        }
        Diagram()->SetChangedFlag(nChanged);
        const ULONGLONG n = file.GetLength();
        std::vector<BYTE> bytes(static_cast<size_t>(n));
        file.SeekToBegin();
        if (n)
            file.Read(bytes.data(), static_cast<UINT>(n));
        return bytes;
    }
    CHistoryMark Mark() { return CHistoryMark{Diagram()->CanUndo(), Bytes()}; }
    // The gesture since the mark left one command: undo gives back the
    // bytes of the mark and the command before it, redo the bytes after.
    void ExpectOneCommandSince(const CHistoryMark& mark)
    {
        const std::vector<BYTE> after = Bytes();
        CDiagramCommand* pCommand = Diagram()->CanUndo();
        ASSERT_NE(nullptr, pCommand);
        ASSERT_NE(mark.pTop, pCommand) << "no command was added";
        EXPECT_EQ(pCommand, Diagram()->Undo());
        EXPECT_EQ(mark.bytes, Bytes()) << "undo did not restore the diagram";
        EXPECT_EQ(mark.pTop, Diagram()->CanUndo()) << "the gesture left more than one command";
        EXPECT_EQ(pCommand, Diagram()->Redo());
        EXPECT_EQ(after, Bytes()) << "redo did not give the diagram after the gesture";
    }
    void ExpectNoCommandSince(const CHistoryMark& mark)
    {
        EXPECT_EQ(mark.pTop, Diagram()->CanUndo()) << "a command was added";
        EXPECT_EQ(mark.bytes, Bytes()) << "the diagram changed";
    }

    // Neither feedback on the screen nor the mouse held: the drawing area
    // equals a fresh repaint and nobody holds the capture.
    void ExpectCleanScreenAndNoCapture()
    {
        const CViewPixels before = Screen();
        Viewport().InvalidateAll(FALSE, TRUE);
        Pump();
        const CViewPixels after = Screen();
        RECT area;
        Viewport().GetRect(&area);
        int nDiffer = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                nDiffer += before.At(x, y) != after.At(x, y);
        EXPECT_EQ(0, nDiffer) << "feedback stayed on the screen";
        EXPECT_EQ(nullptr, ::GetCapture());
        EXPECT_EQ(nullptr, CViewportController::GetCaptureOwner());
    }

    CStatusRecorderWnd main;
    CFixtureDiagram diagram;
    CTestDiagramView view;

private:
    void Send(UINT message, UINT nFlags, POINT pt) { ::SendMessageA(Hwnd(), message, nFlags, MAKELPARAM(pt.x, pt.y)); }

    CKitContextMenuManager::PopupChooser m_pfnOldChooser;
    CWnd* m_pOldMain = nullptr;
};
