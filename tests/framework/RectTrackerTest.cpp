// The rectangle tracker: which part a point hits, what it draws and where,
// and drags fed through the message source (moves, button release, Escape,
// the right button, a lost capture, a drag turned inside out).
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "framework/DC.h"
#include "framework/ProcessState.h"
#include "framework/RectTracker.h"
#include "framework/Wnd.h"
#include "model/DibCanvas.h"

namespace {

// A tracker from (10, 10) to (110, 60) with handles 8 wide.
CRectTracker MakeTracker(UINT nStyle)
{
    const RECT r = {10, 10, 110, 60};
    CRectTracker tracker(&r, nStyle);
    tracker.m_nHandleSize = 8;
    tracker.m_sizeMin = CSize(16, 16);
    return tracker;
}

MSG Mouse(UINT message, int x, int y)
{
    MSG msg = {};
    msg.message = message;
    msg.lParam = MAKELPARAM(x, y);
    return msg;
}

MSG Key(WPARAM vk)
{
    MSG msg = {};
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    return msg;
}

// Hands the tracking loop a scripted drag; an empty script ends it.
class ScriptedDrag {
public:
    explicit ScriptedDrag(std::vector<MSG> script) : m_script(script.begin(), script.end())
    {
        m_previous = AfxSetTrackMessageSource([this](MSG* pMsg) {
            if (m_script.empty())
                return FALSE;
            *pMsg = m_script.front();
            m_script.pop_front();
            return TRUE;
        });
    }
    ~ScriptedDrag() { AfxSetTrackMessageSource(m_previous); }
    size_t Left() const { return m_script.size(); }

private:
    std::deque<MSG> m_script;
    AfxTrackMessageSource m_previous;
};

// Notes every change the tracker reports.
class RecordingTracker : public CRectTracker {
public:
    using CRectTracker::CRectTracker;
    void OnChangedRect(const CRect& rectOld) override { changes.push_back(rectOld); }
    std::vector<CRect> changes;
};

class RectTrackerDrag : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wnd.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr));
    }
    void TearDown() override
    {
        wnd.DestroyWindow();
        ResetProcessState();
    }
    CWnd wnd;
};

} // namespace

TEST(RectTracker, HitTestFindsHandlesMiddleAndNothing)
{
    struct Case {
        UINT style;
        int x, y;
        int hit;
    };
    const UINT inside = CRectTracker::solidLine | CRectTracker::resizeInside;
    const UINT outside = CRectTracker::dottedLine | CRectTracker::resizeOutside;
    const Case cases[] = {
        {inside, 10, 10, CRectTracker::hitTopLeft},
        {inside, 109, 10, CRectTracker::hitTopRight},
        {inside, 109, 59, CRectTracker::hitBottomRight},
        {inside, 10, 59, CRectTracker::hitBottomLeft},
        {inside, 60, 10, CRectTracker::hitTop},
        {inside, 109, 35, CRectTracker::hitRight},
        {inside, 60, 59, CRectTracker::hitBottom},
        {inside, 10, 35, CRectTracker::hitLeft},
        {inside, 60, 35, CRectTracker::hitMiddle},
        {inside, 9, 9, CRectTracker::hitNothing},
        {inside, 110, 60, CRectTracker::hitNothing},
        // Outside handles sit beyond the corners and edges.
        {outside, 2, 2, CRectTracker::hitTopLeft},
        {outside, 117, 67, CRectTracker::hitBottomRight},
        {outside, 60, 5, CRectTracker::hitTop},
        {outside, 10, 10, CRectTracker::hitMiddle},
        {outside, 1, 1, CRectTracker::hitNothing},
        // Without a resize style there are no handles, only the body.
        {CRectTracker::solidLine, 10, 10, CRectTracker::hitMiddle},
        {CRectTracker::solidLine, 5, 5, CRectTracker::hitNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " at " << c.x << "," << c.y);
        EXPECT_EQ(c.hit, MakeTracker(c.style).HitTest(CPoint(c.x, c.y)));
    }
}

