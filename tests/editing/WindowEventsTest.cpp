// Window events: what the factory makes of each message, the listener
// operation each event calls, and the references events and listener lists
// hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/EditingGuids.h"
#include "editing/ListenerVector.h"
#include "editing/WindowEventFactory.h"
#include "editing/WindowEvents.h"
#include "tests/editing/EditingTestSupport.h"

namespace {

// The tests build window events, through the factory or directly, hand them to recording listeners
// and compare what each listener logs with the operation and numbers expected. An event starts
// with one reference that belongs to whoever created it, and the test releases it after the last
// use. The recording listeners live on the stack and start with one reference of their own, so a
// count of 2 means that an event or a CListenerVector holds them too. The vector tests let several
// listeners write to one log, which shows who was called and in what order.
struct FactoryCase {
    UINT message;
    const GUID* pKind; // nullptr: no event is made
    const char* call;  // what a recording listener hears, "" for none
};

} // namespace

// Each event must answer its own kind's interface and the common one, then lead to exactly one
// call on the listener. Rows without a kind end at the null check, as there is no event to
// release.
TEST(WindowEvents, FactoryMakesTheEventOfEachMessageAndItCallsOneOperation)
{
    // The numbers follow from wParam 7: its low word is 7 and its high word 0, so WM_COMMAND gives
    // id 7 and notification code 0.
    const FactoryCase cases[] = {
        {WM_CREATE, &IID_ICreateEvent, "OnCreate"},
        {WM_DESTROY, &IID_IWindowMessageEvent, "OnDestroy"},
        {WM_SIZE, &IID_ISizeEvent, "OnSize 7 300 200"},
        {WM_PAINT, &IID_IPaintEvent, "OnPaint"},
        {WM_ERASEBKGND, &IID_IEraseBkgndEvent, "OnEraseBkgnd"},
        {WM_SETCURSOR, &IID_ISetCursorEvent, "OnSetCursor 300 200"},
        {WM_KEYDOWN, &IID_IKeyEvent, "OnKeyDown 7 300 200"},
        {WM_KEYUP, &IID_IKeyEvent, "OnKeyUp 7 300 200"},
        {WM_CHAR, &IID_IKeyEvent, "OnChar 7 300 200"},
        {WM_DEADCHAR, &IID_IKeyEvent, "OnDeadChar 7 300 200"},
        {WM_SYSKEYDOWN, &IID_IKeyEvent, "OnSysKeyDown 7 300 200"},
        {WM_SYSKEYUP, &IID_IKeyEvent, "OnSysKeyUp 7 300 200"},
        {WM_SYSCHAR, &IID_IKeyEvent, "OnSysChar 7 300 200"},
        {WM_SYSDEADCHAR, &IID_IKeyEvent, "OnSysDeadChar 7 300 200"},
        {WM_COMMAND, &IID_ICommandEvent, "OnCommand 7 0"},
        {WM_TIMER, &IID_ITimerEvent, "OnTimer 7"},
        {WM_HSCROLL, &IID_IScrollEvent, "OnHScroll 7 0"},
        {WM_VSCROLL, &IID_IScrollEvent, "OnVScroll 7 0"},
        {WM_MOUSEMOVE, &IID_IMouseEvent, "OnMouseMove 7 300 200"},
        {WM_LBUTTONDOWN, &IID_IMouseEvent, "OnLButtonDown 7 300 200"},
        {WM_LBUTTONUP, &IID_IMouseEvent, "OnLButtonUp 7 300 200"},
        {WM_LBUTTONDBLCLK, &IID_IMouseEvent, "OnLButtonDblClk 7 300 200"},
        {WM_RBUTTONDOWN, &IID_IMouseEvent, "OnRButtonDown 7 300 200"},
        {WM_RBUTTONUP, &IID_IMouseEvent, "OnRButtonUp 7 300 200"},
        {WM_RBUTTONDBLCLK, &IID_IMouseEvent, "OnRButtonDblClk 7 300 200"},
        {WM_MBUTTONDOWN, nullptr, ""},
        {WM_MOUSEWHEEL, nullptr, ""},
        {WM_MOVE, nullptr, ""},
    };
    CWindowEventFactory* pFactory = CWindowEventFactory::GetInstance();
    for (const FactoryCase& c : cases) {
        SCOPED_TRACE(c.call);
        // wParam 7; lParam (200 << 16) | 300 reads as the point (300, 200),
        // the size 300 x 200, repeat count 300 with flags 200, and so on.
        IWindowEvent* pEvent = pFactory->CreateEvent(c.message, 7, MAKELPARAM(300, 200));
        if (!c.pKind) {
            EXPECT_EQ(nullptr, pEvent);
            continue;
        }
        ASSERT_NE(nullptr, pEvent);
        void* pFound = nullptr;
        EXPECT_TRUE(pEvent->QueryInterface(*c.pKind, &pFound));
        EXPECT_TRUE(pEvent->QueryInterface(IID_IWindowEvent, &pFound));
        // The queries before this one left pFound set, so the null check that follows proves that
        // a refused query clears the pointer.
        EXPECT_FALSE(pEvent->QueryInterface(IID_ICommandQueryEvent, &pFound));
        EXPECT_EQ(nullptr, pFound);

        CRecordingListener listener;
        EXPECT_TRUE(listener.HandleEvent(pEvent));
        // Fatal on failure, because calls[0] is read next and must exist.
        ASSERT_EQ(1u, listener.calls.size());
        // The key and scroll kinds print only what the table names.
        EXPECT_EQ(0u, listener.calls[0].rfind(c.call, 0)) << listener.calls[0];
        // Zero means that neither the successful queries nor the listener kept a reference.
        // QueryInterface adds none here, so pFound must not be released as well.
        EXPECT_EQ(0, pEvent->Release());
    }
}

