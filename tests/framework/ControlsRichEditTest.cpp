// The rich edit control: text streamed in and out through callbacks in
// small pieces, selection, character format and the text limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/ProcessState.h"
#include "framework/RichEditCtrl.h"

namespace {

// Hands out the text a few bytes at a time, or fails when told to.
struct Source {
    std::string text;
    // Stays at or below text.size(), which keeps the subtraction in ReadPieces from wrapping
    // round.
    size_t pos = 0;
    bool fail = false;
};

DWORD CALLBACK ReadPieces(DWORD_PTR cookie, LPBYTE pbBuff, LONG cb, LONG* pcb)
{
    Source* src = reinterpret_cast<Source*>(cookie);
    if (src->fail)
        return 1;
    // Three bytes at most per call, so sixteen characters arrive as five pieces of three and one
    // of one. The call after that hands over zero bytes, which tells the control that the text has
    // ended.
    const LONG n = static_cast<LONG>(std::min<size_t>({static_cast<size_t>(cb), 3, src->text.size() - src->pos}));
    std::copy_n(src->text.data() + src->pos, n, pbBuff);
    src->pos += static_cast<size_t>(n);
    *pcb = n;
    return 0;
}

DWORD CALLBACK Collect(DWORD_PTR cookie, LPBYTE pbBuff, LONG cb, LONG* pcb)
{
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(pbBuff), static_cast<size_t>(cb));
    *pcb = cb;
    return 0;
}

std::string StreamOutText(CRichEditCtrl& edit, int nFormat)
{
    std::string out;
    // StreamOut calls Collect before it returns, so a local string can serve as the cookie.
    EDITSTREAM es = {reinterpret_cast<DWORD_PTR>(&out), 0, Collect};
    edit.StreamOut(nFormat, es);
    return out;
}

class ControlsRichEdit : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(edit.Create(WS_CHILD | ES_MULTILINE, RECT{0, 0, 280, 180}, &parent, 1));
    }
    void TearDown() override
    {
        // Child before parent, and the process state last, when no window of the fixture is left.
        edit.DestroyWindow();
        parent.DestroyWindow();
        ResetProcessState();
    }
    CWnd parent;
    CRichEditCtrl edit;
};

} // namespace

TEST_F(ControlsRichEdit, StreamsTextInAndOut)
{
    char cls[32] = {};
    ::GetClassNameA(edit.m_hWnd, cls, sizeof(cls));
    EXPECT_STREQ("RichEdit20A", cls);

    Source src{"Hello rich world"};
    EDITSTREAM in = {reinterpret_cast<DWORD_PTR>(&src), 0, ReadPieces};
    EXPECT_EQ(16, edit.StreamIn(SF_TEXT, in));
    EXPECT_EQ(0u, in.dwError);
    EXPECT_EQ("Hello rich world", StreamOutText(edit, SF_TEXT));
    EXPECT_EQ(16, edit.GetTextLength());

    // In place of the selection only.
    edit.SetSel(6, 10);
    EXPECT_STREQ("rich", edit.GetSelText());
    Source piece{"plain"};
    EDITSTREAM sel = {reinterpret_cast<DWORD_PTR>(&piece), 0, ReadPieces};
    // SFF_SELECTION limits the replacement to the selected characters; without it the whole text
    // would be replaced. The new word has five letters, so it runs from 6 to 11.
    edit.StreamIn(SF_TEXT | SFF_SELECTION, sel);
    EXPECT_EQ("Hello plain world", StreamOutText(edit, SF_TEXT));
    CString range;
    EXPECT_EQ(5, edit.GetTextRange(6, 11, range));
    EXPECT_STREQ("plain", range);

    // Rich text out carries the text; a failing reader is reported.
    EXPECT_NE(std::string::npos, StreamOutText(edit, SF_RTF).find("Hello plain world"));
    Source broken{"ignored"};
    broken.fail = true;
    EDITSTREAM bad = {reinterpret_cast<DWORD_PTR>(&broken), 0, ReadPieces};
    // The nonzero return of ReadPieces stops the stream and comes back in dwError, so StreamIn has
    // to write to the caller's structure.
    edit.StreamIn(SF_TEXT, bad);
    EXPECT_NE(0u, bad.dwError);
}

TEST_F(ControlsRichEdit, SelectionFormatAndLimit)
{
    ::SetWindowTextA(edit.m_hWnd, "abc def");
    edit.SetSel(4, 7);
    long nStart = 0, nEnd = 0;
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(4, nStart);
    EXPECT_EQ(7, nEnd);

    CHARFORMATA cf = {};
    // dwMask names the attributes that count; an effect bit without its mask bit is ignored.
    cf.dwMask = CFM_BOLD;
    cf.dwEffects = CFE_BOLD;
    EXPECT_TRUE(edit.SetSelectionCharFormat(cf));
    CHARFORMATA got = {};
    // The returned mask has a bit only for attributes that are uniform over the selection, so this
    // checks that all of it is bold.
    EXPECT_NE(0u, edit.GetSelectionCharFormat(got) & CFM_BOLD);
    EXPECT_NE(0u, got.dwEffects & CFE_BOLD);
    CHARFORMATA italic = {};
    italic.dwMask = CFM_ITALIC;
    italic.dwEffects = CFE_ITALIC;
    EXPECT_TRUE(edit.SetDefaultCharFormat(italic));
    CHARFORMATA def = {};
    edit.GetDefaultCharFormat(def);
    EXPECT_NE(0u, def.dwEffects & CFE_ITALIC);

    // Typing stops at the limit.
    edit.LimitText(8);
    EXPECT_EQ(8, edit.GetLimitText());
    // The empty selection at the end makes typing add to the seven characters. Of x, y and z only
    // the first still fits under the limit of eight.
    edit.SetSel(7, 7);
    for (char ch : {'x', 'y', 'z'})
        edit.SendMessage(WM_CHAR, static_cast<WPARAM>(ch));
    EXPECT_EQ(8, edit.GetTextLength());
}