TEST(RectTracker, InsideOutRectanglesAndSmallOnes)
{
    // Turned inside out, the handle at the visual top-left corner moves the
    // right and bottom edges; the cursor follows what is seen.
    const RECT inverted = {110, 60, 10, 10};
    CRectTracker tracker(&inverted, CRectTracker::resizeInside);
    tracker.m_nHandleSize = 8;
    const int hit = tracker.HitTest(CPoint(11, 11));
    EXPECT_EQ(CRectTracker::hitBottomRight, hit);
    EXPECT_EQ(CRectTracker::hitTopLeft, tracker.NormalizeHit(hit));
    EXPECT_EQ(CRectTracker::hitLeft, tracker.NormalizeHit(CRectTracker::hitRight));
    EXPECT_EQ(CRectTracker::hitMiddle, tracker.NormalizeHit(CRectTracker::hitMiddle));

    // A flat rectangle leaves out the side handles of its short sides.
    const RECT flat = {0, 0, 100, 10};
    CRectTracker thin(&flat, CRectTracker::resizeOutside);
    thin.m_nHandleSize = 8;
    EXPECT_EQ(0x0Fu | (1u << CRectTracker::hitTop) | (1u << CRectTracker::hitBottom), thin.GetHandleMask());
    CRect trueRect;
    thin.GetTrueRect(&trueRect);
    EXPECT_EQ(CRect(-8, -8, 108, 18), trueRect);
}

TEST(RectTracker, DrawsOutlineAndHandlesWithinTheTrueRectInDeviceUnits)
{
    CDibCanvas canvas(140, 90);
    CDC& dc = *canvas.DC();
    // A mapping mode of the caller's must not move or scale the tracker.
    dc.SetMapMode(MM_LOENGLISH);
    dc.SetViewportOrg(30, 30);

    const CRectTracker tracker = MakeTracker(CRectTracker::solidLine | CRectTracker::resizeOutside);
    tracker.Draw(&dc);
    EXPECT_EQ(MM_LOENGLISH, dc.GetMapMode());
    auto black = [&](int x, int y) { return canvas.Pixel(x, y) == RGB(0, 0, 0); };
    EXPECT_TRUE(black(50, 10));  // top edge
    EXPECT_TRUE(black(109, 30)); // right edge, its last column
    EXPECT_FALSE(black(50, 30)); // inside
    EXPECT_TRUE(black(4, 4));    // top-left handle, outside the corner
    EXPECT_TRUE(black(115, 65)); // bottom-right handle

    CRect trueRect;
    tracker.GetTrueRect(&trueRect);
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 140; ++x) {
            if (black(x, y) && !trueRect.PtInRect(CPoint(x, y)))
                ADD_FAILURE() << "drawn outside the true rectangle at " << x << "," << y;
        }
    }
}

