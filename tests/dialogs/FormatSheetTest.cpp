// The Format sheet as a user meets it: opened by the Properties commands and
// a double click on the selection, driven page by page with real messages,
// and what OK, Apply and Cancel leave in the diagram and its history.
#include "FormatSheetTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "RefusingHistory.h"
#include "common/TestScreenshot.h"
#include "dialogs/PropertyListSheet.h"
#include "document/InsertDeleteCommands.h"
#include "document/PropertyCommands.h"
#include "framework/MessageBoxRecorder.h"
#include "model/BoolProperty.h"
#include "model/ComponentText.h"
#include "model/EditProperties.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/LineOrientationProperties.h"
#include "model/LineProperties.h"
#include "model/OrientationProperties.h"
#include "model/PropertyIds.h"
#include "model/ShadowProperties.h"
#include "resources/res_dialogs_format.h"
#include "resources/res_editing.h"
#include "shapes/LabelComponent.h"

namespace {

// Opens the Format sheet and the canvas defaults sheet over a small diagram and compares the
// user's input with what reaches the components and the undo history. Typically a test takes a
// CFormatBench, uses the Fmt helpers to give components the property groups it needs, selects the
// targets and marks the history. It then opens the sheet with a lambda that drives the pages
// through CSheetDriver and ends with OK or Cancel. Set-up belongs before the mark, as the history
// checks count from there. Afterwards the results are read from property groups, command masks and
// serialized bytes.
const COLORREF kRed = RGB(255, 0, 0);

// Turns a property into the bytes it would store, so that two values can be compared whole,
// without a check for each field. The comparison makes sense between values of the same class and
// id.
std::vector<BYTE> FmtValueBytes(CProperty* pValue)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        pValue->Serialize(ar);
        // The archive buffers what it writes. Closing it first makes the length and contents of
        // the memory file complete.
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    // Writing left the file position at the end, so it has to go back before the read.
    file.SeekToBegin();
    // An empty vector may give a null data pointer, so nothing is read into it.
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Finds a group by id and class. The result is null when nothing is found, when the property found
// carries another id than the one asked for, or when it is not a T. Most callers use the pointer
// straight away, so the group must exist by then.
template <class T>
T* FmtGroup(CComponent* pComponent, int nId)
{
    CProperty* pValue = pComponent->FindProperty(nId, FALSE);
    return pValue && pValue->GetId() == nId ? dynamic_cast<T*>(pValue) : nullptr;
}

// Gives the component its own copy of a group with a change.
template <class T>
void FmtPut(CComponent* pComponent, int nId, const std::function<void(T&)>& change)
{
    // An existing group is copied first, so the fields that the change leaves alone keep their
    // values. Without one the copy starts from T(nId), which is why even an empty change gives the
    // component a group.
    T* pOwn = FmtGroup<T>(pComponent, nId);
    T copy = pOwn ? T(*pOwn) : T(nId);
    change(copy);
    pComponent->PutProperty(&copy);
}

// A component as the canvas defaults give it a line and a fill.
void FmtGiveLineAndFill(CComponent* pComponent)
{
    // The empty changes are deliberate: FmtPut still puts a group on the component, with the
    // values it had or those of a newly constructed one.
    FmtPut<CLineProperties>(pComponent, PROPID_LINE, [](CLineProperties&) {});
    FmtPut<CFillProperties>(pComponent, PROPID_FILL, [](CFillProperties&) {});
}

// Keeps what the window shows on the screen as a BMP file in the test's
// folder, for a person to look at.
void FmtKeepScreenshot(HWND hWnd, const char* pszFile) { KeepScreenshot(hWnd, pszFile); }

} // namespace

