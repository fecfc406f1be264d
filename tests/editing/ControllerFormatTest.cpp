// The format toolbars' protocol: what the controller answers about the
// selection's formats, and how a change becomes one undoable macro, or a
// change of the canvas defaults when nothing is selected.
#include <cstddef>
#include <cstring>
#include <string>

#include "ControllerCommandsSupport.h"
#include "RefusingHistory.h"
#include "framework/MessageBoxRecorder.h"
#include "document/CommandHistory.h"
#include "document/Style.h"
#include "editing/FormatButtonColors.h"
#include "model/ComponentText.h"
#include "model/FontProperties.h"
#include "model/FillProperties.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "resources/res_app.h"
#include "framework/FrameworkIds.h"
#include "shapes/LabelComponent.h"
#include "shapes/LineComponent.h"
#include "shapes/SymbolComponent.h"
#include "common/PropertyAccess.h"

namespace {

// Plays the part of the format toolbars: it sends the controller records that ask for or change
// the formats of a selection, and presses the matching commands. A zeroed message goes out through
// the fixture's sender window, and the controller fills its record or turns it into a change.
// Results are read back from the components' property groups, from a second query, and from the
// undo history. Byte snapshots of the diagram taken around an action show whether it changed
// anything and whether one undo takes all of it back. The order of the selection matters in
// several tests, because the first target decides.
template <class TRecord>
NMFORMAT_T<TRecord> Message(UINT nCode, HWND hwndFrom)
{
    NMFORMAT_T<TRecord> message;
    std::memset(&message, 0, sizeof(message));
    message.hdr.hwndFrom = hwndFrom;
    message.hdr.idFrom = 2001;
    message.hdr.code = nCode;
    return message;
}

// Null when the component has no font group, since dynamic_cast passes a null pointer through.
// SetUp asserts it for the two text targets, so the tests may dereference the result for them.
CFontProperties* FontOf(CComponent* pComponent)
{
    return dynamic_cast<CFontProperties*>(pComponent->FindProperty(PROPID_FONT, FALSE));
}

// Values may be shared between components: a change of one goes through a
// copy.
void SetWeight(CComponent* pComponent, LONG nWeight)
{
    CFontProperties copy(*FontOf(pComponent));
    copy.SetWeight(nWeight);
    pComponent->PutProperty(&copy);
}

// The groups a drawing tool gives a new shape.
void GiveShapeGroups(CComponent* pComponent)
{
    const CLineProperties line;
    const CFillProperties fill;
    // Groups that are already there stay untouched, so calling this on a component with its own
    // line or fill does not reset its values.
    if (!LineOf(pComponent))
        pComponent->AddProperty(&line);
    if (!pComponent->FindProperty(PROPID_FILL, FALSE))
        pComponent->AddProperty(&fill);
}

// A main window that keeps the colour buttons' colours, the main window
// while it lives.
class CButtonColorsMainWnd : public CWnd, public IFormatButtonColorsOwner {
public:
    // Remembers the window it replaces, so instances can be nested: when an inner one is
    // destroyed, the outer one is the main window again. They have to go in the reverse order of
    // their creation.
    CButtonColorsMainWnd() : m_pOldMain(AfxGetMainWnd()) { AfxSetMainWnd(this); }
    ~CButtonColorsMainWnd() override { AfxSetMainWnd(m_pOldMain); }
    // A copy would restore the old main window a second time from its own destructor, so copying
    // is ruled out.
    CButtonColorsMainWnd(const CButtonColorsMainWnd&) = delete;
    CButtonColorsMainWnd& operator=(const CButtonColorsMainWnd&) = delete;
    CFormatButtonColors& GetFormatButtonColors() override { return m_colors; }

private:
    CWnd* m_pOldMain;
    CFormatButtonColors m_colors;
};

class ControllerFormatTest : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so the tests can use the fonts of
    // both texts without checking again. RectA gets its line and fill groups here because several
    // tests change or read them.
    void SetUp() override
    {
        pText = fixture.Get("Text");
        pInside = fixture.Get("Group")->GetChild(1);
        GiveShapeGroups(fixture.Get("RectA"));
        ASSERT_NE(nullptr, FontOf(pText));
        ASSERT_NE(nullptr, FontOf(pInside));
    }

