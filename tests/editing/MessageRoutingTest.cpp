// The road of a window message through a viewport: the capture owner first,
// then the controller's and the viewport's listeners, then the drawing area
// filter for mouse messages, then the controller's message filter; and the
// road of a command.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/editing/EditingTestSupport.h"

namespace {

using Log = std::vector<std::string>;

// The drawing area lies inside margins of 20 on the left and top, so the
// host's client area is (0, 0, 400, 300) and the drawing area (20, 20, 400,
// 300).
class MessageRouting : public ::testing::Test {
public:
    // Also called by hand inside a test loop, so it has to restore everything an earlier case may
    // have changed: the process-wide capture owner, the hosted viewport with its margins, the
    // shared log and both listeners' answers.
    void SetUp() override
    {
        CViewportController::ResetCaptureOwner();
        // The host and the controller write into the same log as the two listeners, so the order
        // of its entries is the order in which a message was seen.
        m_pHosted.reset(new CHostedViewport(m_diagram.Diagram(), 400, 300, &log));
        const RECT margins = {20, 20, 0, 0};
        Viewport().SetMargins(&margins);
        // Cleared only after the window exists and its margins are set, so whatever those steps
        // logged cannot appear in a test's expected list.
        log.clear();
        // The listeners are members of the fixture and outlive each hosted viewport; a case that
        // set consume to false would otherwise pass that answer on to the next one.
        viewportListener.consume = true;
        controllerListener.consume = true;
        viewportListener.pSharedLog = &log;
        viewportListener.tag = "viewport listener";
        controllerListener.pSharedLog = &log;
        controllerListener.tag = "controller listener";
    }
    void TearDown() override
    {
        // The owner is given up while its controller still exists, because the next line destroys
        // the viewport that the controller belongs to.
        CViewportController::SetCaptureOwner(nullptr);
        m_pHosted.reset();
    }

    CTestViewport& Viewport() { return m_pHosted->viewport; }
    CTestController& Controller() { return *Viewport().GetTestController(); }
    // Goes through the host's real window, so a message the viewport leaves alone shows up as a
    // "host" entry. SendMessage returns only after the message is handled, so the log is complete
    // by then.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return ::SendMessage(m_pHosted->host.m_hWnd, message, wParam, lParam);
    }

    // Declared before the hosted viewport and therefore destroyed after it, since the viewport
    // shows this diagram.
    CFixtureDiagram m_diagram;
    std::unique_ptr<CHostedViewport> m_pHosted;
    Log log;
    CRecordingListener viewportListener;
    CRecordingListener controllerListener;
};

struct RouteCase {
    const char* name;
    // May be empty, for a case that needs no listener and no capture; the loop tests it before
    // calling.
    std::function<void(MessageRouting*)> arrange;
    UINT message;
    LPARAM lParam;
    // The whole log in order, so an extra receiver fails the case just as a missing one does.
    Log expected;
};

} // namespace