// Selects a symbol with a label together with a text, the mix that brings up all four pages in one
// sheet.
TEST(FormatSheet, EveryPageShowsForASymbolWithALabelAndText)
{
    CFormatBench b;
    CComponent* pSymbol = b.Get("SymbolA");
    b.Select({pSymbol});
    // The command acts on the selection, so the symbol is selected first. The new label is then
    // its child 0, which the next line relies on.
    b.Viewport().RouteCommand(ID_INSERT_LABEL, CN_COMMAND, nullptr, nullptr);
    FmtGiveLineAndFill(pSymbol->GetChild(0));
    b.Select({pSymbol, b.Get("Text")});
    // Taken after the label was inserted, so that the insertion does not count as something the
    // sheet did.
    const CHistoryMark mark = b.Mark();
    b.Run(ID_VIEW_PROPERTIES, [&](CFormatSheet& sheet, CSheetDriver& d) {
        ASSERT_EQ(4, sheet.GetPageCount());
        const char* names[] = {"format_page_general.bmp", "format_page_label.bmp", "format_page_shape.bmp",
                               "format_page_text.bmp"};
        for (int i = 0; i < 4; ++i) {
            d.ShowPage(sheet.GetPage(i));
            ::RedrawWindow(sheet.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
            // The display shows what was drawn a moment later.
            for (int n = 0; n < 5; ++n) {
                // Five rounds of 60 ms give 300 ms in all, and handling messages before each wait
                // lets pending paints through.
                FmtPump();
                ::Sleep(60);
            }
            FmtKeepScreenshot(sheet.m_hWnd, names[i]);
            ExpectControlsInsidePage(sheet.GetPage(i));
        }
        CString strCaption;
        sheet.GetCaption().GetWindowText(strCaption);
        // The caption follows the page on show, and the loop ended on index 3, the Text page.
        EXPECT_STREQ("Text", strCaption);
        // Loading filled every field; none of that is a change.
        EXPECT_FALSE(d.ApplyEnabled());
        // OK is pressed although nothing was edited: merely visiting the pages must not produce a
        // command.
        d.Press(IDOK);
    });
    b.ExpectNoCommandSince(mark);
}

// Edits on two pages are gathered into one undo step. The test opens that step and checks its
// parts one by one: which fields each mask names and which value each carries.
TEST(FormatSheet, PagesOfSeveralKindsMakeOneCommandWithOnlyTheChangedFields)
{
    CFormatBench b;
    CComponent* pRect = b.Get("RectA");
    FmtGiveLineAndFill(pRect);
    b.Select({pRect});
    const CHistoryMark mark = b.Mark();
    const int nOpened = b.Run(ID_VIEW_PROPERTIES, [&](CFormatSheet& sheet, CSheetDriver& d) {
        // A rectangle has no font: General and Shape only.
        EXPECT_EQ(2, sheet.GetPageCount());
        // With no component in the selection that has text, the sheet holds no text record.
        EXPECT_EQ(nullptr, sheet.GetTextRecord());
        d.ShowPage(sheet.GetShapePage());
        CShapeFormatPage* pShape = sheet.GetShapePage();
        d.ChooseColor(pShape, IDC_SHP_LINE_COLOR, kRed);
        d.ChooseEntry(pShape, IDC_SHP_PATTERN, FILLCODE_NONE);
        // The shape is edited before the name, yet the rename is expected first in the command.
        // The order of the parts does not depend on the order of editing.
        d.ShowPage(sheet.GetGeneralPage());
        d.Type(sheet.GetGeneralPage(), IDC_GEN_NAME, "Boiler");
        EXPECT_TRUE(d.ApplyEnabled());
        d.Press(IDOK);
    });
    EXPECT_EQ(1, nOpened);
    CDiagramCommand* pCommand = b.Diagram()->CanUndo();
    // A different command on top than at the mark shows that OK added something. If it were the
    // same one, the parts read below would belong to an older step.
    ASSERT_NE(mark.pTop, pCommand);
    const std::vector<CDiagramCommand*> subs = SubCommands(pCommand);
    ASSERT_EQ(3u, subs.size());
    // The rename, then the line with its colour only, then the fill pattern.
    CRenameCommand* pRename = dynamic_cast<CRenameCommand*>(subs[0]);
    ASSERT_NE(nullptr, pRename);
    EXPECT_STREQ("Boiler", pRename->GetNewName());
    CSetPropertiesCommand* pLine = dynamic_cast<CSetPropertiesCommand*>(subs[1]);
    ASSERT_NE(nullptr, pLine);
    EXPECT_EQ(CLineProperties::MaskColor, pLine->GetMask());
    // The expected value is a newly constructed group with the colour alone set. The bytes match
    // only if the other fields in the command hold constructor values too, not copies of the
    // rectangle's fields.
    CLineProperties expectedLine(PROPID_LINE);
    expectedLine.SetLineColor(kRed);
    EXPECT_EQ(FmtValueBytes(&expectedLine), FmtValueBytes(pLine->GetValue()));
    EXPECT_EQ(1, pLine->GetComponentCount());
    CSetPropertiesCommand* pFill = dynamic_cast<CSetPropertiesCommand*>(subs[2]);
    ASSERT_NE(nullptr, pFill);
    // One choice in the pattern list sets four fields, so four bits are expected: the hatch style,
    // the hatch code, the transparent fill and the background mode. The expected value below sets
    // the same four.
    EXPECT_EQ(CFillProperties::MaskTransparentFill | CFillProperties::MaskFillStyle | CFillProperties::MaskFillHatch |
                  CFillProperties::MaskBackgroundMode,
              pFill->GetMask());
    CFillProperties expectedFill(PROPID_FILL);
    expectedFill.SetFillStyle(CFillProperties::StyleHatch);
    expectedFill.SetFillHatch(FILLCODE_NONE);
    expectedFill.SetTransparentFill(1);
    expectedFill.SetBackgroundMode(CFillProperties::ModeTransparent);
    EXPECT_EQ(FmtValueBytes(&expectedFill), FmtValueBytes(pFill->GetValue()));
    // The diagram: the new name and colour, the old line width kept.
    EXPECT_STREQ("Boiler", GetComponentNameText(pRect));
    // Read from the component itself, to show that the command was carried out and not just
    // recorded.
    EXPECT_EQ(kRed, FmtGroup<CLineProperties>(pRect, PROPID_LINE)->GetLineColor());
    EXPECT_EQ(1, FmtGroup<CFillProperties>(pRect, PROPID_FILL)->GetTransparentFill());
    b.ExpectOneCommandSince(mark);
}

// Covers the case where loading the page counts as an edit. No control is touched here, yet OK
// makes one command with the edit attributes.
TEST(FormatSheet, GeneralPageSendsReadOnlyAndUnscalableAgainWithoutAChange)
{
    CFormatBench b;
    CComponent* pRect = b.Get("RectA");
    CComponent* pText = b.Get("Text");
    // Read-only, and unscalable yet stretchable: loading the General page
    // reacts as a click would, so OK sends those attributes again.
    FmtPut<CEditProperties>(pRect, PROPID_EDIT,
                            [](CEditProperties& e) { e.SetFlag(CEditProperties::SubEditReadOnly, 1); });
    FmtPut<CEditProperties>(pText, PROPID_EDIT, [](CEditProperties& e) {
        e.SetFlag(CEditProperties::SubCanScale, 0);
        e.SetFlag(CEditProperties::SubCanStretch, 1);
    });
    struct SCase {
        CComponent* pComponent;
        int nDisabledBox;
        // The exact set of attributes expected in the command. For the text, 0x10 | 0x20 gives
        // 0x30, so two attributes travel together; for the rectangle it is the single bit 0x1.
        int nMask;
    } cases[] = {
        {pRect, IDC_GEN_CAN_MOVE, 0x1},
        {pText, IDC_GEN_CAN_STRETCH, 0x10 | 0x20},
    };
    for (const SCase& c : cases) {
        b.Select({c.pComponent});
        const CHistoryMark mark = b.Mark();
        b.Run(ID_VIEW_PROPERTIES, [&](CFormatSheet& sheet, CSheetDriver& d) {
            // Goes from the last page to the first, so that every page has been loaded and the
            // first one is left showing.
            for (int i = sheet.GetPageCount() - 1; i >= 0; --i)
                d.ShowPage(sheet.GetPage(i));
            CGeneralFormatPage* pGeneral = sheet.GetGeneralPage();
            EXPECT_FALSE(::IsWindowEnabled(d.Item(pGeneral, c.nDisabledBox)));
            if (c.pComponent == pText) {
                // The stretch flag was set to 1 above, but loading the page with scaling off has
                // already cleared the box.
                EXPECT_EQ(BST_UNCHECKED, d.Check(pGeneral, IDC_GEN_CAN_STRETCH));
            }
            EXPECT_TRUE(d.ApplyEnabled()) << "loading marked the page modified";
            d.Press(IDOK);
        });
        b.ExpectOneCommandSince(mark);
        const std::vector<CDiagramCommand*> subs = SubCommands(b.Diagram()->CanUndo());
        // The other pages were loaded as well, but they add no part of their own.
        ASSERT_EQ(1u, subs.size());
        CSetPropertiesCommand* pEdit = dynamic_cast<CSetPropertiesCommand*>(subs[0]);
        ASSERT_NE(nullptr, pEdit);
        EXPECT_EQ(c.nMask, pEdit->GetMask());
    }
    // Read-only was 1 before and is sent again as 1, so this command leaves the flag as it was.
    EXPECT_EQ(1, FmtGroup<CEditProperties>(pRect, PROPID_EDIT)->GetFlag(CEditProperties::SubEditReadOnly));
    // Here the value does change: stretching went in as 1 and comes out as 0, although nobody
    // clicked the box.
    EXPECT_EQ(0, FmtGroup<CEditProperties>(pText, PROPID_EDIT)->GetFlag(CEditProperties::SubCanStretch));
}

// Three components that disagree share one sheet. A field without a common value must show that,
// and pressing OK must not level the differences.
TEST(FormatSheet, MixedValuesShowIndeterminateOrEmptyAndAreNotSent)
{
    CFormatBench b;
    CComponent* pRect = b.Get("RectA");
    CComponent* pText = b.Get("Text");
    CComponent* pInner = b.Get("Group")->GetChild(1);
    FmtGiveLineAndFill(pRect);
    FmtGiveLineAndFill(pText);
    // The dash goes to the rectangle alone, so the line styles in the selection differ.
    FmtPut<CLineProperties>(pRect, PROPID_LINE, [](CLineProperties& l) { l.SetLineStyle(PS_DASH); });
    // Moving is switched off for the rectangle alone, which makes the Allow Move box mixed.
    FmtPut<CEditProperties>(pRect, PROPID_EDIT, [](CEditProperties& e) { e.SetFlag(CEditProperties::SubCanMove, 0); });
    CBoolProperty wordBreak(PROPID_WORDBREAK);
    wordBreak.SetValue(1);
    pText->PutProperty(&wordBreak);
    wordBreak.SetValue(0);
    pInner->PutProperty(&wordBreak);
    // The order matters for word break: the text has 1, the child of the group has 0 and comes
    // last, so 0 is the value the page is expected to show.
    b.Select({pRect, pText, pInner});
    const CHistoryMark mark = b.Mark();
    b.Run(ID_VIEW_PROPERTIES, [&](CFormatSheet& sheet, CSheetDriver& d) {
        CGeneralFormatPage* pGeneral = sheet.GetGeneralPage();
        d.ShowPage(pGeneral);
        EXPECT_FALSE(::IsWindowEnabled(d.Item(pGeneral, IDC_GEN_NAME))) << "names differ";
        EXPECT_EQ(BST_INDETERMINATE, d.Check(pGeneral, IDC_GEN_CAN_MOVE));
        d.ShowPage(sheet.GetShapePage());
        // -1 means that no entry is selected, the list's way of showing a mixed value.
        EXPECT_EQ(-1, d.Selected(sheet.GetShapePage(), IDC_SHP_LINE_STYLE));
        d.ShowPage(sheet.GetTextPage());
        // Word break is never mixed: the last text component's value shows.
        EXPECT_EQ(BST_UNCHECKED, d.Check(sheet.GetTextPage(), IDC_TXT_WORDBREAK));
        // The mixed fields are left as they are, so this OK has nothing to send. Otherwise one
        // component's value would overwrite the others'.
        d.Press(IDOK);
    });
    b.ExpectNoCommandSince(mark);

    // One click makes the mixed box plain and unchecked: only that field
    // travels, to every component that carries it.
    b.Run(ID_VIEW_PROPERTIES, [&](CFormatSheet& sheet, CSheetDriver& d) {
        d.ShowPage(sheet.GetGeneralPage());
        d.Click(sheet.GetGeneralPage(), IDC_GEN_CAN_MOVE);
        EXPECT_EQ(BST_UNCHECKED, d.Check(sheet.GetGeneralPage(), IDC_GEN_CAN_MOVE));
        d.Press(IDOK);
    });
    const std::vector<CDiagramCommand*> subs = SubCommands(b.Diagram()->CanUndo());
    ASSERT_EQ(1u, subs.size());
    CSetPropertiesCommand* pEdit = dynamic_cast<CSetPropertiesCommand*>(subs[0]);
    ASSERT_NE(nullptr, pEdit);
    // Allow Move off takes Allow Vertex Editing with it.
    EXPECT_EQ(0x4 | 0x100, pEdit->GetMask());
    EXPECT_EQ(0, FmtGroup<CEditProperties>(pText, PROPID_EDIT)->GetFlag(CEditProperties::SubCanMove));
    // The line style was mixed as well but was not touched, so the rectangle keeps its dash.
    EXPECT_EQ(PS_DASH, FmtGroup<CLineProperties>(pRect, PROPID_LINE)->GetLineStyle());
}

// Checks both ways out after Apply: Cancel must restore the diagram exactly, and OK must fold
// applied and pending changes into a single undo step.
TEST(FormatSheet, ApplyThenCancelUndoesWhatWasApplied)
{
    CFormatBench b;
    CComponent* pRect = b.Get("RectA");
    FmtGiveLineAndFill(pRect);
    b.Select({pRect});
    const CHistoryMark mark = b.Mark();
    // A snapshot of the whole diagram, so that the check after Cancel covers more than the two
    // fields edited here.
    const std::vector<BYTE> before = b.Bytes();
    b.Run(ID_FORMAT_SHAPE, [&](CFormatSheet& sheet, CSheetDriver& d) {
        EXPECT_EQ(sheet.GetShapePage(), sheet.GetActivePage()) << "Format > Shape opens on the Shape page";
        d.ChooseColor(sheet.GetShapePage(), IDC_SHP_LINE_COLOR, kRed);
        EXPECT_TRUE(d.ApplyEnabled());
        d.Press(IDC_SHEET_APPLY);
        EXPECT_FALSE(d.ApplyEnabled());
        EXPECT_EQ(kRed, FmtGroup<CLineProperties>(pRect, PROPID_LINE)->GetLineColor()) << "Apply shows the change";
        // An applied change is already in the component but not yet in the diagram's history. That
        // is what lets Cancel withdraw it without leaving an undo step behind.
        EXPECT_EQ(mark.pTop, b.Diagram()->CanUndo()) << "Apply keeps the diagram's history";
        // A second Apply gives Cancel two steps to take back instead of one.
        d.ChooseEntry(sheet.GetShapePage(), IDC_SHP_PATTERN, FILLCODE_SOLID);
        d.Press(IDC_SHEET_APPLY);
        d.Press(IDCANCEL);
    });
    EXPECT_EQ(before, b.Bytes()) << "Cancel takes back every Apply";
    b.ExpectNoCommandSince(mark);

    // Apply, then OK: still one command, holding both changes.
    const CHistoryMark second = b.Mark();
    b.Run(ID_FORMAT_SHAPE, [&](CFormatSheet& sheet, CSheetDriver& d) {
        d.ChooseColor(sheet.GetShapePage(), IDC_SHP_LINE_COLOR, RGB(0, 0, 255));
        d.Press(IDC_SHEET_APPLY);
        // This change is left pending when OK is pressed, so OK has to join it with the colour
        // that was applied before.
        d.ChooseEntry(sheet.GetShapePage(), IDC_SHP_LINE_WIDTH, 3);
        d.Press(IDOK);
    });
    EXPECT_EQ(RGB(0, 0, 255), FmtGroup<CLineProperties>(pRect, PROPID_LINE)->GetLineColor());
    // The entry was chosen by the number 3, and the same number comes back as the width in points.
    EXPECT_EQ(3, FmtGroup<CLineProperties>(pRect, PROPID_LINE)->GetPointWidth());
    b.ExpectOneCommandSince(second);
}

// A page that refuses its value must stop Apply and OK alike, with the edit still pending and the
// diagram untouched.
TEST(FormatSheet, ApplyStaysEnabledWhenAPageRefusesItsValue)
{
    CFormatBench b;
    // Counts the message boxes, so the test can tell that the refusal was reported, and how often.
    CMessageBoxRecorder boxes;
    b.Select({b.Get("SymbolA")});
    b.Viewport().RouteCommand(ID_INSERT_LABEL, CN_COMMAND, nullptr, nullptr);
    // Selects the symbol again, whatever the insertion left selected, because the sheet works on
    // the selection.
    b.Select({b.Get("SymbolA")});
    const CHistoryMark mark = b.Mark();
    b.Run(ID_FORMAT_LABEL, [&](CFormatSheet& sheet, CSheetDriver& d) {
        ASSERT_EQ(sheet.GetLabelPage(), sheet.GetActivePage());
        d.Type(sheet.GetLabelPage(), IDC_LBL_DX, "1000");
        d.Press(IDC_SHEET_APPLY);
        EXPECT_EQ(1, boxes.GetCount()) << "the range message";
        EXPECT_TRUE(d.ApplyEnabled());
        // The sheet keeps its own list of applied commands, and after the refusal that list is
        // still empty.
        EXPECT_EQ(nullptr, sheet.CanUndo()) << "nothing was applied";
        // The refused value is still in the field, so OK meets the same refusal. Cancel is then
        // needed to end the sheet.
        d.Press(IDOK);
        EXPECT_TRUE(::IsWindow(sheet.m_hWnd)) << "OK keeps the sheet open on the refusing page";
        d.Press(IDCANCEL);
    });
    b.ExpectNoCommandSince(mark);
}

// The Shape page serves two sheets, and the same offsets must be refused or accepted in both.
TEST(FormatSheet, ShadowOffsetsOutsideTheirRangeAreRefusedInTheSheetAndTheCanvasDefaults)
{
    CFormatBench b;
    CComponent* pRect = b.Get("RectA");
    FmtGiveLineAndFill(pRect);
    // Starts both offsets at 10, inside the range, so that a value let through by mistake would
    // show in the checks on the component.
    FmtPut<CShadowProperties>(pRect, PROPID_SHADOW, [](CShadowProperties& s) { s.SetXOffset(10); s.SetYOffset(10); });
    // The limit is 50 in either direction. 51 is the first whole number refused and -50 the last
    // one accepted; the other two lie far outside. The accepted case comes last, since it changes
    // the rectangle.
    const struct {
        int nEdit;
        const char* pszValue;
        bool bRefused;
    } cases[] = {{IDC_SHP_HORZ, "99999", true}, {IDC_SHP_VERT, "-99999", true}, {IDC_SHP_HORZ, "51", true},
                 {IDC_SHP_VERT, "-50", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszValue);
        // The Format sheet on a shadowed rectangle.
        b.Select({pRect});
        // Declared inside the loop, so each case starts counting from zero.
        CMessageBoxRecorder boxes;
        b.Run(ID_VIEW_PROPERTIES, [&](CFormatSheet& sheet, CSheetDriver& d) {
            d.ShowPage(sheet.GetShapePage());
            d.Type(sheet.GetShapePage(), c.nEdit, c.pszValue);
            d.Press(IDOK);
            // After a refusal the sheet is still running and has to be cancelled. With -50 the OK
            // has already closed it, and there is nothing left to press.
            if (c.bRefused) {
                EXPECT_TRUE(::IsWindow(sheet.m_hWnd)) << "OK keeps the sheet open on a refused value";
                d.Press(IDCANCEL);
            }
        });
        EXPECT_EQ(c.bRefused ? 1 : 0, boxes.GetCount());
        const CShadowProperties* pShadow = FmtGroup<CShadowProperties>(pRect, PROPID_SHADOW);
        EXPECT_LE(std::abs(pShadow->GetXOffset()), 50);
        EXPECT_LE(std::abs(pShadow->GetYOffset()), 50);
        if (!c.bRefused) {
            EXPECT_EQ(-50, c.nEdit == IDC_SHP_HORZ ? pShadow->GetXOffset() : pShadow->GetYOffset());
        }

        // The canvas defaults: the same page in the property list sheet.
        b.Select({});
        // Forgets the message from the Format sheet, so the count below belongs to the second
        // sheet alone.
        boxes.Clear();
        // Set up after the Format sheet has closed, so this hook meets the property list sheet.
        CModalHookScope hook([&](CWnd* pModal) {
            CPropertyListSheet* pSheet = dynamic_cast<CPropertyListSheet*>(pModal);
            ASSERT_NE(nullptr, pSheet);
            CSheetDriver d(pSheet);
            d.ShowPage(pSheet->GetShapePage());
            d.ChooseColor(pSheet->GetShapePage(), IDC_SHP_SHADOW_COLOR, kRed);
            d.Type(pSheet->GetShapePage(), c.nEdit, c.pszValue);
            d.Press(IDOK);
            if (c.bRefused) {
                EXPECT_TRUE(::IsWindow(pSheet->m_hWnd));
                d.Press(IDCANCEL);
            }
        });
        b.Viewport().RouteCommand(ID_FORMAT_CANVAS_DEFAULTS, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(c.bRefused ? 1 : 0, boxes.GetCount());
    }
}

// The two label groups behave differently: the offsets travel as a pair, while the position along
// the line is left out when the page did not change it.
TEST(FormatSheet, LabelOffsetsTravelTogetherAndLinePositionKeepsWhatThePageDidNotChange)
{
    CFormatBench b;
    for (const char* pszOwner : {"SymbolA", "Connector"}) {
        // The owners are selected one at a time, so that each gets a label of its own.
        b.Select({b.Get(pszOwner)});
        b.Viewport().RouteCommand(ID_INSERT_LABEL, CN_COMMAND, nullptr, nullptr);
    }
    CSymbolComponent* pSymbol = static_cast<CSymbolComponent*>(b.Get("SymbolA"));
    CSymbolComponent* pConnector = static_cast<CSymbolComponent*>(b.Get("Connector"));
    CComponent* pSymbolLabel = pSymbol->GetLabel(0);
    CComponent* pLineLabel = pConnector->GetLabel(0);
    ASSERT_NE(nullptr, pLineLabel);
    // The two labels begin with different dX values, 11 and -4. Without that difference the check
    // that dX travels would prove nothing.
    FmtPut<COrientationProperties>(pSymbolLabel, PROPID_ORIENTATION, [](COrientationProperties& o) {
        o.SetHorzSpacing(11);
        o.SetVertSpacing(2);
    });
    FmtPut<COrientationProperties>(pLineLabel, PROPID_ORIENTATION, [](COrientationProperties& o) { o.SetHorzSpacing(-4); });
    FmtPut<CLineOrientationProperties>(pLineLabel, PROPID_LINE_ORIENTATION, [](CLineOrientationProperties& a) {
        // These two values are not edited on the page and have to survive the OK.
        a.SetPercentAlong(30);
        a.SetDistance(6);
    });
    // The symbol comes first, so its label supplies the values the page shows.
    b.Select({pSymbol, pConnector});
    const CHistoryMark mark = b.Mark();
    b.Run(ID_FORMAT_LABEL, [&](CFormatSheet& sheet, CSheetDriver& d) {
        CLabelFormatPage* pPage = sheet.GetLabelPage();
        ASSERT_EQ(pPage, sheet.GetActivePage());
        EXPECT_TRUE(::IsWindowVisible(d.Item(pPage, IDC_LBL_PERCENT))) << "a label of a line is among them";
        d.Type(pPage, IDC_LBL_DY, "7");
        d.Press(IDOK);
    });
    const COrientationProperties* pSymbolOrientation = FmtGroup<COrientationProperties>(pSymbolLabel, PROPID_ORIENTATION);
    const COrientationProperties* pLineOrientation = FmtGroup<COrientationProperties>(pLineLabel, PROPID_ORIENTATION);
    // The symbol's label goes from 11 and 2 to 11 and 7. The line's label goes from a dX of -4 to
    // 11, with the same dY of 7.
    EXPECT_EQ(7, pSymbolOrientation->GetVertSpacing());
    EXPECT_EQ(7, pLineOrientation->GetVertSpacing());
    // Only dY was typed, yet dX travels with it: the page's value, shown
    // from the first label, reaches every label.
    EXPECT_EQ(11, pSymbolOrientation->GetHorzSpacing());
    EXPECT_EQ(11, pLineOrientation->GetHorzSpacing());
    const CLineOrientationProperties* pAlong =
        FmtGroup<CLineOrientationProperties>(pLineLabel, PROPID_LINE_ORIENTATION);
    // Unlike dX, the percentage and the distance stay with the line's label as they were set.
    EXPECT_EQ(30, pAlong->GetPercentAlong());
    EXPECT_EQ(6, pAlong->GetDistance());
    b.ExpectOneCommandSince(mark);
}

// Three edits on one page end up in three different kinds of change, still within one undo step.
TEST(FormatSheet, TextPageSendsTheTextAndTheFontFieldsTouched)
{
    CFormatBench b;
    CComponent* pText = b.Get("Text");
    FmtPut<CFontProperties>(pText, PROPID_FONT, [](CFontProperties&) {});
    b.Select({pText});
    const CHistoryMark mark = b.Mark();
    b.Run(ID_FORMAT_TEXT, [&](CFormatSheet& sheet, CSheetDriver& d) {
        CTextFormatPage* pPage = sheet.GetTextPage();
        ASSERT_EQ(pPage, sheet.GetActivePage());
        d.Type(pPage, IDC_TXT_TEXT, "Pump 2");
        d.Click(pPage, IDC_TXT_UNDERLINE);
        d.Click(pPage, IDC_TXT_RIGHT);
        d.Press(IDOK);
    });
    const std::vector<CDiagramCommand*> subs = SubCommands(b.Diagram()->CanUndo());
    // One part each for the text, the alignment and the font, in that order.
    ASSERT_EQ(3u, subs.size());
    EXPECT_NE(nullptr, dynamic_cast<CEditTextCommand*>(subs[0]));
    CSetPropertiesCommand* pAlign = dynamic_cast<CSetPropertiesCommand*>(subs[1]);
    ASSERT_NE(nullptr, pAlign);
    // Starts at a value that is not the expected one, so the check fails if GetLongValue writes
    // nothing.
    LONG nAlign = -1;
    pAlign->GetValue()->GetLongValue(&nAlign);
    EXPECT_EQ(PROPID_HORZ_ALIGN, pAlign->GetValue()->GetId());
    // The Right button is stored as the number 2.
    EXPECT_EQ(2, nAlign);
    CSetPropertiesCommand* pFont = dynamic_cast<CPropertyGroupCommand*>(subs[2]);
    ASSERT_NE(nullptr, pFont);
    // The font group has other fields, but the mask names the underline alone, the one that was
    // clicked.
    EXPECT_EQ(CFontProperties::MaskUnderline, pFont->GetMask());
    EXPECT_STREQ("Pump 2", static_cast<CTextComponent*>(pText)->GetText());
    b.ExpectOneCommandSince(mark);
}

namespace {
// The box around the dark pixels the screen shows inside the rectangle;
// empty when there are none.
RECT DarkBox(const RECT& rc)
{
    // Starts inside out, with left at the right edge and top at the bottom edge, so the first dark
    // pixel sets all four sides. If none is found, left stays greater than right for a rectangle
    // of some width, and that is how a caller recognizes an empty result.
    RECT box = {rc.right, rc.bottom, rc.left, rc.top};
    HDC hScreen = ::GetDC(nullptr);
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) {
            // Reads the screen itself, so the rectangle must be in screen coordinates, as
            // GetWindowRect gives them.
            const COLORREF c = ::GetPixel(hScreen, x, y);
            // Dark means that the three channels add up to less than 384, an average below 128
            // each.
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128) {
                // Right and bottom lie one past the last dark pixel, as usual for a RECT. A single
                // dark pixel at (5, 7) gives the box 5, 7, 6, 8.
                box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                       std::max<LONG>(box.bottom, y + 1)};
            }
        }
    ::ReleaseDC(nullptr, hScreen);
    return box;
}
} // namespace