    // Asks for the text formats of the current selection, or of the canvas defaults when it is
    // empty. The query itself must be handled and answered with 1; whether the formats are mixed
    // is left to the caller to check.
    FORMATTEXT GetText()
    {
        auto message = Message<FORMATTEXT>(FCN_GETTEXTFORMAT, fixture.sender.m_hWnd);
        LRESULT result = 0;
        EXPECT_TRUE(fixture.Notify(&message.hdr, &result));
        EXPECT_EQ(1, result);
        return message.record;
    }
    FORMATSHAPE GetShape()
    {
        auto message = Message<FORMATSHAPE>(FCN_GETSHAPEFORMAT, fixture.sender.m_hWnd);
        LRESULT result = 0;
        EXPECT_TRUE(fixture.Notify(&message.hdr, &result));
        EXPECT_EQ(1, result);
        return message.record;
    }
    // The result is not checked, so the same helper serves changes that the diagram refuses.
    void SetShape(const FORMATSHAPE& record)
    {
        auto message = Message<FORMATSHAPE>(FCN_SETSHAPEFORMAT, fixture.sender.m_hWnd);
        message.record = record;
        LRESULT result = 0;
        fixture.Notify(&message.hdr, &result);
    }

    CCommandsFixture fixture;
    CComponent* pText = nullptr;
    CComponent* pInside = nullptr;
};

} // namespace

TEST_F(ControllerFormatTest, BoldOnMixedTextsIsOneUndoStepJudgedOnTheFirstTarget)
{
    // Makes the pair mixed: the text in the group is bold while the other one stays normal.
    SetWeight(pInside, FW_BOLD);
    ASSERT_EQ(FW_NORMAL, FontOf(pText)->GetWeight());
    // The normal text comes first, so pressing Bold turns bold on for both; with the bold one
    // first it would be taken away.
    fixture.Controller()->Select({pText, pInside});
    const FORMATTEXT format = GetText();
    EXPECT_EQ(1, format.bAnswered);
    EXPECT_EQ(1, format.bBoldMixed);
    EXPECT_EQ(0, format.bItalicMixed);
    // A check state of 2 is the indeterminate one, shown while the targets disagree; it becomes 1
    // once both are bold.
    EXPECT_EQ(2, fixture.Update(ID_FORMAT_BOLD).nCheck_);

    const std::vector<BYTE> before = fixture.Bytes();
    ASSERT_TRUE(fixture.Command(ID_FORMAT_BOLD));
    EXPECT_EQ(FW_BOLD, FontOf(pText)->GetWeight());
    EXPECT_EQ(FW_BOLD, FontOf(pInside)->GetWeight());
    EXPECT_EQ(1, fixture.Update(ID_FORMAT_BOLD).nCheck_);
    const std::vector<BYTE> after = fixture.Bytes();

    ASSERT_TRUE(fixture.Command(ID_EDIT_UNDO));
    EXPECT_EQ(before, fixture.Bytes());
    // One undo empties the history, which proves that the change to two components was a single
    // step.
    EXPECT_EQ(nullptr, fixture.Diagram()->CanUndo());
    ASSERT_TRUE(fixture.Command(ID_EDIT_REDO));
    EXPECT_EQ(after, fixture.Bytes());

    // Pressed again on a bold first target, it takes bold away from both.
    fixture.Command(ID_FORMAT_BOLD);
    EXPECT_EQ(FW_NORMAL, FontOf(pText)->GetWeight());
    EXPECT_EQ(FW_NORMAL, FontOf(pInside)->GetWeight());
}

