// The hosted controls as real windows: creation, the paint that places them
// over the drawing as it zooms and scrolls, hiding, dragging, destruction,
// windows that went with their parent, and the keyboard focus.
#include <gtest/gtest.h>

#include "ComponentArchiveSupport.h"
#include "ShapeTestSupport.h"
#include "WindowComponentTestSupport.h"
#include "model/DibCanvas.h"

namespace {

const RECT kRect = {10, 20, 50, 40};

std::string ClassNameOf(HWND hWnd)
{
    char szName[64] = {};
    ::GetClassNameA(hWnd, szName, sizeof(szName));
    return szName;
}

std::string TextOf(HWND hWnd)
{
    char szText[64] = {};
    ::GetWindowTextA(hWnd, szText, sizeof(szText));
    return szText;
}

// The window's rectangle in its parent's client coordinates.
RECT PlaceOf(HWND hWnd)
{
    RECT r;
    ::GetWindowRect(hWnd, &r);
    ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool IsShown(HWND hWnd) { return (::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) != 0; }

// A paint of the component as the view does it: zoomed by nZoom percent
// and scrolled by (sx, sy) device pixels.
void Paint(CComponent& component, CDC* pDC, int nZoom, int sx, int sy)
{
    pDC->SaveDC();
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(100, 100);
    pDC->SetViewportExt(nZoom, nZoom);
    pDC->SetViewportOrg(-sx, -sy);
    component.GetGraphicInterface()->Draw(pDC);
    pDC->RestoreDC(-1);
}

// A control of the class at nClass over kRect, with its window in a host of
// its own and a canvas for its paints.
class CHostedControl {
public:
    explicit CHostedControl(int nClass) : m_pControl(NewControl(ControlClasses()[nClass], kRect))
    {
        m_bCreated = m_pControl->CreateControlWindow(m_host.Get());
    }
    ~CHostedControl() { m_pControl->Release(); }
    CHostedControl(const CHostedControl&) = delete;
    CHostedControl& operator=(const CHostedControl&) = delete;

    bool Created() const { return m_bCreated != FALSE; }
    CChildControlComponent& Control() { return *m_pControl; }
    HWND Window() const { return m_pControl->GetWindow(); }
    HWND Host() const { return m_host.Get(); }
    void Paint(int nZoom, int sx = 0, int sy = 0) { ::Paint(*m_pControl, m_canvas.DC(), nZoom, sx, sy); }
    CDibCanvas& Canvas() { return m_canvas; }

private:
    CHostWindow m_host;
    CChildControlComponent* m_pControl;
    BOOL m_bCreated = FALSE;
    CDibCanvas m_canvas{200, 200};
};

} // namespace

TEST(ChildControlComponent, EachClassMakesItsControlDisabledAndNotYetShown)
{
    CHostWindow host;
    ASSERT_NE(nullptr, host.Get());
    for (int i = 0; i < kControlClassCount; ++i) {
        const ControlClass& c = ControlClasses()[i];
        CChildControlComponent* pControl = NewControl(c, kRect);
        pControl->SetControlId(33);
        ASSERT_TRUE(pControl->CreateControlWindow(host.Get())) << c.pszWindowClass;
        HWND hWnd = pControl->GetWindow();
        EXPECT_EQ(0, lstrcmpiA(c.pszWindowClass, ClassNameOf(hWnd).c_str())) << ClassNameOf(hWnd);
        EXPECT_EQ(c.pszCaption, TextOf(hWnd));
        EXPECT_EQ(host.Get(), ::GetParent(hWnd));
        EXPECT_EQ(33, ::GetDlgCtrlID(hWnd));
        const LONG style = ::GetWindowLongA(hWnd, GWL_STYLE);
        EXPECT_EQ(WS_CHILD | WS_DISABLED, style & (WS_CHILD | WS_DISABLED | WS_VISIBLE)) << std::hex << style;
        EXPECT_EQ(0, ::GetWindowLongA(hWnd, GWL_EXSTYLE) & ~WS_EX_NOPARENTNOTIFY & ~WS_EX_CLIENTEDGE);
        // Until the first paint, the logical rectangle; a list box keeps to
        // whole lines of its font.
        const RECT place = PlaceOf(hWnd);
        EXPECT_EQ((POINT{kRect.left, kRect.top}), (POINT{place.left, place.top}));
        EXPECT_EQ(kRect.right, place.right);
        if (i != 3) {
            EXPECT_EQ(kRect.bottom, place.bottom);
        }

        // A second window is refused; the first stays.
        EXPECT_FALSE(pControl->CreateControlWindow(host.Get()));
        EXPECT_EQ(hWnd, pControl->GetWindow());

        EXPECT_TRUE(pControl->DestroyControlWindow());
        EXPECT_FALSE(::IsWindow(hWnd));
        EXPECT_EQ(nullptr, pControl->GetWindow());
        EXPECT_TRUE(pControl->DestroyControlWindow());
        pControl->Release();
    }
}

TEST(ChildControlComponent, WithoutAParentNoWindowIsMadeAndTheRectangleIsDrawn)
{
    CButtonControlComponent* pButton = static_cast<CButtonControlComponent*>(NewControl(ControlClasses()[1], kRect));
    EXPECT_FALSE(pButton->CreateControlWindow(nullptr));
    EXPECT_EQ(nullptr, pButton->GetWindow());

    // The rectangle in the Line group's pen (black, one pixel) over the DC's
    // white brush.
    CDibCanvas canvas(80, 60, RGB(200, 200, 200));
    Paint(*pButton, canvas.DC(), 100, 0, 0);
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(10, 30));
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(30, 20));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(30, 30));
    EXPECT_EQ(RGB(200, 200, 200), canvas.Pixel(55, 30));
    pButton->Release();
}

