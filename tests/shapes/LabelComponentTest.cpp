// Labels: made by their symbol and placed beside its frame, following it,
// re-placed by their spacing and orientation, carried through the diagram
// with the symbol, and stored and read back with the symbol's tree.
#include <cstring>

#include <gtest/gtest.h>

#include "ComponentArchiveSupport.h"
#include "SymbolTestSupport.h"
#include "TextTestSupport.h"
#include "framework/ArchiveException.h"
#include "model/OrientationProperties.h"
#include "model/PropertyIds.h"
#include "model/Transform.h"
#include "shapes/LabelComponent.h"
#include "shapes/SymbolComponent.h"

namespace {

// A symbol whose frame is the rectangle, in the diagram.
CSymbolComponent* AddSymbol(CComponent& diagram, const RECT& frame)
{
    CSymbolComponent* pSymbol = new CSymbolComponent;
    pSymbol->Create();
    pSymbol->AppendChild(new CTestShape(frame));
    diagram.AppendChild(pSymbol);
    pSymbol->UpdateBounds(nullptr, FALSE);
    return pSymbol;
}

POINT CentreOf(CComponent* pComponent)
{
    const RECT& rc = pComponent->GetBoundsRect();
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// The control point has no typed access of its own.
LONG ControlPointOf(CComponent* pLabel)
{
    COrientationProperties* pOrientation =
        dynamic_cast<COrientationProperties*>(pLabel->FindProperty(PROPID_ORIENTATION, FALSE));
    return pOrientation ? pOrientation->GetControlPoint() : -1;
}

} // namespace

TEST(LabelComponent, ASymbolsLabelIsCentredOnItsFrameAndMovedByItsSpacing)
{
    CTestDiagram diagram;
    CArialDC dc;
    CSymbolComponent* pSymbol = AddSymbol(diagram, RECT{50, -50, 150, 50});
    CLabelComponent* pLabel = pSymbol->AddLabel("Pump", dc.DC());
    ASSERT_NE(nullptr, pLabel);
    EXPECT_EQ(pSymbol, pLabel->GetOwner());
    EXPECT_EQ(pLabel, pSymbol->GetLabel(0));
    EXPECT_EQ(1, diagram.IndexOfChild(pLabel)) << "right behind the symbol";
    EXPECT_EQ(2, pLabel->GetRefCount()) << "the symbol's list and the diagram";
    EXPECT_STREQ("Pump", pLabel->GetText());
    EXPECT_STREQ("Label", StringOf(*pLabel, PROPID_TYPE));
    EXPECT_STREQ("Label", StringOf(*pLabel, PROPID_NAME));
    EXPECT_EQ(1, pLabel->IsTextOrientationEnabled());
    EXPECT_EQ(8, ControlPointOf(pLabel));
    EXPECT_EQ((POINT{100, 0}), CentreOf(pLabel));

    // Dragging the label alone changes its spacing, not its anchor.
    pLabel->OffsetSpacing(0, -10);
    EXPECT_EQ((POINT{100, -10}), CentreOf(pLabel));
    EXPECT_EQ(-10, LongOf(*pLabel, PROPID_VERT_SPACING));
    EXPECT_EQ(8, ControlPointOf(pLabel));
    RECT rcSymbol = pSymbol->GetBoundsRect();
    EXPECT_LE(rcSymbol.top, pLabel->GetBoundsRect().top) << "the symbol's bounds cover its label";

    // Moving the owner takes the label along.
    pSymbol->Translate(30, 5);
    EXPECT_EQ((POINT{130, -5}), CentreOf(pLabel));

    // A new Orientation group places the label at once: top-left corner.
    pLabel->SetOrientation(0);
    EXPECT_EQ(80, pLabel->GetBoundsRect().left);
    EXPECT_EQ(-45, pLabel->GetBoundsRect().top);
}

TEST(LabelComponent, WithoutOwnerOrTextOrientationItStaysWhereItIs)
{
    CArialDC dc;
    CLabelComponent* pFree = NewHeld<CLabelComponent>(8);
    ASSERT_TRUE(pFree->Create(dc.DC()));
    EXPECT_EQ(0, pFree->UpdatePosition());
    EXPECT_EQ(nullptr, pFree->GetTransform());
    EXPECT_EQ(0, pFree->CanMoveIntoContainer(nullptr));
    pFree->Release();

    CTestDiagram diagram;
    CSymbolComponent* pSymbol = AddSymbol(diagram, RECT{50, -50, 150, 50});
    CLabelComponent* pLabel = pSymbol->CreateLabel("Off", 0, dc.DC());
    ASSERT_NE(nullptr, pLabel);
    const RECT rcAnchored = pLabel->GetBoundsRect();
    pLabel->SetTextOrientationEnabled(FALSE);
    EXPECT_EQ(0, pLabel->UpdatePosition());
    pSymbol->Translate(30, 0);
    EXPECT_EQ(rcAnchored, pLabel->GetBoundsRect());

    CLabelComponent* pPlain = NewHeld<CLabelComponent>();
    EXPECT_EQ(0, pPlain->IsTextOrientationEnabled());
    EXPECT_EQ(nullptr, pPlain->FindProperty(PROPID_ORIENTATION, FALSE));
    pPlain->Release();
}

TEST(LabelComponent, TheDiagramTakesLabelsOutWithTheSymbolAndBackAgain)
{
    CTestDiagram diagram;
    CArialDC dc;
    CSymbolComponent* pSymbol = AddSymbol(diagram, RECT{0, 0, 40, 40});
    CLabelComponent* pFirst = pSymbol->AddLabel("one", dc.DC());
    CLabelComponent* pSecond = pSymbol->CreateLabel("two", 5, dc.DC());
    ASSERT_EQ(2, pSymbol->GetLabelCount());
    EXPECT_EQ(2, diagram.IndexOfChild(pSecond));

    pSymbol->AddRef();
    diagram.RemoveChild(pSymbol);
    EXPECT_EQ(0, diagram.GetChildCount());
    EXPECT_EQ(2, pSymbol->GetLabelCount()) << "still listed while the symbol is out";
    EXPECT_EQ(pSymbol, pFirst->GetOwner());
    diagram.AppendChild(pSymbol);
    EXPECT_EQ(1, diagram.IndexOfChild(pFirst));
    EXPECT_EQ(2, diagram.IndexOfChild(pSecond));
    pSymbol->Release();

    // Deleting the label alone drops it from the list; putting it back (as an
    // undo does) lists it again.
    pSecond->AddRef();
    diagram.RemoveChild(pSecond);
    EXPECT_EQ(1, pSymbol->GetLabelCount());
    diagram.AppendChild(pSecond);
    EXPECT_EQ(2, pSymbol->GetLabelCount());

    // A label that outlives its symbol no longer points at it.
    diagram.RemoveChild(pSymbol);
    EXPECT_EQ(nullptr, pSecond->GetOwner());
    EXPECT_EQ(0, pSecond->UpdatePosition());
    pSecond->Release();
}

// ---- Archive ----

TEST(LabelArchive, OneLabelIsItsSchemaWordThenTheText)
{
    CArialDC dc;
    CLabelComponent* pLabel = NewHeld<CLabelComponent>(3);
    pLabel->SetText("Hi");
    ASSERT_TRUE(pLabel->Create(dc.DC()));
    const std::vector<BYTE> bytes = StoreComponent(pLabel);
    const std::vector<BYTE> head = {
        0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c', '2', 'c', // new class c2c, schema 1
        0x01, 0x00, 0x00, 0x00,                            // label schema word
        0x01, 0x00, 0x00, 0x00,                            // text schema word
        0x02, 'H',  'i',                                   // the text
        0x01, 0x00, 0x00, 0x00,                            // shape schema word
        0x04, 0x00, 0x00, 0x00,                            // four vertices
    };
    ASSERT_GT(bytes.size(), head.size());
    EXPECT_EQ(head, std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(head.size())));
    const std::vector<BYTE> expected = StoreToBytes([&](CArchive& ar) {
        ar.WriteClass(RUNTIME_CLASS(CLabelComponent));
        ar.MapObject(pLabel);
        ar << static_cast<DWORD>(1);
        pLabel->CTextComponent::Serialize(ar);
    });
    EXPECT_EQ(expected, bytes);