TEST_F(ControllerFormatTest, AlignmentAndFontGoTogetherIntoOneStep)
{
    // Only the group is selected; the change has to reach the text inside it.
    fixture.Controller()->Select({fixture.Get("Group")});
    auto message = Message<FORMATTEXT>(FCN_SETTEXTFORMAT, fixture.sender.m_hWnd);
    message.record.cf.cbSize = sizeof(CHARFORMATA);
    // The mask names what the record changes. The size takes its value from yHeight, while each
    // alignment is given by its mask bit alone.
    message.record.cf.dwMask = CFM_SIZE | CFM_ALIGN_RIGHT | CFM_ALIGN_BOTTOM;
    message.record.cf.yHeight = 20;
    LRESULT result = 0;
    const std::vector<BYTE> before = fixture.Bytes();
    fixture.Notify(&message.hdr, &result);

    EXPECT_EQ(20, FontOf(pInside)->GetPointSize());
    LONG horz = -1, vert = -1;
    EXPECT_TRUE(pInside->GetLongValue(PROPID_HORZ_ALIGN, &horz));
    EXPECT_TRUE(pInside->GetLongValue(PROPID_VERT_ALIGN, &vert));
    // The component keeps alignments as its own numbers: right reads back as 2 and bottom as 8,
    // not as the mask bits that were sent.
    EXPECT_EQ(2, horz);
    EXPECT_EQ(8, vert);
    const FORMATTEXT format = GetText();
    EXPECT_EQ(20, format.cf.yHeight);
    EXPECT_EQ(CFM_ALIGN_RIGHT, format.cf.dwMask & CFM_ALIGN_HORZ);
    EXPECT_EQ(1, fixture.Update(ID_FORMAT_ALIGN_RIGHT).nCheck_);

    // A single undo brings back the size and both alignments, so the three changes share one step.
    fixture.Command(ID_EDIT_UNDO);
    EXPECT_EQ(before, fixture.Bytes());
}

TEST_F(ControllerFormatTest, WithNothingSelectedAChangeGoesToTheCanvasDefaults)
{
    fixture.Controller()->Select({});
    const std::vector<BYTE> before = fixture.Bytes();
    auto message = Message<FORMATTEXT>(FCN_SETTEXTFORMAT, fixture.sender.m_hWnd);
    message.record.cf.cbSize = sizeof(CHARFORMATA);
    message.record.cf.dwMask = CFM_SIZE;
    message.record.cf.yHeight = 31;
    LRESULT result = 0;
    fixture.Notify(&message.hdr, &result);

    EXPECT_EQ(before, fixture.Bytes());
    EXPECT_EQ(nullptr, fixture.Diagram()->CanUndo());
    // With an empty selection the query is answered from the canvas defaults, so the size just
    // sent comes back although no component changed.
    EXPECT_EQ(31, GetText().cf.yHeight);
    // A new text gets the size.
    CTextComponent text;
    fixture.Viewport().ApplyCanvasDefaults(&text);
    ASSERT_NE(nullptr, FontOf(&text));
    EXPECT_EQ(31, FontOf(&text)->GetPointSize());

    FORMATSHAPE shape = {};
    shape.dwFlags = FSF_LINE_WIDTH | FSF_LAYER;
    shape.nLineWidth = 3;
    // A negative layer is not kept: -5 reads back as 0, while the width of 3 sent in the same
    // record comes back as it was.
    shape.nLayer = -5;
    SetShape(shape);
    const FORMATSHAPE answered = GetShape();
    EXPECT_EQ(1, answered.bAnswered);
    EXPECT_EQ(3, answered.nLineWidth);
    EXPECT_EQ(0, answered.nLayer);
    EXPECT_EQ(nullptr, fixture.Diagram()->CanUndo());
}

TEST_F(ControllerFormatTest, ANoLineColourMakesTheLinesTransparentAndKeepsTheColour)
{
    CComponent* pRect = fixture.Get("RectA");
    fixture.Controller()->Select({pRect});
    FORMATSHAPE shape = {};
    shape.dwFlags = FSF_LINE_COLOR;
    // The value -1, all bits set, means no line. It switches the line to transparent, and the line
    // colour then reads as that same value.
    shape.crLine = static_cast<COLORREF>(-1);
    ASSERT_NE(nullptr, LineOf(pRect));
    SetShape(shape);
    EXPECT_EQ(1, LineOf(pRect)->GetTransparent());
    EXPECT_EQ(static_cast<DWORD>(-1), LineOf(pRect)->GetLineColor());
    EXPECT_NE(nullptr, fixture.Diagram()->CanUndo());
}