TEST(ChildControlComponent, EveryPaintPlacesTheWindowOverTheZoomedAndScrolledDrawing)
{
    CHostedControl edit(0);
    ASSERT_TRUE(edit.Created());
    HWND hWnd = edit.Window();
    struct Case {
        int nZoom, sx, sy;
        RECT expected;
    };
    const Case cases[] = {
        {100, 0, 0, {10, 20, 50, 40}},
        {200, 0, 0, {20, 40, 100, 80}}, // twice the size at 200 %
        {200, 15, 25, {5, 15, 85, 55}}, // and moved with the scrolled drawing
        {50, 0, 0, {5, 10, 25, 20}},
    };
    for (const Case& c : cases) {
        edit.Paint(c.nZoom, c.sx, c.sy);
        EXPECT_EQ(c.expected, PlaceOf(hWnd)) << c.nZoom << " " << c.sx << " " << c.sy;
        EXPECT_TRUE(IsShown(hWnd));
    }
    // Nothing is drawn for a component whose window stands in for it.
    EXPECT_EQ(RGB(255, 255, 255), edit.Canvas().Pixel(10, 30));

    // A moved component takes its window along on the next paint.
    edit.Control().Translate(30, 5);
    edit.Control().UpdateBounds(nullptr, FALSE);
    edit.Paint(100);
    EXPECT_EQ((RECT{40, 25, 80, 45}), PlaceOf(hWnd));

    // A mapping whose y axis points up still gives a window of positive size.
    CDC* pDC = edit.Canvas().DC();
    pDC->SaveDC();
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(1, 1);
    pDC->SetViewportExt(1, -1);
    pDC->SetViewportOrg(0, 100);
    edit.Control().GetGraphicInterface()->Draw(pDC);
    pDC->RestoreDC(-1);
    EXPECT_EQ((RECT{40, 55, 80, 75}), PlaceOf(hWnd));
}

TEST(ChildControlComponent, AHiddenComponentsWindowIsMovedButNeverShown)
{
    CHostedControl button(1);
    ASSERT_TRUE(button.Created());
    HWND hWnd = button.Window();
    button.Control().SetLongValue(PROPID_HIDDEN, 1);
    button.Paint(200);
    EXPECT_FALSE(IsShown(hWnd));
    EXPECT_EQ((RECT{20, 40, 100, 80}), PlaceOf(hWnd));
    EXPECT_EQ(RGB(255, 255, 255), button.Canvas().Pixel(20, 60));

    button.Control().SetLongValue(PROPID_HIDDEN, 0);
    button.Paint(100);
    EXPECT_TRUE(IsShown(hWnd));
    // Hidden again after it was shown: the next paint takes it away.
    button.Control().SetLongValue(PROPID_HIDDEN, 1);
    button.Paint(100);
    EXPECT_FALSE(IsShown(hWnd));
    // Without the value it counts as hidden.
    button.Control().RemoveProperty(PROPID_HIDDEN);
    button.Paint(100);
    EXPECT_FALSE(IsShown(hWnd));
}