TEST_F(MessageRouting, MessagesReachListenersAndControllerInTheStatedOrder)
{
    const std::string down = std::to_string(WM_LBUTTONDOWN);
    const std::string move = std::to_string(WM_MOUSEMOVE);
    const std::string middle = std::to_string(WM_MBUTTONDOWN);
    auto viewportDeclines = [](MessageRouting* t) {
        t->viewportListener.consume = false;
        t->Viewport().Advise(t->viewportListener.Listener());
    };
    auto viewportConsumes = [](MessageRouting* t) { t->Viewport().Advise(t->viewportListener.Listener()); };
    auto bothConsume = [](MessageRouting* t) {
        t->Viewport().Advise(t->viewportListener.Listener());
        t->Controller().GetEventSource()->Advise(t->controllerListener.Listener());
    };
    // Only the controller's listener declines here; the viewport's still consumes, which is why
    // the controller itself is missing from the expected log.
    auto controllerDeclines = [](MessageRouting* t) {
        t->controllerListener.consume = false;
        t->Viewport().Advise(t->viewportListener.Listener());
        t->Controller().GetEventSource()->Advise(t->controllerListener.Listener());
    };
    // The advised listener would consume the message, so a log holding only the controller's entry
    // shows that the owner was asked before the listener.
    auto captured = [](MessageRouting* t) {
        t->Viewport().Advise(t->viewportListener.Listener());
        CViewportController::SetCaptureOwner(&t->Controller());
    };
    // The drawing area starts at x = 20, so (50, 50) is inside and x = 5 is in the left margin.
    // MAKELPARAM keeps 16 bits of each coordinate: -5 becomes 65531, far beyond the right edge at
    // 400.
    const RouteCase cases[] = {
        {"no listener: the controller's map", nullptr, WM_LBUTTONDOWN, MAKELPARAM(50, 50), {"controller " + down}},
        {"a declining listener, then the controller",
         viewportDeclines,
         WM_LBUTTONDOWN,
         MAKELPARAM(50, 50),
         {"viewport listener", "controller " + down}},
        {"a consuming listener stops the message",
         viewportConsumes,
         WM_LBUTTONDOWN,
         MAKELPARAM(50, 50),
         {"viewport listener"}},
        {"the controller's list comes first and stops it",
         bothConsume,
         WM_LBUTTONDOWN,
         MAKELPARAM(50, 50),
         {"controller listener"}},
        {"the viewport's list after the controller's declined",
         controllerDeclines,
         WM_MOUSEMOVE,
         MAKELPARAM(50, 50),
         {"controller listener", "viewport listener"}},
        {"in the margin: nobody sees it, the view handles it",
         viewportConsumes,
         WM_LBUTTONDOWN,
         MAKELPARAM(5, 50),
         {"host " + down}},
        {"negative x reads far right, outside", viewportConsumes, WM_MOUSEMOVE, MAKELPARAM(-5, 50), {"host " + move}},
        {"middle button: no event, but inside reaches the controller",
         viewportConsumes,
         WM_MBUTTONDOWN,
         MAKELPARAM(50, 50),
         {"controller " + middle}},
        {"middle button outside stops at the drawing area",
         viewportConsumes,
         WM_MBUTTONDOWN,
         MAKELPARAM(5, 5),
         {"host " + middle}},
        {"the capture owner sees it first, even outside",
         captured,
         WM_MOUSEMOVE,
         MAKELPARAM(-5, 50),
         {"controller " + move}},
        {"the capture owner before any listener", captured, WM_LBUTTONDOWN, MAKELPARAM(50, 50), {"controller " + down}},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new viewport and no capture owner. The pair stays balanced with the
        // framework's own calls, which set up before the first case and tear down after the last.
        TearDown();
        SetUp();
        if (c.arrange)
            c.arrange(this);
        Send(c.message, MK_LBUTTON, c.lParam);
        EXPECT_EQ(c.expected, log);
        // Both listeners are removed whatever the case arranged, including cases that advised only
        // one of them or neither.
        Viewport().Unadvise(viewportListener.Listener());
        Controller().GetEventSource()->Unadvise(controllerListener.Listener());
    }
}

TEST_F(MessageRouting, TheControllerFilterPassesOnlyEditingMessages)
{
    struct FilterCase {
        UINT message;
        BOOL reachesController;
    };
    // No mouse button or move message is listed, so the zero lParam, which as a point would lie in
    // the margin, does not decide any of these cases.
    const FilterCase cases[] = {
        {WM_KEYDOWN, TRUE},        {WM_KEYUP, TRUE},     {WM_CHAR, TRUE},         {WM_COMMAND, TRUE},
        {WM_TIMER, TRUE},          {WM_SETCURSOR, TRUE}, {WM_CONTEXTMENU, TRUE},  {0x0019, TRUE},
        {WM_SIZE, FALSE},          {WM_PAINT, FALSE},    {WM_SYSKEYDOWN, FALSE},  {WM_ERASEBKGND, FALSE},
        {WM_MOVE, FALSE},          {WM_HSCROLL, FALSE},  {WM_CTLCOLOREDIT, TRUE}, {WM_CTLCOLORSTATIC, TRUE},
        {WM_CTLCOLORMSGBOX, TRUE}, {WM_VSCROLL, FALSE},
    };
    for (const FilterCase& c : cases) {
        log.clear();
        LRESULT lResult = 0;
        // Called directly and not through the host, so the return value itself can be compared;
        // with no listener advised, only the controller can log an entry.
        const BOOL bHandled = Viewport().HandleWindowMessage(c.message, 0, 0, &lResult);
        EXPECT_EQ(c.reachesController, bHandled) << c.message;
        EXPECT_EQ(c.reachesController ? 1u : 0u, log.size()) << c.message;
    }
}