TEST(WindowEvents, ListenersOfOtherKindsDeclineAndNothingIsConsumed)
{
    CWindowEventFactory* pFactory = CWindowEventFactory::GetInstance();
    CRecordingListener mouseOnly;
    mouseOnly.kinds = CRecordingListener::Mouse;
    for (UINT message : {WM_KEYDOWN, WM_COMMAND, WM_SIZE, WM_HSCROLL}) {
        IWindowEvent* pEvent = pFactory->CreateEvent(message, 1, 2);
        ASSERT_NE(nullptr, pEvent);
        // A declined event still belongs to the caller, which releases it just as it would a
        // handled one.
        EXPECT_FALSE(mouseOnly.HandleEvent(pEvent));
        pEvent->Release();
    }
    EXPECT_TRUE(mouseOnly.calls.empty());
}

TEST(WindowEvents, CommandEventsCarryIdAndCodeButNotTheControl)
{
    CWindowEventFactory* pFactory = CWindowEventFactory::GetInstance();
    // The low word is the id and the high word the notification code; 0xFFFF is read as signed and
    // gives -1.
    IWindowEvent* pEvent = pFactory->CreateEvent(WM_COMMAND, MAKEWPARAM(0x8123, 0xFFFF), 0x1234);
    void* pFound = nullptr;
    ASSERT_TRUE(pEvent->QueryInterface(IID_ICommandEvent, &pFound));
    ICommandEvent* pCommand = static_cast<ICommandEvent*>(pFound);
    EXPECT_EQ(0x8123u, pCommand->GetId());
    EXPECT_EQ(-1, pCommand->GetNotifyCode());
    // The 0x1234 passed as lParam is not handed on as the control.
    EXPECT_EQ(0, pCommand->GetControl());
    // Only the low 16 bits are kept: 0x10042 becomes 0x42 and does not spill into the notification
    // code.
    pCommand->SetId(0x10042);
    EXPECT_EQ(0x42u, pCommand->GetId());
    EXPECT_EQ(-1, pCommand->GetNotifyCode());
    pCommand->SetNotifyCode(5);
    // Code 5 in the high word over id 0x42 gives 0x50042, so both setters write into the one
    // wParam.
    EXPECT_EQ(static_cast<WPARAM>(0x50042), pCommand->GetWParam());
    pEvent->Release();

    IWindowEvent* pQuery = pFactory->CreateCommandQueryEvent(77);
    CRecordingListener listener;
    EXPECT_TRUE(listener.HandleEvent(pQuery));
    EXPECT_EQ("OnCommandQuery 77", listener.calls.at(0));
    // A command query stands for no window message, so it refuses that interface although it is
    // dispatched like the other events.
    EXPECT_FALSE(pQuery->QueryInterface(IID_IWindowMessageEvent, &pFound));
    pQuery->Release();
}

