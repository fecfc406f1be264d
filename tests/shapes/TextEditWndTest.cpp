// Editing a text in place: the edit control made in a real host window, its
// style, font under zoom, text round trip, place over the text, the keys it
// keeps from the frame and the notifications it sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "TextTestSupport.h"
#include "framework/Archive.h"
#include "framework/Wnd.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/ModelTestSupport.h"
#include "shapes/ITextEditorViewport.h"

namespace {

// One record for both kinds of message. WM_NOTIFY fills it from the header it points to, and
// WM_COMMAND from the two halves of wParam and the handle in lParam. The values are copied because
// the header belongs to the sender.
struct Notification {
    UINT message;
    UINT id;
    UINT code;
    HWND hwndFrom;
};

// The view the editor lies in: a visible top-level window that records the
// notifications of its children and lets a test act on the end request.
class CHostViewport : public ITextEditorViewport {
public:
    CHostViewport()
    {
        WNDCLASSA wc = {};
        // Each host registers the class again under the same name. After the first time the call
        // fails, its result is not looked at, and the first registration goes on serving.
        wc.lpfnWndProc = &CHostViewport::WndProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "LorvaneTextEditHost";
        ::RegisterClassA(&wc);
        // The host is visible because IsWindowVisible also asks the parents: under a hidden host
        // an editor would count as hidden whatever its own style.
        HWND hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr,
                                      wc.hInstance, nullptr);
        // Set after the window exists, so the messages of its creation go to the default
        // procedure. There is one pointer for the class, so one host can be alive at a time.
        s_pCurrent = this;
        m_wnd.Attach(hWnd);
    }
    ~CHostViewport()
    {
        // The window goes first, while the members and the pointer are still valid, so messages
        // sent by children during the teardown find a live object.
        m_wnd.DestroyWindow();
        s_pCurrent = nullptr;
    }

    CWnd* GetHostWnd() override { return &m_wnd; }
    SIZE* GetZoom(SIZE* pOut) override
    {
        *pOut = m_zoom;
        return pOut;
    }