// Judges the sample by the pixels on the screen: letters are there, they keep clear of the edges,
// and they grow with the chosen size.
TEST(FormatSheet, TheTextPagesSampleShowsWholeAndFollowsTheSize)
{
    CFormatBench b;
    CComponent* pText = b.Get("Text");
    FmtPut<CFontProperties>(pText, PROPID_FONT, [](CFontProperties&) {});
    b.Select({pText});
    b.Run(ID_FORMAT_TEXT, [&](CFormatSheet& sheet, CSheetDriver& d) {
        CTextFormatPage* pPage = sheet.GetTextPage();
        ASSERT_EQ(pPage, sheet.GetActivePage());
        RECT sample;
        ::GetWindowRect(d.Item(pPage, IDC_TXT_SAMPLE), &sample);
        // Forces a repaint, gives the display time to catch up and measures again. It is called
        // before and after the size change, so both boxes are obtained in the same way.
        auto shown = [&]() {
            ::RedrawWindow(sheet.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
            for (int n = 0; n < 5; ++n) {
                FmtPump();
                ::Sleep(60);
            }
            return DarkBox(sample);
        };
        const RECT before = shown();
        // Fails on the inside-out box that DarkBox returns when it finds nothing dark.
        ASSERT_LT(before.left, before.right) << "no sample drawn";
        // The letters stand inside the box, clear of its edges.
        EXPECT_GT(before.top, sample.top);
        EXPECT_LT(before.bottom, sample.bottom);
        // A larger size shows larger letters.
        HWND hSizes = d.Item(pPage, IDC_TXT_SIZE);
        // Takes entry 8, or the last one if the list is shorter: with five entries nLast is 4 and
        // entry 4 is chosen. LB_SETCURSEL does not notify the parent, so the selection change is
        // sent to the page by hand.
        const int nLast = static_cast<int>(::SendMessageA(hSizes, LB_GETCOUNT, 0, 0)) - 1;
        ::SendMessageA(hSizes, LB_SETCURSEL, std::min(nLast, 8), 0);
        ::SendMessageA(pPage->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_TXT_SIZE, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(hSizes));
        const RECT after = shown();
        // Compares heights, not positions, since larger letters may also move within the box.
        EXPECT_GT(after.bottom - after.top, before.bottom - before.top);
        EXPECT_GT(after.top, sample.top);
        d.Press(IDCANCEL);
    });
}

TEST(FormatSheet, ADoubleClickOnAPlainShapeOpensNoSheet)
{
    // A double click edits a text; a shape without one has nothing to
    // edit, and its properties open from the Properties command alone.
    CFormatBench b;
    int nOpened = 0;
    CModalHookScope hook([&](CWnd* pModal) {
        ++nOpened;
        // Should a sheet open after all, it is cancelled at once, so the test ends with a wrong
        // count instead of waiting in a modal loop.
        if (CTreePropertySheet* pSheet = dynamic_cast<CTreePropertySheet*>(pModal))
            CSheetDriver(pSheet).Press(IDCANCEL);
    });
    b.DoubleClick(b.ToDevice(90, 70));
    EXPECT_EQ(0, nOpened);
}

TEST(FormatSheet, CanvasDefaultsChangeInTheListAndCancelLeavesThem)
{
    CFormatBench b;
    CPropertyValueList& defaults = b.Viewport().GetCanvasDefaults();
    // Searches the list anew on each call, so it sees what the sheet has left there. The first
    // line group counts, and CLR_INVALID stands for a list without one.
    auto lineColor = [&]() {
        for (int i = 0; i < defaults.GetSize(); ++i) {
            if (CLineProperties* pLine = dynamic_cast<CLineProperties*>(defaults[i]))
                return pLine->GetLineColor();
        }
        return static_cast<DWORD>(CLR_INVALID);
    };
    const DWORD before = lineColor();
    // Cancel goes first, while the defaults still have their old colour. After OK the old value
    // would no longer be there to compare with.
    for (int nEnd : {IDCANCEL, IDOK}) {
        CModalHookScope hook([&](CWnd* pModal) {
            CPropertyListSheet* pSheet = dynamic_cast<CPropertyListSheet*>(pModal);
            ASSERT_NE(nullptr, pSheet);
            CSheetDriver d(pSheet);
            // The defaults are edited without Apply: the button exists in the window but is
            // hidden.
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(pSheet->m_hWnd, IDC_SHEET_APPLY)));
            d.ShowPage(pSheet->GetShapePage());
            d.ChooseColor(pSheet->GetShapePage(), IDC_SHP_LINE_COLOR, kRed);
            d.Press(nEnd);
        });
        // The call returns when the sheet has closed, so the colour can be read right after it.
        b.Viewport().RouteCommand(ID_FORMAT_CANVAS_DEFAULTS, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(nEnd == IDOK ? kRed : before, lineColor());
    }
}

