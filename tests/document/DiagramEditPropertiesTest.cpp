// The diagram's property operations: the selection-wide setters, names and
// the text of every text.
#include <functional>
#include <memory>

#include "DocumentTestSupport.h"
#include "model/ComponentTestSupport.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "shapes/GroupComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/TextComponent.h"
#include "common/PropertyAccess.h"

namespace {

// The cast gives null when the group found is of another class. The callers below use the result
// unchecked, so pass only components that carry a fill group.
CFillProperties* FillOf(CComponent* p) { return dynamic_cast<CFillProperties*>(p->FindProperty(PROPID_FILL, FALSE)); }
CFontProperties* FontOf(CComponent* p) { return dynamic_cast<CFontProperties*>(p->FindProperty(PROPID_FONT, FALSE)); }

// The text is set before UpdateBounds, so the bounds are worked out with the words already in
// place. The reference from NewHeld is dropped once the diagram has the text, so the returned
// pointer is good only while the diagram keeps its child, and callers must not release it.
CTextComponent* NewTextIn(CDiagramModel* pDiagram, LPCSTR pszText, RECT rect)
{
    CTextComponent* pText = NewHeld<CTextComponent>();
    pText->CreateInRect(rect, nullptr);
    pText->SetText(pszText);
    pText->UpdateBounds(nullptr, FALSE);
    pDiagram->AppendChild(pText);
    pText->Release();
    return pText;
}

// One row of the table. The readers bring colours, widths, styles and flags to LONG so that a
// single loop can compare them all.
struct SetterCase {
    const char* name;
    // Called twice per row, first with the two selected texts and then with an empty list, so it
    // must not assume that the list has entries.
    std::function<void(CDiagramModel*, CComponentList*)> set;
    // The member as read back from the component's group.
    std::function<LONG(CComponent*)> read;
    // For a colour this is the packed COLORREF: RGB(1, 2, 3) is 1 + 2 * 256 + 3 * 65536 = 197121.
    LONG expected;
    // Another member of the same group that must keep its value.
    std::function<LONG(CComponent*)> readOther;
};

// Runs every row against three texts, two listed and one not. A row passes when both listed texts
// show the new value, the second keeps its own value of a neighbouring member, the unlisted text
// is untouched and the changed flag is raised.
TEST(DiagramEditPropertiesTest, SettersChangeOneMemberOfEveryListedComponent)
{
    const SetterCase cases[] = {
        {"LineColor", [](CDiagramModel* d, CComponentList* l) { d->SetLineColor(l, RGB(1, 2, 3)); },
         [](CComponent* c) { return static_cast<LONG>(LineOf(c)->GetLineColor()); }, RGB(1, 2, 3),
         [](CComponent* c) { return LineOf(c)->GetLineStyle(); }},
        {"LineWidth", [](CDiagramModel* d, CComponentList* l) { d->SetLineWidth(l, 7); },
         [](CComponent* c) { return LineOf(c)->GetLogicalWidth(); }, 7,
         [](CComponent* c) { return static_cast<LONG>(LineOf(c)->GetLineColor()); }},
        {"LineStyle", [](CDiagramModel* d, CComponentList* l) { d->SetLineStyle(l, PS_DOT); },
         [](CComponent* c) { return LineOf(c)->GetLineStyle(); }, PS_DOT,
         [](CComponent* c) { return static_cast<LONG>(LineOf(c)->GetLineColor()); }},
        // An out-of-range style leaves the fresh group's default, which is
        // then copied.
        {"LineStyleOutOfRange", [](CDiagramModel* d, CComponentList* l) { d->SetLineStyle(l, 99); },
         [](CComponent* c) { return LineOf(c)->GetLineStyle(); }, PS_SOLID,
         [](CComponent* c) { return static_cast<LONG>(LineOf(c)->GetLineColor()); }},
        {"FillColor", [](CDiagramModel* d, CComponentList* l) { d->SetFillColor(l, RGB(9, 8, 7)); },
         [](CComponent* c) { return static_cast<LONG>(FillOf(c)->GetFillColor()); }, RGB(9, 8, 7),
         [](CComponent* c) { return FillOf(c)->GetFillHatch(); }},
        {"FillStyle", [](CDiagramModel* d, CComponentList* l) { d->SetFillStyle(l, CFillProperties::StyleHatch); },
         [](CComponent* c) { return FillOf(c)->GetFillStyle(); }, CFillProperties::StyleHatch,
         [](CComponent* c) { return static_cast<LONG>(FillOf(c)->GetFillColor()); }},
        {"FillHatch", [](CDiagramModel* d, CComponentList* l) { d->SetFillHatch(l, 12); },
         [](CComponent* c) { return FillOf(c)->GetFillHatch(); }, 12,
         [](CComponent* c) { return static_cast<LONG>(FillOf(c)->GetFillColor()); }},
        {"FontSize", [](CDiagramModel* d, CComponentList* l) { d->SetFontSize(l, 24); },
         [](CComponent* c) { return FontOf(c)->GetPointSize(); }, 24,
         [](CComponent* c) { return FontOf(c)->GetWeight(); }},
        {"FontColor", [](CDiagramModel* d, CComponentList* l) { d->SetFontColor(l, RGB(0, 0, 200)); },
         [](CComponent* c) { return static_cast<LONG>(FontOf(c)->GetFontColor()); }, RGB(0, 0, 200),
         [](CComponent* c) { return FontOf(c)->GetPointSize(); }},
        {"FontWeight", [](CDiagramModel* d, CComponentList* l) { d->SetFontWeight(l, 700); },
         [](CComponent* c) { return FontOf(c)->GetWeight(); }, 700,
         [](CComponent* c) { return FontOf(c)->GetItalic(); }},
        {"FontItalic", [](CDiagramModel* d, CComponentList* l) { d->SetFontItalic(l, TRUE); },
         [](CComponent* c) { return FontOf(c)->GetItalic(); }, 1,
         [](CComponent* c) { return FontOf(c)->GetUnderline(); }},
        {"FontUnderline", [](CDiagramModel* d, CComponentList* l) { d->SetFontUnderline(l, TRUE); },
         [](CComponent* c) { return FontOf(c)->GetUnderline(); }, 1,
         [](CComponent* c) { return FontOf(c)->GetStrikeOut(); }},
        {"FontStrikeout", [](CDiagramModel* d, CComponentList* l) { d->SetFontStrikeout(l, TRUE); },
         [](CComponent* c) { return FontOf(c)->GetStrikeOut(); }, 1,
         [](CComponent* c) { return FontOf(c)->GetItalic(); }},
    };
    for (const SetterCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new diagram for each row, so that a value set by one row cannot satisfy or spoil the
        // next.
        DiagramHolder diagram;
        CTextComponent* pFirst = NewTextIn(diagram.p, "one", RECT{0, 0, 100, 40});
        CTextComponent* pSecond = NewTextIn(diagram.p, "two", RECT{0, 50, 100, 90});
        CTextComponent* pOutside = NewTextIn(diagram.p, "three", RECT{0, 100, 100, 140});
        // Components that differ in the other member keep their own.
        pSecond->SetColorValue(PROPID_LINE_COLOR, RGB(50, 60, 70));
        // Distinct values on the second text expose a setter that copies a whole group instead of
        // one member. In the FillHatch row, for example, this colour would be overwritten by that
        // of the source group.
        pSecond->SetColorValue(PROPID_FILL_COLOR, RGB(50, 60, 70));
        // This also gives the out-of-range row something to change: the second text must go from
        // PS_DASH to PS_SOLID, so a setter that merely ignored 99 would fail.
        pSecond->SetLongValue(PROPID_LINE_STYLE, PS_DASH);
        pSecond->SetLongValue(PROPID_FILL_HATCH, 3);
        pSecond->SetLongValue(PROPID_FONT_WEIGHT, 300);
        pSecond->SetLongValue(PROPID_FONT_SIZE, 14);
        // Serves the FontItalic row as the neighbour to keep. In the FontUnderline row the second
        // text thus already has the expected value, and only the first can show a change.
        pSecond->SetLongValue(PROPID_FONT_UNDERLINE, 1);
        // Read after the presets above and before the setter runs; taken any later, the comparison
        // would prove nothing.
        const LONG otherBefore = testCase.readOther(pSecond);
        const LONG outsideBefore = testCase.read(pOutside);
        // Building and presetting may have raised the flag. Clearing it here means that the 1
        // expected below comes from the setter.
        diagram->SetChangedFlag(0);

        CComponentList list;
        list.Add(pFirst);
        list.Add(pSecond);
        testCase.set(diagram.p, &list);

        EXPECT_EQ(testCase.expected, testCase.read(pFirst));
        EXPECT_EQ(testCase.expected, testCase.read(pSecond));
        EXPECT_EQ(otherBefore, testCase.readOther(pSecond));
        EXPECT_EQ(outsideBefore, testCase.read(pOutside));
        EXPECT_EQ(1, diagram->GetChangedFlag());

        // An empty list changes nothing, not even the flag.
        diagram->SetChangedFlag(0);
        CComponentList empty;
        testCase.set(diagram.p, &empty);
        EXPECT_EQ(0, diagram->GetChangedFlag());
    }
}

TEST(DiagramEditPropertiesTest, FontNameAndMaskedGroupValue)
{
    DiagramHolder diagram;
    CTextComponent* pText = NewTextIn(diagram.p, "abc", RECT{0, 0, 100, 40});
    // A size chosen by the test, so that a font name change that replaced the whole font group
    // would show up as a lost 30.
    pText->SetLongValue(PROPID_FONT_SIZE, 30);
    CComponentList list;
    list.Add(pText);
    diagram->SetFontName(&list, "Courier New");
    EXPECT_STREQ("Courier New", FontOf(pText)->GetFaceName());
    EXPECT_EQ(30, FontOf(pText)->GetPointSize());

    // Only the members the mask selects are taken from a group value.
    CLineProperties line;
    // Colour and style are both set in the source, but only MaskStyle is passed, so the style must
    // arrive and the colour must not.
    line.SetLineColor(RGB(10, 20, 30));
    line.SetLineStyle(PS_DASHDOT);
    diagram->SetComponentsProperty(&list, &line, CLineProperties::MaskStyle);
    EXPECT_EQ(PS_DASHDOT, LineOf(pText)->GetLineStyle());
    // Shows only that the source colour was not taken; it does not pin down which colour the text
    // has.
    EXPECT_NE(RGB(10, 20, 30), LineOf(pText)->GetLineColor());
}

TEST(DiagramEditPropertiesTest, NamingTouchesOnlyTheName)
{
    DiagramHolder diagram;
    CRectangleComponent* pRect = NewHeld<CRectangleComponent>();
    pRect->Create(0, 0, 10, 10);
    diagram->AppendChild(pRect);
    diagram->SetChangedFlag(0);
    diagram->SetComponentName(pRect, "Box 7");
    CString strName;
    pRect->GetStringValue(PROPID_NAME, &strName);
    EXPECT_STREQ("Box 7", strName);
    // Unlike the setters above, naming leaves the changed flag down.
    EXPECT_EQ(0, diagram->GetChangedFlag());
    // A null component is accepted. There is nothing to compare, so the check is that the call
    // returns.
    diagram->SetComponentName(nullptr, "nothing");
    pRect->Release();
}

// The list holds only one of the two top-level texts, yet both must receive the new words, while
// the text inside the group keeps its own.
TEST(DiagramEditPropertiesTest, TextOfAllTextsReachesTopLevelTextsOnly)
{
    DiagramHolder diagram;
    CTextComponent* pShort = NewTextIn(diagram.p, "a", RECT{100, 100, 120, 120});
    CTextComponent* pOther = NewTextIn(diagram.p, "b", RECT{200, 100, 220, 120});
    CGroupComponent* pGroup = NewHeld<CGroupComponent>();
    CTextComponent* pInner = NewHeld<CTextComponent>();
    pInner->CreateInRect(RECT{0, 0, 20, 20}, nullptr);
    pInner->SetText("inner");
    pGroup->AppendChild(pInner);
    diagram->AppendChild(pGroup);
    std::vector<std::string> log;
    CRecordingListener listener(&log, "L");
    // Attached only after the diagram is built, so that the log holds nothing from the appends.
    diagram->Advise(&listener);
    diagram->SetChangedFlag(0);

    CComponentList list;
    list.Add(pShort);
    RECT rcBefore;
    // Measured after NewTextIn has updated the bounds, so the comparison is with the size fitted
    // to "a", not necessarily the rectangle passed in.
    pShort->GetRect(&rcBefore);
    diagram->SetTextOfAllTexts(&list, "a much longer text than before");

    EXPECT_STREQ("a much longer text than before", pShort->GetText());
    EXPECT_STREQ("a much longer text than before", pOther->GetText());
    EXPECT_STREQ("inner", pInner->GetText());
    RECT rcAfter;
    pShort->GetRect(&rcAfter);
    EXPECT_GT(rcAfter.right - rcAfter.left, rcBefore.right - rcBefore.left);
    // Sized about its centre.
    EXPECT_NEAR((rcBefore.left + rcBefore.right) / 2, (rcAfter.left + rcAfter.right) / 2, 1);
    // One notification for the whole operation, although two texts changed.
    EXPECT_EQ(std::vector<std::string>{"L:1"}, log);
    EXPECT_EQ(0, diagram->GetChangedFlag());
    // The listener is declared after the diagram and so is destroyed before it. Without this call
    // the diagram would be left with a pointer to a dead listener.
    diagram->Unadvise(&listener);
    pInner->Release();
    pGroup->Release();
}

} // namespace