TEST(ChildControlComponent, WhileDraggedOnlyTheOutlineIsDrawnAndTheWindowStays)
{
    CHostedControl button(1);
    ASSERT_TRUE(button.Created());
    HWND hWnd = button.Window();
    button.Paint(100);
    ASSERT_TRUE(IsShown(hWnd));

    button.Control().SetTrackingFlag(TRUE);
    button.Paint(200);
    EXPECT_EQ(kRect, PlaceOf(hWnd));
    EXPECT_TRUE(IsShown(hWnd));
    // The dotted outline of the zoomed rectangle, inverted over white.
    int nDark = 0;
    for (int x = 20; x < 100; ++x)
        nDark += button.Canvas().Pixel(x, 40) == RGB(0, 0, 0);
    EXPECT_GT(nDark, 10);
    EXPECT_LT(nDark, 80);
    EXPECT_EQ(RGB(255, 255, 255), button.Canvas().Pixel(60, 60)); // no brush
    button.Control().SetTrackingFlag(FALSE);
}

TEST(ChildControlComponent, AWindowThatWentWithItsParentIsReplacedNotDestroyedAgain)
{
    CButtonControlComponent* pButton = static_cast<CButtonControlComponent*>(NewControl(ControlClasses()[1], kRect));
    HWND hOld;
    {
        CHostWindow first;
        ASSERT_TRUE(pButton->CreateControlWindow(first.Get()));
        hOld = pButton->GetWindow();
        first.Destroy();
    }
    ASSERT_FALSE(::IsWindow(hOld));
    // Already gone: answers TRUE and changes nothing. (The framework's window
    // object let go of the handle when the window went.)
    const HWND hHeld = pButton->GetWindow();
    EXPECT_TRUE(hHeld == hOld || hHeld == nullptr);
    EXPECT_TRUE(pButton->DestroyControlWindow());
    EXPECT_EQ(hHeld, pButton->GetWindow());
    // It paints as its rectangle until a new view gives it a window.
    CDibCanvas canvas(80, 60);
    Paint(*pButton, canvas.DC(), 100, 0, 0);
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(10, 30));

    CHostWindow second;
    ASSERT_TRUE(pButton->CreateControlWindow(second.Get()));
    EXPECT_TRUE(::IsWindow(pButton->GetWindow()));
    EXPECT_EQ(second.Get(), ::GetParent(pButton->GetWindow()));
    pButton->Release();
}

TEST(ChildControlComponent, ARichEditFromAFileFindsItsWindowClass)
{
    CRichEditControlComponent* pRich = static_cast<CRichEditControlComponent*>(NewControl(ControlClasses()[2], kRect));
    CComponent* pLoaded = LoadComponent(StoreComponent(pRich));
    pRich->Release();
    CRichEditControlComponent* pFromFile = dynamic_cast<CRichEditControlComponent*>(pLoaded);
    ASSERT_NE(nullptr, pFromFile);
    CHostWindow host;
    ASSERT_TRUE(pFromFile->CreateControlWindow(host.Get()));
    EXPECT_EQ(0, lstrcmpiA("RichEdit20A", ClassNameOf(pFromFile->GetWindow()).c_str()));
    EXPECT_EQ(kRect, PlaceOf(pFromFile->GetWindow()));
    pLoaded->Release();
}

TEST(ChildControlComponent, FocusAndChildWindows)
{
    CHostedControl edit(0);
    ASSERT_TRUE(edit.Created());
    ::SetForegroundWindow(edit.Host());
    ::SetActiveWindow(edit.Host());
    HWND hWnd = edit.Window();
    ::EnableWindow(hWnd, TRUE);
    ::ShowWindow(hWnd, SW_SHOW);
    EXPECT_TRUE(edit.Control().SetFocus());
    EXPECT_EQ(hWnd, ::GetFocus());

    HWND hInner =
        ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, hWnd, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hInner);
    EXPECT_TRUE(edit.Control().IsChildWindow(hInner));
    EXPECT_FALSE(edit.Control().IsChildWindow(hWnd));
    EXPECT_FALSE(edit.Control().IsChildWindow(edit.Host()));
}