TEST_F(ControllerFormatTest, ASymbolsOutlineColourLeavesItsLabelUnframed)
{
    CSymbolComponent* pSymbol = static_cast<CSymbolComponent*>(fixture.Get("SymbolA"));
    GiveShapeGroups(pSymbol->GetChild(0));
    CArialDC dc;
    CLabelComponent* pLabel = pSymbol->AddLabel("Pump", dc.DC());
    ASSERT_NE(nullptr, pLabel);
    GiveShapeGroups(pLabel);
    // The label starts with a transparent line, so an outline colour that reached it by mistake
    // would show as a cleared flag.
    CLineProperties noLine(*LineOf(pLabel));
    noLine.SetTransparent(1);
    pLabel->PutProperty(&noLine);
    fixture.Controller()->Select({pSymbol});
    FORMATSHAPE shape = {};
    shape.dwFlags = FSF_LINE_COLOR;
    shape.crLine = RGB(255, 0, 0);
    SetShape(shape);
    EXPECT_EQ(1, LineOf(pLabel)->GetTransparent()) << "the label is not framed";
    EXPECT_NE(RGB(255, 0, 0), LineOf(pLabel)->GetLineColor());
    // The boxes show the colour the symbol took, not a mixed value.
    const FORMATSHAPE shown = GetShape();
    EXPECT_EQ(0, shown.bLineColorMixed);
    EXPECT_EQ(RGB(255, 0, 0), shown.crLine);
    // The label's text follows its symbol's.
    ASSERT_NE(nullptr, FontOf(pLabel));
    ASSERT_TRUE(fixture.Command(ID_FORMAT_BOLD));
    EXPECT_EQ(FW_BOLD, FontOf(pLabel)->GetWeight());
    // Selected itself, the label takes the outline colour too.
    fixture.Controller()->Select({pLabel});
    // The same record now goes to the label as a direct target, and its transparent flag falls
    // from 1 to 0.
    SetShape(shape);
    EXPECT_EQ(0, LineOf(pLabel)->GetTransparent());
    EXPECT_EQ(RGB(255, 0, 0), LineOf(pLabel)->GetLineColor());
}

TEST_F(ControllerFormatTest, AClosedShapeFirstTakesTheLineEndsAway)
{
    CLineComponent* pLine = new CLineComponent;
    const POINT points[2] = {{20, 300}, {200, 350}};
    ASSERT_TRUE(pLine->Create(points, 2));
    GiveShapeGroups(pLine);
    fixture.Diagram()->AppendChild(pLine);
    CComponent* pRect = fixture.Get("RectA");

    fixture.Controller()->Select({pLine, pRect});
    // With the open line first, the answer carries every line flag, those of the two ends
    // included.
    EXPECT_EQ(static_cast<DWORD>(FSF_LINE), GetShape().dwFlags & FSF_LINE);
    fixture.Controller()->Select({pRect, pLine});
    const FORMATSHAPE shape = GetShape();
    // The same pair in the other order: the rectangle has no line ends to offer, so both end flags
    // go, while the line colour stays available.
    EXPECT_EQ(0u, shape.dwFlags & (FSF_BEGIN_END | FSF_END_END));
    EXPECT_NE(0u, shape.dwFlags & FSF_LINE_COLOR);
}

TEST_F(ControllerFormatTest, AMacroTheDiagramRefusesIsDeletedAndChangesNothing)
{
    fixture.Controller()->Select({pText});
    EXPECT_EQ(0, GetText().cf.dwEffects & CFE_BOLD);
    // The query above filled the cache. A refused change must leave it valid, because the formats
    // it describes are still those of the selection.
    ASSERT_TRUE(fixture.Controller()->IsTextFormatCached());
    const LONG nRefs = pText->GetRefCount();
    const std::vector<BYTE> before = fixture.Bytes();

    // This history is local while the fixture's diagram lives on after the test body, so the
    // diagram's own history has to be put back before the end.
    CRefusingHistory refusing;
    refusing.bRefuseCommands = true;
    CCommandHistory* pOwn = fixture.Diagram()->GetCommandHistory();
    fixture.Diagram()->SetCommandHistory(&refusing);
    CMessageBoxRecorder boxes;
    fixture.Command(ID_FORMAT_BOLD);
    FORMATSHAPE shape = {};
    shape.dwFlags = FSF_SHADOW;
    shape.bShadow = 1;
    SetShape(shape);
    fixture.Diagram()->SetCommandHistory(pOwn);

    // The commands held references on the text; a leaked macro would keep
    // them.
    EXPECT_EQ(nRefs, pText->GetRefCount());
    EXPECT_EQ(before, fixture.Bytes());
    EXPECT_TRUE(fixture.Controller()->IsTextFormatCached());
    // Both were the user's: each refusal is told.
    EXPECT_EQ(2, boxes.GetCount());
}