TEST_F(MessageRouting, AConsumedMessageAnswersZeroAndWindowEventsReachListeners)
{
    viewportListener.kinds = CRecordingListener::Window;
    Viewport().Advise(viewportListener.Listener());
    // A marker value: had the consumed message written a result, the 99 checked below would be
    // gone.
    LRESULT lResult = 99;
    EXPECT_TRUE(Viewport().HandleWindowMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200), &lResult));
    // The numbers are the wParam, SIZE_RESTORED being 0, then the width and height unpacked from
    // the low and high words of lParam.
    EXPECT_EQ((std::vector<std::string>{"OnSize 0 300 200"}), viewportListener.calls);
    EXPECT_EQ(99, lResult);
    // One reference is the listener's own and the second is held by the viewport; Unadvise must
    // give that one back, leaving 1.
    EXPECT_EQ(2, viewportListener.refs);
    Viewport().Unadvise(viewportListener.Listener());
    EXPECT_EQ(1, viewportListener.refs);
}

TEST_F(MessageRouting, CommandsGoToListenersThenTheController)
{
    Viewport().Advise(viewportListener.Listener());
    // Consumed by the listener: the controller's handler does not run.
    EXPECT_TRUE(Viewport().RouteCommand(120, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ((Log{"viewport listener"}), log);
    // The second number is the notification code, and CN_COMMAND is 0.
    EXPECT_EQ("OnCommand 120 0", viewportListener.calls.back());

    // Update requests never reach listeners.
    log.clear();
    EXPECT_TRUE(Viewport().RouteCommand(120, CN_UPDATE_COMMAND_UI, nullptr, nullptr));
    // CN_UPDATE_COMMAND_UI is -1. The listener is still advised and still consuming, so its
    // absence from the log shows it was passed over.
    EXPECT_EQ((Log{"controller command 120 -1"}), log);

    // The framework's question for a handler becomes a query event.
    log.clear();
    AFX_CMDHANDLERINFO info = {};
    // Same code as a real command; only the non-null info pointer makes it a question.
    EXPECT_TRUE(Viewport().RouteCommand(121, CN_COMMAND, nullptr, &info));
    EXPECT_EQ("OnCommandQuery 121", viewportListener.calls.back());

    viewportListener.consume = false;
    log.clear();
    EXPECT_TRUE(Viewport().RouteCommand(122, CN_COMMAND, nullptr, nullptr));
    // With the listener declining, both entries appear and the TRUE above comes from the
    // controller.
    EXPECT_EQ((Log{"viewport listener", "controller command 122 0"}), log);
    Viewport().Unadvise(viewportListener.Listener());
}

TEST(ViewportWithoutController, HandlesNoMessageAndRoutesNoCommand)
{
    CDiagramViewport viewport;
    LRESULT lResult = 0;
    // FALSE leaves the message to the caller; a viewport built on its own must answer this way
    // without reaching for a controller.
    EXPECT_FALSE(viewport.HandleWindowMessage(WM_LBUTTONDOWN, 0, 0, &lResult));
    EXPECT_FALSE(viewport.RouteCommand(100, CN_COMMAND, nullptr, nullptr));
}

TEST(CaptureOwner, CapturesTheMouseForItsHostAndLetsGo)
{
    // The owner is static and shared by all tests in the process, so one left by an earlier test
    // is dropped first.
    CViewportController::ResetCaptureOwner();
    CFixtureDiagram diagram;
    CHostedViewport hosted(diagram.Diagram(), 200, 100);
    CTestController* pController = hosted.viewport.GetTestController();
    CViewportController::SetCaptureOwner(pController);
    EXPECT_EQ(pController, CViewportController::GetCaptureOwner());
    // The owner is a controller, but Windows gives the mouse capture to a window, here the one
    // hosting the controller's viewport.
    EXPECT_EQ(hosted.host.m_hWnd, ::GetCapture());
    CViewportController::SetCaptureOwner(nullptr);
    EXPECT_EQ(nullptr, CViewportController::GetCaptureOwner());
    EXPECT_EQ(nullptr, ::GetCapture());

    // A controller that goes while it drags leaves no owner behind that
    // the next message would be given to.
    {
        // This controller belongs to no viewport, and the closing brace destroys it while it is
        // still the owner.
        CTestController dragging;
        CViewportController::SetCaptureOwner(&dragging);
    }
    EXPECT_EQ(nullptr, CViewportController::GetCaptureOwner());
    ::ReleaseCapture();
}
