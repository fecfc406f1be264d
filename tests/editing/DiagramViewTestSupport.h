// A diagram view in a real window showing the fixture diagram, with a
// recording controller, as the tests of the rulers, the back buffer, the view
// and the editing services use it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "ViewPixels.h"
#include "editing/DiagramView.h"
#include "editing/ViewportT.h"

// Paints what is pending in the window, its children included, then
// dispatches every waiting message.
inline void PaintAndPump(HWND hWnd)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
}

// A view that the test owns and that shows the diagram it is given.
class CTestDiagramView : public CDiagramViewBase {
public:
    CDiagramModel* pDiagram = nullptr;
    CDiagramModel* GetDiagramModel() override { return pDiagram; }
    void SetToolTipText(LPCSTR pszText) { m_strToolTip = pszText; }

protected:
    void PostNcDestroy() override {}
};

// A recording controller that keeps a selection, for a view's viewport.
inline CViewportController* MakeTestController(CDiagramViewport*) { return new CTestController; }

// The fixture diagram in a view of cx x cy pixels at the screen's top-left,
// shown and past its first display and first paint.
class CViewFixture {
public:
    CViewFixture(int cx, int cy)
    {
        // The rulers mark where the mouse is: wherever an earlier test left
        // it, it must not lie over the view, or the screen holds a mark that
        // the test did not draw.
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        view.pDiagram = diagram.Diagram();
        view.GetViewport()->SetControllerFactory(&MakeTestController);
        EXPECT_TRUE(view.CreateEx(0, nullptr, "view", WS_POPUP, 0, 0, cx, cy, nullptr, nullptr));
        view.OnInitialUpdate();
        ::ShowWindow(view.m_hWnd, SW_SHOWNOACTIVATE);
        ::SetWindowPos(view.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Pump();
    }
    ~CViewFixture() { view.DestroyWindow(); }
    CViewFixture(const CViewFixture&) = delete;
    CViewFixture& operator=(const CViewFixture&) = delete;

    CViewViewport& Viewport() { return *view.GetViewport(); }
    CTestController* Controller() { return static_cast<CTestController*>(Viewport().GetController()); }

    // Paints what is pending, the scroll bars included.
    void Pump() { PaintAndPump(view.m_hWnd); }
    CViewPixels Screen() { return CViewPixels(view.m_hWnd); }
    // The device point of a logical point.
    POINT ToDevice(int x, int y)
    {
        POINT pt = {x, y};
        Viewport().LPtoDP(&pt, 1);
        return pt;
    }
    void MouseMove(POINT device) { view.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(device.x, device.y)); }

    CFixtureDiagram diagram;
    CTestDiagramView view;
};