// AddFace returns zero or more for a name it lists and a negative number for one it skips. The
// names build on each other, so the order of the calls matters.
TEST(FormatSheet, TheFaceListSkipsAFaceThatBeginsAListedFace)
{
    CFormatBench b;
    b.Select({b.Get("Text")});
    b.Run(ID_FORMAT_TEXT, [&](CFormatSheet& sheet, CSheetDriver& d) {
        CFontFaceListBox& faces = sheet.GetTextPage()->m_faceList;
        // Only the face name is filled in; the other fields stay zero through all four calls.
        LOGFONTA logFont = {};
        ::lstrcpyA(logFont.lfFaceName, "Zz Test Face Black");
        EXPECT_GE(faces.AddFace(logFont, TRUETYPE_FONTTYPE), 0);
        ::lstrcpyA(logFont.lfFaceName, "zz test face");
        EXPECT_LT(faces.AddFace(logFont, TRUETYPE_FONTTYPE), 0) << "an entry begins with the name, whatever the case";
        ::lstrcpyA(logFont.lfFaceName, "Zz Test Face Black Extra");
        // The rule works in one direction. "Zz Test Face Black" is listed and begins the new name,
        // but no listed entry begins with the longer name, so it is added.
        EXPECT_GE(faces.AddFace(logFont, TRUETYPE_FONTTYPE), 0) << "a longer name is another face";
        EXPECT_LT(faces.AddFace(logFont, TRUETYPE_FONTTYPE), 0) << "the same name is listed once";
        d.Press(IDCANCEL);
    });
}