    CComponent* pLoaded = LoadComponent(bytes);
    CLabelComponent* pLoadedLabel = dynamic_cast<CLabelComponent*>(pLoaded);
    ASSERT_NE(nullptr, pLoadedLabel);
    EXPECT_EQ(nullptr, pLoadedLabel->GetOwner()) << "no owner until its owner's record sets it";
    EXPECT_EQ(1, pLoadedLabel->IsTextOrientationEnabled());
    EXPECT_EQ(3, ControlPointOf(pLoadedLabel));
    EXPECT_EQ(bytes, StoreComponent(pLoaded));
    EXPECT_EQ(bytes.size(), FirstCutThatLoads(bytes));
    pLoaded->Release();
    pLabel->Release();
}

namespace {

// A diagram-like root holding a symbol that carries two labels.
CComponent* NewTreeWithLabels(CArialDC& dc)
{
    CComponent* pRoot = NewHeld<CComponent>();
    CSymbolComponent* pSymbol = AddSymbol(*pRoot, RECT{0, 0, 40, 40});
    pSymbol->AddLabel("one", dc.DC());
    pSymbol->CreateLabel("two", 5, dc.DC());
    return pRoot;
}

} // namespace

TEST(LabelArchive, LabelsStoredAheadOfTheParentsListComeBackOnceEach)
{
    CArialDC dc;
    CComponent* pRoot = NewTreeWithLabels(dc);
    const std::vector<BYTE> bytes = StoreComponent(pRoot);
    CComponent* pLoaded = LoadComponent(bytes);
    ASSERT_NE(nullptr, pLoaded);
    ASSERT_EQ(3, pLoaded->GetChildCount());
    CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pLoaded->GetChild(0));
    ASSERT_NE(nullptr, pSymbol);
    ASSERT_EQ(2, pSymbol->GetLabelCount());
    for (int i = 0; i < 2; ++i) {
        CLabelComponent* pLabel = dynamic_cast<CLabelComponent*>(pSymbol->GetLabel(i));
        ASSERT_NE(nullptr, pLabel);
        EXPECT_EQ(pLabel, pLoaded->GetChild(1 + i)) << "the parent's child is the listed label";
        EXPECT_EQ(pSymbol, pLabel->GetOwner());
        EXPECT_EQ(pLoaded, pLabel->GetParent());
        EXPECT_EQ(2, pLabel->GetRefCount()) << "the symbol's list and the parent";
    }
    EXPECT_STREQ("two", static_cast<CLabelComponent*>(pSymbol->GetLabel(1))->GetText());
    EXPECT_EQ(bytes, StoreComponent(pLoaded));
    pLoaded->Release();

    EXPECT_EQ(bytes.size(), FirstCutThatLoads(bytes));
    pRoot->Release();
}