    CWnd m_wnd;
    // Percentages, cx across and cy down. Tests change them directly between calls.
    SIZE m_zoom = {100, 100};
    std::vector<Notification> m_received;
    // Runs inside the WM_NOTIFY handler, while the editor that sent the message is still in the
    // middle of its key handling.
    std::function<void()> m_onEndRequest;

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (s_pCurrent && message == WM_NOTIFY) {
            const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
            // Recorded before the callback runs, because the callback may close the editor that
            // the header came from.
            s_pCurrent->m_received.push_back(
                {message, static_cast<UINT>(pHeader->idFrom), pHeader->code, pHeader->hwndFrom});
            if (pHeader->code == TEXTEDIT_NOTIFY_END && s_pCurrent->m_onEndRequest)
                s_pCurrent->m_onEndRequest();
            return 0;
        }
        // A control puts its window handle in lParam; commands from menus and accelerators have 0
        // there and are left to the default procedure.
        if (s_pCurrent && message == WM_COMMAND && lParam != 0) {
            s_pCurrent->m_received.push_back({message, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
            return 0;
        }
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
    static CHostViewport* s_pCurrent;
};

CHostViewport* CHostViewport::s_pCurrent = nullptr;

HWND EditorOf(CTextComponent& text) { return text.GetEditWindow() ? text.GetEditWindow()->GetSafeHwnd() : nullptr; }

RECT ChildRectOf(HWND hChild)
{
    RECT rc;
    ::GetWindowRect(hChild, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hChild), reinterpret_cast<POINT*>(&rc), 2);
    // GetWindowRect answers in screen coordinates; mapping both corners turns them into the
    // parent's client coordinates, in which a child is placed.
    return rc;
}

LONG EditorFontHeight(CTextComponent& text)
{
    LOGFONTA logFont = {};
    HFONT hFont = text.GetEditWindow()->GetFont();
    if (!hFont || !::GetObjectA(hFont, sizeof(logFont), &logFont))
        return 0;
    // A font height may be negative, which asks for character height instead of cell height, so
    // the sign is dropped before sizes are compared.
    return std::abs(logFont.lfHeight);
}

// The height a Font group gives a size in points on the screen.
LONG HeightForPoints(LONG nPoints)
{
    // Uses the same property group as the component, so the expected height follows the resolution
    // of the screen the test runs on.
    CFontProperties group(PROPID_FONT);
    group.SetSize(nPoints);
    return group.GetHeight();
}

MSG KeyDown(HWND hWnd, WPARAM key)
{
    // The message is handed to PreTranslateMessage directly and does not pass through a queue, so
    // the window, the message and the key are enough.
    MSG msg = {};
    msg.hwnd = hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = key;
    return msg;
}

DWORD SelectionStart(HWND hEdit)
{
    DWORD start = 0, end = 0;
    ::SendMessageA(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start;
}

void PutFillColor(CComponent& component, DWORD color)
{
    CFillProperties fill(PROPID_FILL);
    fill.SetFillColor(color);
    component.PutProperty(&fill);
}

size_t NotifyCount(const CHostViewport& view)
{
    // The list also holds WM_COMMAND records such as EN_CHANGE, so its size alone would not count
    // the end requests.
    return static_cast<size_t>(std::count_if(view.m_received.begin(), view.m_received.end(),
                                             [](const Notification& n) { return n.message == WM_NOTIFY; }));
}

// A DC on the host window mapped at the given zoom, as the view paints.
class CZoomedHostDC {
public:
    CZoomedHostDC(CWnd& host, int nPercent) : m_host(host), m_pDC(host.GetDC())
    {
        // The mapping mode has to come first, since extents set in the default mode have no
        // effect. 100 logical units then cover nPercent pixels: at 200, the unit 40 falls on pixel
        // 80.
        m_pDC->SetMapMode(MM_ANISOTROPIC);
        m_pDC->SetWindowExt(CSize(100, 100));
        m_pDC->SetViewportExt(CSize(nPercent, nPercent));
    }
    ~CZoomedHostDC() { m_host.ReleaseDC(m_pDC); }
    // A copy would release the same DC a second time.
    CZoomedHostDC(const CZoomedHostDC&) = delete;
    CZoomedHostDC& operator=(const CZoomedHostDC&) = delete;
    CDC* DC() { return m_pDC; }

private:
    CWnd& m_host;
    CDC* m_pDC;
};

} // namespace

TEST(TextEditWnd, BeginMakesAHiddenChildHoldingTheWholeTextSelected)
{
    CHostViewport view;
    ASSERT_TRUE(view.m_wnd.GetSafeHwnd());
    CTextComponent* pText = NewText("Hello", RECT{10, 10, 110, 40});
    CPointVector handles;
    pText->GetHandles(handles, 1);
    // Shows that the text offers handles when it is not edited; without this the empty list
    // further down would prove nothing.
    ASSERT_FALSE(handles.empty());

    ASSERT_TRUE(pText->BeginEdit(&view));
    HWND hEdit = EditorOf(*pText);
    ASSERT_TRUE(::IsWindow(hEdit));
    EXPECT_EQ(view.m_wnd.GetSafeHwnd(), ::GetParent(hEdit));
    // The same id arrives at the host with the editor's notifications, as the commit and Enter
    // tests check.
    EXPECT_EQ(28854, ::GetDlgCtrlID(hEdit));
    EXPECT_FALSE(::IsWindowVisible(hEdit));
    const RECT placed = ChildRectOf(hEdit);
    // The editor starts with no size and hidden. It gets its place when the text is painted or
    // PositionEditor is called with a DC.
    EXPECT_EQ(0, placed.right - placed.left);
    EXPECT_EQ(0, placed.bottom - placed.top);
    EXPECT_STREQ("Hello", pText->GetEditText());
    DWORD start = 0, end = 0;
    pText->GetEditWindow()->GetSel(start, end);
    EXPECT_EQ(0u, start);
    EXPECT_EQ(5u, end);
    pText->GetHandles(handles, 1);
    // The vector still held the earlier handles, so the call clears what it is given as well as
    // adding none while an editor is open.
    EXPECT_TRUE(handles.empty());

    // Ending without committing keeps the stored text and takes the window.
    pText->SetEditText("Changed");
    EXPECT_STREQ("Changed", pText->GetEditText());
    pText->EndEdit();
    EXPECT_FALSE(::IsWindow(hEdit));
    EXPECT_EQ(nullptr, pText->GetEditWindow());
    // Without an editor the edit text is empty, so a caller that needs the typed text has to read
    // it before EndEdit.
    EXPECT_STREQ("", pText->GetEditText());
    EXPECT_STREQ("Hello", pText->GetText());
    pText->GetHandles(handles, 1);
    EXPECT_FALSE(handles.empty());
    pText->Release();
}

TEST(TextEditWnd, StyleFollowsAlignmentMultilineAndWordbreak)
{
    struct Case {
        LONG horzAlign; // -1: no HorzAlign property
        LONG multiline;
        LONG wordbreak;
        DWORD expected;
    };
    const DWORD base = 0x44000044;
    // An unknown alignment such as 5 and a missing property both fall back to the centre.
    // Horizontal scrolling is dropped in the last row alone, where Multiline and Wordbreak are
    // both 1; either one by itself does not wrap.
    const Case cases[] = {
        {0, 0, 0, base | ES_LEFT | ES_AUTOHSCROLL},    {1, 0, 0, base | ES_CENTER | ES_AUTOHSCROLL},
        {2, 0, 0, base | ES_RIGHT | ES_AUTOHSCROLL},   {5, 0, 0, base | ES_CENTER | ES_AUTOHSCROLL},
        {-1, 0, 0, base | ES_CENTER | ES_AUTOHSCROLL}, {0, 1, 0, base | ES_LEFT | ES_AUTOHSCROLL},
        {0, 0, 1, base | ES_LEFT | ES_AUTOHSCROLL},    {0, 1, 1, base | ES_LEFT},
    };
    CHostViewport view;
    // WS_VISIBLE is in the mask but in none of the expected values, so an editor that starts
    // visible fails. ES_LEFT is 0 and shows itself by the absence of ES_CENTER and ES_RIGHT.
    const DWORD mask = base | ES_CENTER | ES_RIGHT | ES_AUTOHSCROLL | WS_VISIBLE;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horzAlign << " " << c.multiline << " " << c.wordbreak);
        CTextComponent* pText = NewText("x", RECT{0, 0, 50, 20}, c.multiline, c.wordbreak);
        if (c.horzAlign < 0)
            pText->RemoveProperty(PROPID_HORZ_ALIGN);
        else
            pText->SetLongValue(PROPID_HORZ_ALIGN, c.horzAlign);
        ASSERT_TRUE(pText->BeginEdit(&view));
        EXPECT_EQ(c.expected, pText->GetEditWindow()->GetStyle() & mask);
        pText->Release();
    }
}