TEST_F(RectTrackerDrag, MovesResizesAndCancels)
{
    struct Case {
        const char* name;
        CPoint start;
        std::vector<MSG> script;
        BOOL bAllowInvert;
        BOOL result;
        CRect rect;
    };
    const Case cases[] = {
        {"move", {60, 35}, {Mouse(WM_MOUSEMOVE, 70, 40), Mouse(WM_LBUTTONUP, 80, 55)}, FALSE, TRUE, {30, 30, 130, 80}},
        {"resize bottom-right",
         {109, 59},
         {Mouse(WM_MOUSEMOVE, 130, 70), Mouse(WM_LBUTTONUP, 150, 80)},
         FALSE,
         TRUE,
         {10, 10, 151, 81}},
        {"resize one edge", {10, 35}, {Mouse(WM_LBUTTONUP, 0, 99)}, FALSE, TRUE, {0, 10, 110, 60}},
        // Past the opposite edge: held at the minimum size unless inverting
        // is allowed.
        {"no inversion", {109, 59}, {Mouse(WM_LBUTTONUP, 0, 0)}, FALSE, TRUE, {10, 10, 26, 26}},
        {"inversion", {109, 59}, {Mouse(WM_LBUTTONUP, 0, 0)}, TRUE, TRUE, {10, 10, -6, -6}},
        {"escape", {60, 35}, {Mouse(WM_MOUSEMOVE, 90, 90), Key(VK_ESCAPE)}, FALSE, FALSE, {10, 10, 110, 60}},
        {"right button",
         {60, 35},
         {Mouse(WM_MOUSEMOVE, 90, 90), Mouse(WM_RBUTTONDOWN, 90, 90)},
         FALSE,
         FALSE,
         {10, 10, 110, 60}},
        {"input ends", {60, 35}, {Mouse(WM_MOUSEMOVE, 90, 90)}, FALSE, FALSE, {10, 10, 110, 60}},
        {"click without a move", {60, 35}, {Mouse(WM_LBUTTONUP, 60, 35)}, FALSE, FALSE, {10, 10, 110, 60}},
        // Other keys belong to the drag and do not end it.
        {"other key", {60, 35}, {Key('A'), Mouse(WM_LBUTTONUP, 61, 36)}, FALSE, TRUE, {11, 11, 111, 61}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRectTracker tracker = MakeTracker(CRectTracker::solidLine | CRectTracker::resizeInside);
        ScriptedDrag drag(c.script);
        EXPECT_EQ(c.result, tracker.Track(&wnd, c.start, c.bAllowInvert));
        EXPECT_EQ(c.rect, tracker.m_rect);
        EXPECT_EQ(0u, drag.Left());
        EXPECT_EQ(nullptr, ::GetCapture()); // the mouse is given back
    }
}

TEST_F(RectTrackerDrag, ReportsEachChangeWithTheRectangleBefore)
{
    const RECT r = {10, 10, 110, 60};
    RecordingTracker tracker(&r, CRectTracker::resizeInside);
    ScriptedDrag drag({Mouse(WM_MOUSEMOVE, 65, 35), Mouse(WM_MOUSEMOVE, 65, 35), Mouse(WM_LBUTTONUP, 70, 40)});
    ASSERT_TRUE(tracker.Track(&wnd, CPoint(60, 35)));
    // The repeated position changes nothing; the release is reported as well.
    ASSERT_EQ(2u, tracker.changes.size());
    EXPECT_EQ(CRect(10, 10, 110, 60), tracker.changes[0]);
    EXPECT_EQ(CRect(15, 10, 115, 60), tracker.changes[1]);
    EXPECT_EQ(CRect(20, 15, 120, 65), tracker.m_rect);
}

TEST_F(RectTrackerDrag, RubberBandKeepsSignedPositions)
{
    CRectTracker tracker;
    tracker.m_sizeMin = CSize(0, 0);
    {
        // With the capture the mouse may leave the window to the left and
        // above: the band's corner goes negative, it does not wrap.
        ScriptedDrag drag({Mouse(WM_MOUSEMOVE, 20, 20), Mouse(WM_LBUTTONUP, -15, -5)});
        EXPECT_TRUE(tracker.TrackRubberBand(&wnd, CPoint(40, 30)));
        EXPECT_EQ(CRect(40, 30, -15, -5), tracker.m_rect);
    }
    {
        ScriptedDrag drag({Mouse(WM_MOUSEMOVE, 70, 30), Mouse(WM_LBUTTONUP, 70, 30)});
        EXPECT_FALSE(tracker.TrackRubberBand(&wnd, CPoint(40, 30))); // no height: nothing drawn
    }
}

TEST_F(RectTrackerDrag, DoesNotStartWhileAnotherWindowHoldsTheMouse)
{
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr));
    ::SetCapture(other.m_hWnd);
    CRectTracker tracker = MakeTracker(CRectTracker::resizeInside);
    ScriptedDrag drag({Mouse(WM_LBUTTONUP, 90, 90)});
    EXPECT_FALSE(tracker.Track(&wnd, CPoint(60, 35)));
    EXPECT_EQ(1u, drag.Left());
    EXPECT_EQ(other.m_hWnd, ::GetCapture());
    ::ReleaseCapture();
}

TEST_F(RectTrackerDrag, SetCursorShowsTheShapeOfThePartUnderTheMouse)
{
    struct Case {
        int x, y;
        UINT nHitTest;
        BOOL result;
        LPCSTR cursor;
    };
    const Case cases[] = {
        {12, 12, HTCLIENT, TRUE, IDC_SIZENWSE}, {107, 12, HTCLIENT, TRUE, IDC_SIZENESW},
        {60, 12, HTCLIENT, TRUE, IDC_SIZENS},   {12, 35, HTCLIENT, TRUE, IDC_SIZEWE},
        {60, 35, HTCLIENT, TRUE, IDC_SIZEALL},  {150, 100, HTCLIENT, FALSE, nullptr},
        {12, 12, HTCAPTION, FALSE, nullptr},
    };
    const CRectTracker tracker = MakeTracker(CRectTracker::resizeInside);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        POINT pt = {c.x, c.y};
        ::ClientToScreen(wnd.m_hWnd, &pt);
        ASSERT_TRUE(::SetCursorPos(pt.x, pt.y));
        ::SetCursor(nullptr);
        EXPECT_EQ(c.result, tracker.SetCursor(&wnd, c.nHitTest));
        EXPECT_EQ(c.cursor ? ::LoadCursorA(nullptr, c.cursor) : nullptr, ::GetCursor());
    }
}