TEST(LabelArchive, ALabelNamedWhereItCannotBeIsRefused)
{
    CArialDC dc;
    CComponent* pRoot = NewTreeWithLabels(dc);
    const std::vector<BYTE> bytes = StoreComponent(pRoot);
    // The root's list ends with the back references to the two labels, then
    // the root's null owned object. Index 2 is the root itself.
    const size_t nFirstAt = bytes.size() - 6, nSecondAt = bytes.size() - 4;
    // Back references to objects are their plain indices.
    auto tagAt = [&](size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
    ASSERT_TRUE(tagAt(nFirstAt) > 2 && tagAt(nFirstAt) < 0x7FFF);
    ASSERT_TRUE(tagAt(nSecondAt) > tagAt(nFirstAt) && tagAt(nSecondAt) < 0x7FFF);
    struct Case {
        const char* pszWhat;
        std::vector<BYTE> tag; // in place of the second label's reference
    } cases[] = {
        {"the first label twice", {bytes[nFirstAt], bytes[nFirstAt + 1]}},
        {"the root as its own child", {0x02, 0x00}},
        {"a null child", {0x00, 0x00}},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> hostile = bytes;
        hostile[nSecondAt] = c.tag[0];
        hostile[nSecondAt + 1] = c.tag[1];
        EXPECT_TRUE(LoadComponentFails(hostile)) << c.pszWhat;
    }

    // A label that a second symbol lists as well.
    CSymbolComponent* pFirst = static_cast<CSymbolComponent*>(pRoot->GetChild(0));
    CSymbolComponent* pSecond = AddSymbol(*pRoot, RECT{50, 0, 90, 40});
    CComponent* pShared = pFirst->GetLabel(0);
    ASSERT_TRUE(pSecond->AttachLabel(pShared));
    EXPECT_TRUE(LoadComponentFails(StoreComponent(pRoot)));
    pRoot->Release();
}

TEST(LabelComponent, CopyingATreeLeavesTheOriginalAsItWas)
{
    CArialDC dc;
    CComponent* pRoot = NewTreeWithLabels(dc);
    CSymbolComponent* pSymbol = static_cast<CSymbolComponent*>(pRoot->GetChild(0));
    CComponent* pCopy = pRoot->Clone();
    pCopy->AddRef();
    EXPECT_EQ(3, pRoot->GetChildCount());
    EXPECT_EQ(2, pSymbol->GetLabelCount());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(pSymbol->GetLabel(i), pRoot->GetChild(1 + i));

    // The copied symbol has its own labels right behind it.
    CSymbolComponent* pCopied = dynamic_cast<CSymbolComponent*>(pCopy->GetChild(0));
    ASSERT_NE(nullptr, pCopied);
    ASSERT_EQ(2, pCopied->GetLabelCount());
    for (int i = 0; i < 2; ++i) {
        CLabelComponent* pLabel = static_cast<CLabelComponent*>(pCopied->GetLabel(i));
        EXPECT_EQ(pLabel, pCopy->GetChild(1 + i));
        EXPECT_EQ(pCopied, pLabel->GetOwner());
    }
    // No copy belongs to the original symbol.
    for (int i = 0; i < pCopy->GetChildCount(); ++i) {
        if (CLabelComponent* pLabel = dynamic_cast<CLabelComponent*>(pCopy->GetChild(i))) {
            EXPECT_NE(pSymbol, pLabel->GetOwner()) << i;
        }
    }
    pCopy->Release();
    pRoot->Release();
}