TEST(TextEditWnd, FontFollowsTheVerticalZoomUnlessTheGroupRefusesTheSize)
{
    struct Case {
        LONG zoomY;
        LONG expectedPoints;
    };
    // The group starts at 10 points. 200 percent gives 20, and 33 percent gives 3.3, cut to 3. At
    // 10 percent the result would be 1 point, which the group does not accept, so the size stays
    // at 10.
    const Case cases[] = {{100, 10}, {200, 20}, {33, 3}, {10, 10}};
    // If both sizes had the same height on this screen, the comparisons below could not tell them
    // apart.
    ASSERT_NE(HeightForPoints(10), HeightForPoints(20));
    CHostViewport view;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoomY);
        view.m_zoom = SIZE{400, c.zoomY}; // the horizontal share plays no part
        CTextComponent* pText = NewText("Zoomed", RECT{0, 0, 80, 20});
        ASSERT_TRUE(pText->BeginEdit(&view));
        EXPECT_EQ(HeightForPoints(c.expectedPoints), EditorFontHeight(*pText));
        pText->Release();
    }
    // The component's own group stays as it was.
    CTextComponent* pText = NewText("Zoomed", RECT{0, 0, 80, 20});
    CFontProperties* pGroup = dynamic_cast<CFontProperties*>(pText->FindProperty(PROPID_FONT, FALSE));
    ASSERT_TRUE(pGroup);
    EXPECT_EQ(10, pGroup->GetPointSize());
    pText->Release();
}

TEST(TextEditWnd, RefreshAfterAZoomChangeRebuildsTheFontAndKeepsTextAndSelection)
{
    CHostViewport view;
    CTextComponent* pText = NewText("Refreshed", RECT{20, 20, 200, 60});
    ASSERT_TRUE(pText->BeginEdit(&view));
    {
        CZoomedHostDC dc(view.m_wnd, 100);
        // The DC is released at the end of this block; the position and the visibility it gave the
        // editor remain.
        pText->PositionEditor(dc.DC());
    }
    HWND hEdit = EditorOf(*pText);
    EXPECT_TRUE(::IsWindowVisible(hEdit));
    pText->GetEditWindow()->SetSel(2, 5);

    view.m_zoom = SIZE{200, 200};
    pText->RefreshEditor(nullptr); // nothing without a viewport
    // The viewport already reports 200 here, so an unchanged height shows that the call really did
    // nothing.
    EXPECT_EQ(HeightForPoints(10), EditorFontHeight(*pText));
    pText->RefreshEditor(&view);
    EXPECT_EQ(HeightForPoints(20), EditorFontHeight(*pText));
    EXPECT_FALSE(::IsWindowVisible(hEdit)); // shown again by the next paint
    EXPECT_STREQ("Refreshed", pText->GetEditText());
    DWORD start = 0, end = 0;
    pText->GetEditWindow()->GetSel(start, end);
    // The whole text is selected when editing starts, so 2 to 5 can only be the selection set
    // above, carried over the refresh.
    EXPECT_EQ(2u, start);
    EXPECT_EQ(5u, end);
    pText->Release();
}