TEST_F(ControllerFormatTest, OnlyTheFormatSendersOfThisThreadAreAnswered)
{
    fixture.Controller()->Select({pText});
    // No window, a window of no thread of this program's (the desktop), a
    // window of this thread that sends no format messages (the view).
    for (HWND hFrom : {static_cast<HWND>(nullptr), ::GetDesktopWindow(), fixture.view.m_hWnd}) {
        auto message = Message<FORMATTEXT>(FCN_GETTEXTFORMAT, hFrom);
        LRESULT result = 0;
        fixture.Notify(&message.hdr, &result);
        EXPECT_EQ(0, result);
        EXPECT_EQ(0, message.record.bAnswered);
    }
    auto message = Message<FORMATTEXT>(FCN_GETTEXTFORMAT, fixture.sender.m_hWnd);
    // The same query from the proper sender is answered, so the zeros above come from the choice
    // of window and not from the message.
    LRESULT result = 0;
    fixture.Notify(&message.hdr, &result);
    EXPECT_EQ(1, result);

    // A sender whose record of the code is shorter than the controller's is
    // not read: the record is filled only where the size agrees.
    const std::vector<BYTE> before = fixture.Bytes();
    const FORMATTEXT current = GetText();
    for (UINT nCode : {FCN_SETTEXTFORMAT, FCN_GETTEXTFORMAT, FCN_GETTOOLSTATE}) {
        // Makes the sender report a record that is too short for this one code. The text record
        // below asks for bold, so reading it despite the size would show in the bytes compared
        // after the loop.
        fixture.sender.nShortCode = nCode;
        auto text = Message<FORMATTEXT>(nCode, fixture.sender.m_hWnd);
        text.record = current;
        text.record.cf.dwMask = CFM_BOLD;
        text.record.cf.dwEffects = CFE_BOLD;
        // The copied record comes from an answered query, so the flag has to be cleared for the
        // check below to mean anything.
        text.record.bAnswered = 0;
        LRESULT shortResult = 0;
        fixture.Notify(&text.hdr, &shortResult);
        EXPECT_EQ(0, shortResult) << nCode;
        EXPECT_EQ(0, text.record.bAnswered) << nCode;
    }
    fixture.sender.nShortCode = 0;
    EXPECT_EQ(before, fixture.Bytes());
}

// A colour button pressed with the colour the selection already has (the
// colour the update gave it) changes nothing and leaves no undo step; with
// another colour it makes one.
TEST_F(ControllerFormatTest, AColourButtonThatChangesNothingMakesNoCommand)
{
    // The button colours are kept by the main window; without one, the colour read and changed in
    // the loop would be stored nowhere.
    CButtonColorsMainWnd main;
    const struct {
        UINT nID;
        const char* pszTarget;
    } cases[] = {{ID_FORMAT_LINE_COLOR, "RectA"},
                 {ID_FORMAT_PATTERN_COLOR, "RectA"},
                 {ID_FORMAT_FILL_COLOR, "RectA"},
                 {ID_FORMAT_TEXT_COLOR, "Text"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nID);
        fixture.Controller()->Select({fixture.Get(c.pszTarget)});
        // The update copies the selection's colour to the button, so it has to run before the
        // colour is read and the button pressed.
        fixture.Update(c.nID);
        const COLORREF shown = GetFormatButtonColor(c.nID);
        const std::vector<BYTE> before = fixture.Bytes();
        fixture.Command(c.nID);
        EXPECT_EQ(nullptr, fixture.Diagram()->CanUndo());
        EXPECT_EQ(before, fixture.Bytes());

        // Flipping all the bits of the green byte always gives a different colour, whatever was
        // shown: 0x000000 becomes 0x00FF00, for example.
        SetFormatButtonColor(c.nID, shown ^ 0x00FF00);
        fixture.Command(c.nID);
        EXPECT_NE(nullptr, fixture.Diagram()->CanUndo());
        EXPECT_NE(before, fixture.Bytes());
        // Leaves the history empty again, because the next case starts by expecting nothing to
        // undo.
        ASSERT_TRUE(fixture.Command(ID_EDIT_UNDO));
        EXPECT_EQ(nullptr, fixture.Diagram()->CanUndo());
        fixture.Controller()->ClearSelection();
    }
}

