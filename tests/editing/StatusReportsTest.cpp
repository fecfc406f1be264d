// Status reports carry pointers to the sender's floats: the receiver copies
// them during the send, and what it keeps stays right after the sender's
// values are gone.
#include <gtest/gtest.h>

#include "editing/StatusReports.h"
#include "framework/Wnd.h"

namespace {

// Keeps copies of the last cursor and selection it was sent.
class CStatusReceiver : public CWnd {
public:
    float cursor[2] = {-1, -1};
    float selection[4] = {-1, -1, -1, -1};
    BOOL cursorShown = FALSE, selectionShown = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_STATUS_CURSOR) {
            cursorShown = ReadStatusFloats(lParam, cursor, 2);
            return 0;
        }
        if (message == WM_STATUS_SELECTION) {
            selectionShown = ReadStatusFloats(lParam, selection, 4);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Sends from a stack frame that is overwritten afterwards.
void SendFromStack(HWND hWnd, float x, float y)
{
    volatile float values[2] = {x, y};
    SendStatusFloats(hWnd, WM_STATUS_CURSOR, const_cast<const float*>(values));
    values[0] = 999.0f;
    values[1] = 999.0f;
}

void ScribbleStack()
{
    volatile float noise[64];
    for (int i = 0; i < 64; ++i)
        noise[i] = 12345.0f;
    (void)noise[0];
}

} // namespace

TEST(StatusReports, TheReceiverKeepsCopiesNotTheSendersPointer)
{
    CStatusReceiver receiver;
    ASSERT_TRUE(receiver.CreateEx(0, nullptr, "status", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    SendFromStack(receiver.m_hWnd, 1.5f, 2.25f);
    ScribbleStack();
    EXPECT_TRUE(receiver.cursorShown);
    EXPECT_FLOAT_EQ(1.5f, receiver.cursor[0]);
    EXPECT_FLOAT_EQ(2.25f, receiver.cursor[1]);

    const float rect[4] = {1, 2, 3, 4};
    SendStatusFloats(receiver.m_hWnd, WM_STATUS_SELECTION, rect);
    EXPECT_TRUE(receiver.selectionShown);
    EXPECT_FLOAT_EQ(4.0f, receiver.selection[3]);

    // NULL empties the panes and leaves the copies alone.
    SendStatusFloats(receiver.m_hWnd, WM_STATUS_SELECTION, nullptr);
    EXPECT_FALSE(receiver.selectionShown);
    EXPECT_FLOAT_EQ(4.0f, receiver.selection[3]);
    receiver.DestroyWindow();
}