TEST(TextEditWnd, CommitTakesTheTypedTextAndStoringWritesIt)
{
    CHostViewport view;
    CTextComponent* pText = NewText("Before", RECT{0, 0, 100, 30});
    pText->CommitEdit(); // nothing without an editor
    pText->SetEditText("Ignored");
    EXPECT_STREQ("Before", pText->GetText());

    ASSERT_TRUE(pText->BeginEdit(&view));
    HWND hEdit = EditorOf(*pText);
    // Typing replaces the selected text and the control reports the change.
    ::SendMessageA(hEdit, WM_CHAR, 'A', 0);
    ::SendMessageA(hEdit, WM_CHAR, 'b', 0);
    // BeginEdit left all of "Before" selected, so the first character replaced it and the second
    // was added behind.
    EXPECT_STREQ("Ab", pText->GetEditText());
    bool bChanged = false;
    // Looks through the whole list, since the control also reports other events while it is typed
    // into.
    for (const Notification& n : view.m_received)
        bChanged |= n.message == WM_COMMAND && n.code == EN_CHANGE && n.id == 28854 && n.hwndFrom == hEdit;
    EXPECT_TRUE(bChanged);

    // Storing commits the editor's text first.
    std::vector<BYTE> bytes = StoreToBytes([&](CArchive& ar) { ar.WriteObject(pText); });
    // Storing has a side effect on the component: its own text is the typed one from here on,
    // although the editor is still open.
    EXPECT_STREQ("Ab", pText->GetText());
    CTextComponent* pLoaded = LoadCounted<CTextComponent>(bytes, RUNTIME_CLASS(CComponent));
    ASSERT_TRUE(pLoaded);
    EXPECT_STREQ("Ab", pLoaded->GetText());
    pLoaded->Release();

    // A window destroyed behind the component's back is not read.
    pText->SetEditText("Lost");
    ::DestroyWindow(hEdit);
    // The component still has its edit object but the window behind it is gone, so the stored text
    // has to stay as it was and is not replaced by an empty one.
    pText->CommitEdit();
    EXPECT_STREQ("Ab", pText->GetText());
    EXPECT_STREQ("", pText->GetEditText());
    // Closing must also get through when the window has been destroyed already.
    pText->EndEdit();
    pText->Release();
}

TEST(TextEditWnd, LayoutMeasuresTheEditorsTextSoTheTextGrowsWhileTyped)
{
    CHostViewport view;
    CArialDC dc;
    CTextComponent* pText = NewText("ab", RECT{0, 0, 10, 10});
    pText->AutoSize(TEXTSIZE_KEEP_TOPLEFT, dc.DC());
    // A copy and not a reference, as the bounds are about to change.
    const RECT before = pText->GetBoundsRect();
    ASSERT_TRUE(pText->BeginEdit(&view));
    pText->SetEditText("a much longer line of text");
    SIZE measured;
    pText->MeasureText(&measured, dc.DC());
    // A second text that simply stores the long line gives the width to expect, measured with the
    // same DC and the same default font.
    CTextComponent* pStored = NewText("a much longer line of text", RECT{0, 0, 10, 10});
    SIZE stored;
    pStored->MeasureText(&stored, dc.DC());
    pStored->Release();
    EXPECT_EQ(stored.cx, measured.cx);
    pText->GrowToText(TEXTSIZE_KEEP_CENTER, dc.DC());
    EXPECT_GT(pText->GetBoundsRect().right - pText->GetBoundsRect().left, before.right - before.left);
    // Growing used the typed text for its measurement without committing it, so ending the edit
    // now would still leave "ab".
    EXPECT_STREQ("ab", pText->GetText());
    pText->Release();
}

TEST(TextEditWnd, ATurnedTextIsUprightWhileEditedAndTurnedBackAfter)
{
    CHostViewport view;
    CTextComponent* pText = NewText("Turned", RECT{100, 100, 200, 140});
    const RECT& bounds = pText->GetBoundsRect();
    // 300 is 30 degrees, about the centre (150, 120) of the bounds.
    pText->Rotate(300, (bounds.left + bounds.right) / 2.0f, (bounds.top + bounds.bottom) / 2.0f, 1, 1);
    ASSERT_EQ(300, pText->GetRotationAngle());
    RECT upright;
    pText->GetUnrotatedRect(upright);

    ASSERT_TRUE(pText->BeginEdit(&view));
    EXPECT_EQ(0, pText->GetRotationAngle());
    RECT whileEditing;
    pText->GetUnrotatedRect(whileEditing);
    // Setting the turn aside must not shift or resize the box; it is compared with the rectangle
    // read before editing began.
    EXPECT_EQ(upright, whileEditing);
    // A second start does not lose the turn put aside by the first.
    ASSERT_TRUE(pText->BeginEdit(&view));
    EXPECT_EQ(0, pText->GetRotationAngle());
    pText->EndEdit();
    // The turn put aside by the first BeginEdit is given back once. The second BeginEdit found an
    // angle of 0 and must not have stored that in its place.
    EXPECT_EQ(300, pText->GetRotationAngle());
    pText->EndEdit(); // nothing more to give back
    EXPECT_EQ(300, pText->GetRotationAngle());

    // Destroying a text while it is edited takes its editor with it.
    ASSERT_TRUE(pText->BeginEdit(&view));
    // The handle is read before the release, because the component cannot be asked afterwards.
    HWND hEdit = EditorOf(*pText);
    pText->Release();
    EXPECT_FALSE(::IsWindow(hEdit));
}