// The colours live in the main window: each main window has its own, and
// without one a chosen colour is kept nowhere.
TEST(FormatButtonColors, EachMainWindowKeepsItsOwn)
{
    CWnd* pOldMain = AfxGetMainWnd();
    AfxSetMainWnd(nullptr);
    SetFormatButtonColor(ID_FORMAT_FILL_COLOR, RGB(255, 0, 0));
    EXPECT_EQ(static_cast<COLORREF>(-1), GetFormatButtonColor(ID_FORMAT_FILL_COLOR));
    {
        CButtonColorsMainWnd first;
        // The red set while there was no main window was dropped, so the new window starts without
        // a colour.
        EXPECT_EQ(static_cast<COLORREF>(-1), GetFormatButtonColor(ID_FORMAT_FILL_COLOR));
        SetFormatButtonColor(ID_FORMAT_FILL_COLOR, RGB(255, 0, 0));
        {
            CButtonColorsMainWnd second;
            EXPECT_EQ(static_cast<COLORREF>(-1), GetFormatButtonColor(ID_FORMAT_FILL_COLOR));
            SetFormatButtonColor(ID_FORMAT_FILL_COLOR, RGB(0, 0, 255));
            SetFormatButtonColor(ID_FORMAT_LINE_COLOR, RGB(0, 255, 0));
        }
        // The inner window is gone and the first is the main window again. Its red is intact,
        // although blue was set for the same button in between.
        EXPECT_EQ(RGB(255, 0, 0), GetFormatButtonColor(ID_FORMAT_FILL_COLOR));
        EXPECT_EQ(static_cast<COLORREF>(-1), GetFormatButtonColor(ID_FORMAT_LINE_COLOR));
    }
    // The main window is global to the program, so the earlier one is put back for the tests that
    // follow.
    AfxSetMainWnd(pOldMain);
}

TEST_F(ControllerFormatTest, FontCommandsFollowTheTextRecord)
{
    // Only the face name is made to differ, so the font box is indeterminate (2) while the size
    // box, where both texts agree, is not (0).
    CFontProperties copy(*FontOf(pInside));
    copy.SetFaceName("Courier New");
    pInside->PutProperty(&copy);
    fixture.Controller()->Select({pText, pInside});
    for (UINT nID : {UINT(ID_FORMAT_FONT), UINT(ID_FORMAT_FONT_SIZE)}) {
        const CRecordingCmdUI ui = fixture.Update(nID);
        EXPECT_EQ(1, ui.nEnabled) << nID;
        EXPECT_EQ(nID == ID_FORMAT_FONT ? 2 : 0, ui.nCheck_) << nID;
    }
    // A rectangle alone has no text to format.
    fixture.Controller()->Select({fixture.Get("RectA")});
    EXPECT_EQ(0, fixture.Update(ID_FORMAT_FONT).nEnabled);
}

TEST_F(ControllerFormatTest, LongStyleNamesAreComparedWholeAndFoundFromTheirCutName)
{
    // Two names longer than the record's field, alike in their first 127
    // characters only for the pair that shares a style.
    const std::string strLong(200, 'x');
    // This name has 151 characters and the closing z lies beyond the record's field, so the
    // toolbar can only send a run of y without it.
    const std::string strOther = std::string(150, 'y') + "z";
    CStyle styleLong(strLong.c_str()), styleOther(strOther.c_str());
    // Both styles are added to the diagram before they are used, so that a cut name has whole
    // names to be matched against.
    fixture.Diagram()->AddStyle(&styleLong);
    fixture.Diagram()->AddStyle(&styleOther);
    CComponent* pRect = fixture.Get("RectA");
    pRect->SetStringValue(PROPID_STYLE, strLong.c_str());
    pText->SetStringValue(PROPID_STYLE, strLong.c_str());
    fixture.Controller()->Select({pRect, pText});
    FORMATSHAPE shape = GetShape();
    EXPECT_EQ(0, shape.bStyleMixed);
    // The record holds only the start of the 200 characters, one fewer than the field's size to
    // leave room for the terminating zero.
    EXPECT_EQ(strLong.substr(0, FORMAT_STYLE_NAME_SIZE - 1), std::string(shape.szStyle));

    // The toolbar sends the other name cut to the field: it is found.
    fixture.Controller()->Select({pRect});
    FORMATSHAPE set = {};
    set.dwFlags = FSF_STYLE;
    ::lstrcpynA(set.szStyle, strOther.c_str(), FORMAT_STYLE_NAME_SIZE);
    SetShape(set);
    // The component gets the full name with its final z, not the cut text that arrived in the
    // record.
    EXPECT_EQ(strOther, std::string(GetStyleName(pRect)));
}