TEST(WindowEvents, MouseAndKeyFieldsReadAsTheMessageCarriesThem)
{
    // A negative x under capture reads as an unsigned 16-bit value.
    CMouseEvent* pMouse = new CMouseEvent(WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(-5, 10));
    POINT pt;
    pMouse->GetPoint(&pt);
    // -5 is packed as 0xFFFB, which is 65531 when it is not sign-extended.
    EXPECT_EQ(65531, pt.x);
    EXPECT_EQ(10, pt.y);
    // One matching key is enough: Shift is down and Control is not, yet the combined mask passes.
    EXPECT_TRUE(pMouse->TestKeys(MK_SHIFT | MK_CONTROL));
    EXPECT_FALSE(pMouse->TestKeys(MK_CONTROL));
    const POINT moved = {70000, -1};
    pMouse->SetPoint(&moved);
    // Each coordinate is cut to 16 bits: 70000 is 0x11170 and leaves 0x1170 in the low word, -1
    // leaves 0xFFFF in the high word.
    EXPECT_EQ(static_cast<LPARAM>(0xFFFF1170), pMouse->GetLParam());
    pMouse->Release();

    // Flags: scan code 0x1E, extended, Alt, was down, released.
    CKeyEvent* pKey = new CKeyEvent(WM_SYSKEYUP, 'A', static_cast<LPARAM>(0xE11E0003u));
    // The low word of 0xE11E0003 is the count 3 and the next byte the scan code 0x1E. The top byte
    // 0xE1 sets bits 24, 29, 30 and 31, one for each of the four flags tested below.
    EXPECT_EQ(3u, pKey->GetRepeatCount());
    EXPECT_EQ(0x1Eu, pKey->GetScanCode());
    EXPECT_TRUE(pKey->IsExtendedKey());
    EXPECT_TRUE(pKey->IsAltDown());
    EXPECT_TRUE(pKey->WasKeyDown());
    EXPECT_TRUE(pKey->IsKeyRelease());
    pKey->Release();

    // A destroy event has fixed contents: the setters can be called but change neither wParam nor
    // the result.
    CDestroyEvent* pDestroy = new CDestroyEvent();
    pDestroy->SetWParam(5);
    pDestroy->SetResult(9);
    EXPECT_EQ(static_cast<UINT>(WM_DESTROY), pDestroy->GetMessage());
    EXPECT_EQ(0u, pDestroy->GetWParam());
    EXPECT_EQ(0, pDestroy->GetResult());
    pDestroy->Release();
}

TEST(WindowEvents, EventsAreCountedAndListenersHeldOnlyWhereTheTableSays)
{
    CWindowEventFactory* pFactory = CWindowEventFactory::GetInstance();
    IWindowEvent* pEvent = pFactory->CreateEvent(WM_SIZE, 0, 0);
    EXPECT_EQ(2, pEvent->AddRef());
    EXPECT_EQ(1, pEvent->Release());

    // Window and command events hold the listener during the call; mouse,
    // key and scroll events do not.
    struct HoldCase {
        UINT message;
        LONG refsDuringCall;
    };
    for (const HoldCase& c : {HoldCase{WM_SIZE, 2}, HoldCase{WM_COMMAND, 2}, HoldCase{WM_TIMER, 2},
                              HoldCase{WM_MOUSEMOVE, 1}, HoldCase{WM_KEYDOWN, 1}, HoldCase{WM_VSCROLL, 1}}) {
        IWindowEvent* pEach = pFactory->CreateEvent(c.message, 0, 0);
        CRecordingListener listener;
        listener.HandleEvent(pEach);
        // refsSeen is the count noted while the call ran: 2 is the listener's own reference plus
        // the event's, 1 its own alone.
        EXPECT_EQ(c.refsDuringCall, listener.refsSeen) << c.message;
        EXPECT_EQ(1, listener.refs) << c.message;
        pEach->Release();
    }
    EXPECT_EQ(0, pEvent->Release());
}