TEST(TextEditWnd, BeginFailsWithoutAHostWindow)
{
    // A viewport that answers every question but has no window until pHost is set.
    struct CNoHost : ITextEditorViewport {
        CWnd* GetHostWnd() override { return pHost; }
        SIZE* GetZoom(SIZE* pOut) override
        {
            *pOut = SIZE{100, 100};
            return pOut;
        }
        CWnd* pHost = nullptr;
    } noHost;
    CTextComponent* pText = NewText("Text", RECT{0, 0, 60, 20});
    const RECT& bounds = pText->GetBoundsRect();
    // The quarter turn is there to be checked at the end: a BeginEdit that fails must leave the
    // text turned.
    pText->Rotate(900, (bounds.left + bounds.right) / 2.0f, (bounds.top + bounds.bottom) / 2.0f, 1, 1);
    EXPECT_FALSE(pText->BeginEdit(nullptr));
    EXPECT_FALSE(pText->BeginEdit(&noHost));
    CWnd gone;
    gone.Attach(::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    HWND hGone = gone.Detach();
    ::DestroyWindow(hGone);
    CWnd stale;
    // Gives the CWnd the handle of a window that has been destroyed, so the pointer and the handle
    // are both non-null and yet no window can be made in it.
    stale.m_hWnd = hGone;
    noHost.pHost = &stale;
    EXPECT_FALSE(pText->BeginEdit(&noHost));
    // Cleared before the object goes out of scope, so that its destructor does not find the old
    // handle.
    stale.m_hWnd = nullptr;
    EXPECT_EQ(nullptr, pText->GetEditWindow());
    EXPECT_EQ(900, pText->GetRotationAngle());
    pText->Release();
}

TEST(TextEditWnd, EnterEndsASingleLineEditThroughTheHostAndBreaksAMultiLineOne)
{
    CHostViewport view;
    CTextComponent* pText = NewText("Single", RECT{0, 0, 100, 30});
    ASSERT_TRUE(pText->BeginEdit(&view));
    HWND hEdit = EditorOf(*pText);
    // The controller's part: read the text, close the editor, set the text.
    view.m_onEndRequest = [&] {
        // Taken as a copy before EndEdit, since the edit text is empty once the editor is closed.
        const CString strText = pText->GetEditText();
        pText->EndEdit();
        pText->SetText(strText);
    };
    pText->SetEditText("Typed");
    MSG enter = KeyDown(hEdit, VK_RETURN);
    // The host closes the editor during this very call, so the key handling returns after its
    // window has gone. It must still answer TRUE, for the key has been used up.
    EXPECT_TRUE(pText->GetEditWindow()->PreTranslateMessage(&enter));
    // An assertion, because the next line takes the last element of the list.
    ASSERT_EQ(1u, NotifyCount(view));
    const Notification& last = view.m_received.back();
    EXPECT_EQ(static_cast<UINT>(WM_NOTIFY), last.message);
    EXPECT_EQ(28854u, last.id);
    EXPECT_EQ(100u, last.code);
    EXPECT_EQ(hEdit, last.hwndFrom);
    EXPECT_EQ(nullptr, pText->GetEditWindow());
    EXPECT_FALSE(::IsWindow(hEdit));
    EXPECT_STREQ("Typed", pText->GetText());
    // The handler works on the first text; leaving it in place would let a request from the second
    // one act on the wrong component.
    view.m_onEndRequest = nullptr;

    CTextComponent* pMulti = NewText("Multi", RECT{0, 0, 100, 60}, 1);
    ASSERT_TRUE(pMulti->BeginEdit(&view));
    hEdit = EditorOf(*pMulti);
    view.m_received.clear();
    enter = KeyDown(hEdit, VK_RETURN);
    // FALSE lets the key go on through the normal translation into a character. The test sends
    // that character itself below, with the caret placed at the end.
    EXPECT_FALSE(pMulti->GetEditWindow()->PreTranslateMessage(&enter));
    EXPECT_EQ(0u, NotifyCount(view));
    ::SendMessageA(hEdit, EM_SETSEL, 5, 5);
    ::SendMessageA(hEdit, WM_CHAR, '\r', 0);
    // The control turns the single carriage return into the pair that its line breaks consist of.
    EXPECT_STREQ("Multi\r\n", pMulti->GetEditText());
    pText->Release();
    pMulti->Release();
}

namespace {

// A host window run by a thread of its own, as a view of another thread
// would be: it copies what an end notification points to only after a pause.
class CHostThread {
public:
    CHostThread()
    {
        m_thread = std::thread([this] { Run(); });
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition is checked before waiting and after each wake-up, so it does not matter
        // whether the window was made before or after this thread got here.
        m_ready.wait(lock, [this] { return m_hWnd != nullptr; });
    }
    // Asks by a posted message, because a window can be destroyed only by the thread that made it.
    // WM_CLOSE destroys it, WM_DESTROY posts the quit message, the loop in Run ends and join
    // returns. Without the join, the thread could go on using a dead object.
    ~CHostThread()
    {
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        m_thread.join();
    }
    CHostThread(const CHostThread&) = delete;
    CHostThread& operator=(const CHostThread&) = delete;

    HWND m_hWnd = nullptr;
    // Set last by the host thread and read first by the test. The flags and the header are plain
    // members, and this order makes it valid to read them once the flag is seen true.
    std::atomic<bool> m_bHandled{false};
    DWORD m_dwSendFlags = 0;
    NMHDR m_header = {};

private:
    void Run()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &CHostThread::WndProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "LorvaneTextEditThreadHost";
        ::RegisterClassA(&wc);
        HWND hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, wc.hInstance,
                                      nullptr);
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        {
            // The object is tied to the window before the handle is published, so a message sent
            // by the test finds it in the window procedure. The lock pairs with the wait in the
            // constructor.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_hWnd = hWnd;
        }
        m_ready.notify_one();
        MSG msg;
        // GetMessage answers 0 for the quit message and -1 for an error, and both end the loop.
        // Messages sent from another thread are delivered while it waits inside this call.
        while (::GetMessageA(&msg, nullptr, 0, 0) > 0)
            ::DispatchMessageA(&msg);
    }
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Null for the messages that arrive while the window is being created; those fall through
        // to the default procedure.
        CHostThread* pHost = reinterpret_cast<CHostThread*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (pHost && message == WM_NOTIFY) {
            // Has to be asked inside the handler, since it describes the message being handled at
            // this moment.
            pHost->m_dwSendFlags = ::InSendMessageEx(nullptr);
            ::Sleep(100);
            // Read after the pause on purpose: a sender that had not waited would have left the
            // function that holds the header by now.
            pHost->m_header = *reinterpret_cast<const NMHDR*>(lParam);
            pHost->m_bHandled = true;
            return 0;
        }
        if (message == WM_CLOSE) {
            ::DestroyWindow(hWnd);
            return 0;
        }
        if (message == WM_DESTROY)
            ::PostQuitMessage(0);
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_ready;
};

} // namespace