// When the history refuses the command behind OK, the diagram must be as before in its bytes and
// in its reference counts, and the user must get one message.
TEST(FormatSheet, ACommandTheDiagramRefusesTellsTheUserAndLeavesNoReference)
{
    // Declared first: the diagram points to it until the end.
    CRefusingHistory history;
    CFormatBench b;
    b.Diagram()->SetCommandHistory(&history);
    CComponent* pRect = b.Get("RectA");
    FmtGiveLineAndFill(pRect);
    b.Select({pRect});
    // Both snapshots are taken after the set-up, which itself changes the rectangle, and before
    // the sheet opens.
    const std::vector<BYTE> before = b.Bytes();
    const std::map<CComponent*, LONG> counts = RefCounts(b.Diagram());
    // Refusing starts here, so the set-up above ran with a history that still accepted commands.
    history.bRefuseCommands = true;
    CMessageBoxRecorder boxes;
    b.Run(ID_FORMAT_SHAPE, [&](CFormatSheet& sheet, CSheetDriver& d) {
        d.ChooseColor(sheet.GetShapePage(), IDC_SHP_LINE_COLOR, kRed);
        d.Press(IDOK);
    });
    EXPECT_EQ(before, b.Bytes());
    // Equal bytes would not reveal a component that is still held somewhere, so the counts are
    // compared as well.
    EXPECT_EQ(counts, RefCounts(b.Diagram())) << "a reference of the refused command is left";
    ASSERT_EQ(1, boxes.GetCount());
    EXPECT_STREQ("Command failed.", boxes.GetLastText());
    EXPECT_EQ(nullptr, b.Diagram()->CanUndo());
    // Gives the diagram its own history back before the bench is torn down, which happens while
    // the refusing history still exists.
    b.Diagram()->SetCommandHistory(&b.Diagram()->GetOwnHistory());
}