TEST(ListenerVector, EveryListenerSeesTheEventInOrderAndRemovalKeepsTheOrder)
{
    std::vector<std::string> log;
    CRecordingListener a("a", &log), b("b", &log), c("c", &log);
    b.consume = true;
    c.consume = true;
    {
        // The inner block ends the vector's life before the final counts are read, while the
        // listeners still exist.
        CListenerVector listeners;
        EXPECT_FALSE(listeners.Add(nullptr));
        EXPECT_TRUE(listeners.Add(a.Listener()));
        EXPECT_TRUE(listeners.Add(b.Listener()));
        EXPECT_TRUE(listeners.Add(c.Listener()));
        EXPECT_EQ(2, a.refs);

        IWindowEvent* pEvent = CWindowEventFactory::GetInstance()->CreateEvent(WM_LBUTTONDOWN, 0, 0);
        // The result is true once a listener consumes the event, but c is still called after b has
        // consumed it.
        EXPECT_TRUE(listeners.Dispatch(pEvent));
        EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), log);

        log.clear();
        EXPECT_TRUE(listeners.Remove(b.Listener()));
        // The second removal finds nothing and must not release b again, which the count of 1
        // confirms.
        EXPECT_FALSE(listeners.Remove(b.Listener()));
        EXPECT_EQ(1, b.refs);
        a.consume = false;
        c.consume = false;
        EXPECT_FALSE(listeners.Dispatch(pEvent));
        EXPECT_EQ((std::vector<std::string>{"a", "c"}), log);
        pEvent->Release();
    }
    // The vector let go of every reference it held.
    EXPECT_EQ(1, a.refs);
    EXPECT_EQ(1, c.refs);
}

TEST(ListenerVector, AListenerLeavingDuringDispatchCostsNoOtherListenerTheEvent)
{
    // Removes itself, or another listener, when it hears the event.
    struct CLeavingListener : CRecordingListener {
        using CRecordingListener::CRecordingListener;
        // Not owned; it must be set before the first dispatch, since HandleEvent uses it
        // unchecked.
        CListenerVector* pVector = nullptr;
        IEventListener* pToRemove = nullptr;
        bool HandleEvent(IWindowEvent* pEvent) override
        {
            // The removal comes before the event is recorded, so the vector already has changed
            // when this name enters the log. A listener removing itself survives this only through
            // its own reference.
            pVector->Remove(pToRemove);
            return CRecordingListener::HandleEvent(pEvent);
        }
    };
    std::vector<std::string> log;
    CRecordingListener b("b", &log), c("c", &log);
    CLeavingListener a("a", &log);
    // Declared after the listeners and so destroyed before them, while the references it releases
    // still point to live objects.
    CListenerVector listeners;
    a.pVector = &listeners;
    listeners.Add(a.Listener());
    listeners.Add(b.Listener());
    listeners.Add(c.Listener());
    IWindowEvent* pEvent = CWindowEventFactory::GetInstance()->CreateEvent(WM_MOUSEMOVE, 0, 0);

    a.pToRemove = a.Listener(); // itself: the next one still hears it
    listeners.Dispatch(pEvent);
    // With a gone, b moves to the first place; a loop that simply stepped to the second would miss
    // it.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), log);
    EXPECT_EQ(2, listeners.GetCount());
    EXPECT_EQ(1, a.refs);

    // Another one that has not had its turn yet is skipped.
    log.clear();
    // Starting from empty restores the order a, b, c; adding a to what was left would put it last,
    // after c had already been called.
    listeners.RemoveAll();
    listeners.Add(a.Listener());
    listeners.Add(b.Listener());
    listeners.Add(c.Listener());
    a.pToRemove = c.Listener();
    listeners.Dispatch(pEvent);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), log);
    // Only c's own reference is left, so leaving in mid-dispatch gives up the vector's reference
    // by the time Dispatch returns.
    EXPECT_EQ(1, c.refs);
    pEvent->Release();
}