// The end notification points into the sender's stack: a host of another
// thread must have handled it before the editor goes on.
TEST(TextEditWnd, TheEndNotificationIsHandledBeforeTheEditorGoesOn)
{
    CHostThread host;
    {
        // The inner block destroys the editor before the host, whose window is its parent. The
        // editor is made without a component, so the end notification is tested by itself.
        CTextEditWnd editor(nullptr);
        ASSERT_TRUE(editor.Create(WS_CHILD, RECT{0, 0, 100, 20}, CWnd::FromHandle(host.m_hWnd), IDC_TEXT_EDITOR));
        MSG enter = KeyDown(editor.m_hWnd, VK_RETURN);
        EXPECT_TRUE(editor.PreTranslateMessage(&enter));
        // Checked straight after the call with no waiting. The host sleeps for 100 milliseconds
        // before it sets the flag, so a message that was merely posted would still be open here.
        ASSERT_TRUE(host.m_bHandled);
        // ISMEX_SEND alone means that the sender is blocked until the handler returns.
        // ISMEX_NOTIFY would stand for a send that goes on at once to a window of another thread.
        EXPECT_EQ(static_cast<DWORD>(ISMEX_SEND), host.m_dwSendFlags & (ISMEX_SEND | ISMEX_NOTIFY));
        EXPECT_EQ(editor.m_hWnd, host.m_header.hwndFrom);
        EXPECT_EQ(static_cast<UINT_PTR>(IDC_TEXT_EDITOR), host.m_header.idFrom);
        EXPECT_EQ(static_cast<UINT>(TEXTEDIT_NOTIFY_END), host.m_header.code);
    }
    // FromHandle above made a temporary CWnd for the host's handle; it is thrown away here, as
    // there is no message loop whose idle time would do it.
    AfxDeleteTempMaps();
}

TEST(TextEditWnd, ArrowsGoStraightToTheControlAndOtherMessagesPassOn)
{
    CHostViewport view;
    CTextComponent* pText = NewText("abcdef", RECT{0, 0, 100, 30});
    ASSERT_TRUE(pText->BeginEdit(&view));
    CTextEditWnd* pEditor = pText->GetEditWindow();
    HWND hEdit = pEditor->GetSafeHwnd();
    ::SendMessageA(hEdit, EM_SETSEL, 2, 2);
    MSG right = KeyDown(hEdit, VK_RIGHT);
    EXPECT_TRUE(pEditor->PreTranslateMessage(&right));
    // The caret moved from 2 to 3 within the call, so the key was delivered to the control at once
    // and TRUE keeps it from being handled a second time.
    EXPECT_EQ(3u, SelectionStart(hEdit));
    MSG left = KeyDown(hEdit, VK_LEFT);
    EXPECT_TRUE(pEditor->PreTranslateMessage(&left));
    EXPECT_TRUE(pEditor->PreTranslateMessage(&left));
    // Two steps back from 3.
    EXPECT_EQ(1u, SelectionStart(hEdit));
    MSG up = KeyDown(hEdit, VK_UP), down = KeyDown(hEdit, VK_DOWN);
    EXPECT_TRUE(pEditor->PreTranslateMessage(&up));
    EXPECT_TRUE(pEditor->PreTranslateMessage(&down));

    MSG other = KeyDown(hEdit, 'A');
    EXPECT_FALSE(pEditor->PreTranslateMessage(&other));
    // The same key that was taken above, but addressed to the host window: the editor looks at the
    // target as well as at the key.
    MSG elsewhere = KeyDown(view.m_wnd.GetSafeHwnd(), VK_RIGHT);
    EXPECT_FALSE(pEditor->PreTranslateMessage(&elsewhere));
    MSG keyUp = KeyDown(hEdit, VK_RETURN);
    // Releasing Enter must not end the edit; the key going down is what counts.
    keyUp.message = WM_KEYUP;
    EXPECT_FALSE(pEditor->PreTranslateMessage(&keyUp));
    // Neither the vertical arrows in this single line nor the messages passed on have moved the
    // caret.
    EXPECT_EQ(1u, SelectionStart(hEdit));
    EXPECT_TRUE(pText->GetEditWindow());
    pText->Release();
}

TEST(TextEditWnd, PaintPlacesTheEditorOneTextBlockHighInDevicePixels)
{
    struct Case {
        LONG vertAlign;
        int zoom;
    };
    const Case cases[] = {{TEXTFLAG_VCENTER, 100}, {TEXTFLAG_VCENTER, 200}, {0, 200}, {TEXTFLAG_BOTTOM, 50}};
    CHostViewport view;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vertAlign << " at " << c.zoom);
        CTextComponent* pText = NewText("Placed", RECT{40, 30, 200, 90});
        pText->SetLongValue(PROPID_VERT_ALIGN, c.vertAlign);
        ASSERT_TRUE(pText->BeginEdit(&view));
        // The zoom is set on the DC alone, while the viewport goes on reporting 100. The place of
        // the editor follows the mapping of the DC, and its font follows the viewport.
        CZoomedHostDC dc(view.m_wnd, c.zoom);
        pText->DrawShape(dc.DC());
        HWND hEdit = EditorOf(*pText);
        EXPECT_TRUE(::IsWindowVisible(hEdit));
        // Placing the editor also gives it the keyboard focus.
        EXPECT_EQ(hEdit, ::GetFocus());

        SIZE text, border;
        pText->MeasureText(&text, dc.DC());
        pText->GetBorderSize(&border, dc.DC());
        RECT r = pText->GetBoundsRect();
        // The border is split between the two sides, with the odd unit on the right and at least 1
        // on each: a width of 3 gives 1 and 2, and a width of 0 gives 1 and 1.
        r.left += std::max<LONG>(1, border.cx / 2);
        r.right -= std::max<LONG>(1, border.cx - border.cx / 2);
        const LONG top = r.top + std::max<LONG>(1, border.cy / 2);
        const LONG bottom = r.bottom - std::max<LONG>(1, border.cy - border.cy / 2);
        // With a border of 1 on each side the room runs from 31 to 89. A text 16 high starts at 31
        // + (58 - 16) / 2 = 52 when centred, at 89 - 16 = 73 at the bottom and at 31 at the top.
        r.top = c.vertAlign == TEXTFLAG_VCENTER  ? top + (bottom - top - text.cy) / 2
                : c.vertAlign == TEXTFLAG_BOTTOM ? bottom - text.cy
                                                 : top;
        r.bottom = r.top + text.cy;
        // Rounds to the nearest pixel, with halves going up: 31 at 50 percent is 15.5 and becomes
        // 16. The sides are converted one by one, as mapping corner points does, and not as a
        // position plus a scaled size.
        const auto device = [&](LONG v) { return (v * c.zoom + 50) / 100; };
        const RECT expected = {device(r.left), device(r.top), device(r.right), device(r.bottom)};
        EXPECT_EQ(expected, ChildRectOf(hEdit));
        // A centred single line has no margins in the control.
        EXPECT_EQ(0, ::SendMessageA(hEdit, EM_GETMARGINS, 0, 0));
        pText->Release();
    }
}

TEST(TextEditWnd, MarginsOfAWrappingTextAndOfATextWiderThanItsBox)
{
    CHostViewport view;
    CZoomedHostDC dc(view.m_wnd, 200);
    CTextComponent* pText = NewText("ab", RECT{0, 0, 300, 60}, 1, 1);
    pText->SetLongValue(PROPID_HORZ_ALIGN, 0);
    ASSERT_TRUE(pText->BeginEdit(&view));
    pText->PositionEditor(dc.DC());
    RECT margins;
    pText->GetTextMargins(&margins, dc.DC());
    // A margin of 1 would make the expected values below 0, the same as having no margins set.
    ASSERT_GT(margins.left, 1);
    const LRESULT set = ::SendMessageA(EditorOf(*pText), EM_GETMARGINS, 0, 0);
    // The editor already lies one unit inside the box on each side, so the margin loses that unit
    // before it is scaled: 14 units become 2 * 13 = 26 pixels. The control answers the left margin
    // in the low word and the right one in the high word.
    EXPECT_EQ(2 * (margins.left - 1), LOWORD(set));
    EXPECT_EQ(2 * (margins.right - 1), HIWORD(set));

    pText->Release();

    // A left-aligned line far wider than its box: no room for a margin at
    // all, not a negative one wrapped round to tens of thousands of pixels.
    CTextComponent* pWide = NewText("a line of text far wider than the narrow box", RECT{0, 0, 40, 30});
    pWide->SetLongValue(PROPID_HORZ_ALIGN, 0);
    ASSERT_TRUE(pWide->BeginEdit(&view));
    pWide->PositionEditor(dc.DC());
    EXPECT_EQ(0, ::SendMessageA(EditorOf(*pWide), EM_GETMARGINS, 0, 0));
    pWide->Release();
}

namespace {

// The messages sent to edit controls of this thread while it is installed.
class CEditMessageRecorder {
public:
    // Hooks the current thread alone, which is the one that creates the editor. The hook sees each
    // sent message before its window does, so the list keeps the order of sending. The list is
    // static because the hook procedure is given no object, and it is emptied for each new
    // recorder.
    CEditMessageRecorder()
    {
        s_messages.clear();
        m_hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &Record, nullptr, ::GetCurrentThreadId());
    }
    ~CEditMessageRecorder() { ::UnhookWindowsHookEx(m_hHook); }
    CEditMessageRecorder(const CEditMessageRecorder&) = delete;
    CEditMessageRecorder& operator=(const CEditMessageRecorder&) = delete;

    static std::vector<std::pair<UINT, WPARAM>> s_messages;

private:
    static LRESULT CALLBACK Record(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
        char className[16] = {};
        // Class names compare without regard to case. The two messages are filtered here, so the
        // many others that creating a control causes do not get into the list.
        if (nCode == HC_ACTION && ::GetClassNameA(pMsg->hwnd, className, sizeof(className)) &&
            lstrcmpiA(className, "Edit") == 0 && (pMsg->message == EM_FMTLINES || pMsg->message == WM_SETTEXT))
            s_messages.emplace_back(pMsg->message, pMsg->wParam);
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    HHOOK m_hHook;
};

std::vector<std::pair<UINT, WPARAM>> CEditMessageRecorder::s_messages;

} // namespace

TEST(TextEditWnd, AWrappingEditorCommitsItsSoftBreaksAsCrCrLf)
{
    CHostViewport view;
    CTextComponent* pText = NewText("alpha beta gamma delta", RECT{10, 10, 90, 200}, 1, 1);
    pText->SetLongValue(PROPID_HORZ_ALIGN, 0);
    {
        // Soft breaks are asked for before the text goes in.
        CEditMessageRecorder recorder;
        ASSERT_TRUE(pText->BeginEdit(&view));
        // The lists must be equal, so the text is set exactly once and after the request. In the
        // other order the control would take the text in without its soft breaks being switched
        // on.
        const std::vector<std::pair<UINT, WPARAM>> expected = {{EM_FMTLINES, TRUE}, {WM_SETTEXT, 0}};
        EXPECT_EQ(expected, CEditMessageRecorder::s_messages);
    }
    // The control's text with a soft break where it wrapped and a hard one
    // that was typed: both go into the text as they are.
    HWND hEdit = EditorOf(*pText);
    ::SetWindowPos(hEdit, nullptr, 10, 10, 400, 200, SWP_NOZORDER | SWP_SHOWWINDOW);
    // The doubled carriage return before the line feed marks the soft break after "beta"; the
    // plain pair after "gamma" is the hard one.
    const char* const pszWrapped = "alpha beta\r\r\ngamma\r\ndelta";
    pText->SetEditText(pszWrapped);
    pText->CommitEdit();
    // CommitEdit takes over what the control holds, character for character; it neither joins the
    // wrapped lines again nor turns the soft breaks into hard ones.
    EXPECT_STREQ(pszWrapped, pText->GetText());
    pText->Release();
}

TEST(TextEditWnd, FillPreparesTheEditorBackground)
{
    CArialDC dc;
    CTextComponent* pText = NewText("Filled", RECT{0, 0, 60, 20});
    PutFillColor(*pText, RGB(10, 20, 30));
    EXPECT_TRUE(pText->ApplyFill(dc.DC()));
    EXPECT_EQ(RGB(10, 20, 30), dc.DC()->GetBkColor());
    PutFillColor(*pText, 0xFFFFFFFF);
    EXPECT_TRUE(pText->ApplyFill(dc.DC()));
    // This fill value does not become the background itself; the window colour of the system
    // stands in for it.
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), dc.DC()->GetBkColor());
    pText->RemoveProperty(PROPID_FILL);
    // A colour that neither case above has produced, so that the check below can tell an untouched
    // DC from one that was set again.
    dc.DC()->SetBkColor(RGB(1, 2, 3));
    // Without a Fill group there is nothing to prepare: the answer is null and the caller's
    // background colour stays.
    EXPECT_EQ(nullptr, pText->ApplyFill(dc.DC()));
    EXPECT_EQ(RGB(1, 2, 3), dc.DC()->GetBkColor());
    pText->Release();
}
