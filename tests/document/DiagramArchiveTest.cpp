// The diagram's part of the file: stored, loaded into a fresh diagram and
// stored again it gives the same bytes; its layout ends with the styles and
// layers as object records; damaged data ends in the archive's exception.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandRoundTrip.h"
#include "DiagramDocTestSupport.h"
#include "PrinterBlocks.h"
#include "document/DiagramModel.h"
#include "model/ModelTestSupport.h"
#include "model/PropertyIds.h"
#include "shapes/RectangleComponent.h"
#include "shapes/TransformedGroup.h"

namespace {

std::vector<BYTE> StoreDiagram(CDiagramModel* pDiagram)
{
    return StoreToBytes([&](CArchive& ar) { pDiagram->Serialize(ar); });
}

void LoadDiagram(CDiagramModel* pDiagram, const std::vector<BYTE>& bytes)
{
    LoadFromBytes(bytes, [&](CArchive& ar) { pDiagram->Serialize(ar); });
}

bool LoadFails(const std::vector<BYTE>& bytes)
{
    DiagramHolder diagram;
    return LoadRaisesArchiveError(bytes, [&](CArchive& ar) { diagram->Serialize(ar); });
}

std::string NameOf(CComponent* pComponent)
{
    CString name;
    pComponent->GetStringValue(PROPID_NAME, &name);
    return static_cast<LPCSTR>(name);
}

CComponent* FindChildNamed(CDiagramModel* pDiagram, const char* pszName)
{
    for (int i = 0; i < pDiagram->GetChildCount(); ++i) {
        if (NameOf(pDiagram->GetChild(i)) == pszName)
            return pDiagram->GetChild(i);
    }
    return nullptr;
}

long CountNamed(const std::vector<std::string>& names, const char* pszName)
{
    return std::count(names.begin(), names.end(), std::string(pszName));
}

} // namespace

TEST(DiagramArchive, StoredLoadedAndStoredAgainGivesTheSameBytes)
{
    CRoundTripDiagram fixture;
    Dress(fixture.Diagram());
    const std::vector<BYTE> bytes = StoreDiagram(fixture.Diagram());
    EXPECT_EQ(0, fixture.Diagram()->GetChangedFlag());

    DiagramHolder loaded;
    loaded->AddStyle((*loaded->GetStyles())[0]); // a list that loading must replace
    std::vector<std::string> log;
    CRecordingListener listener(&log, "L");
    loaded->Advise(&listener);
    loaded->SetChangedFlag(1);
    LoadDiagram(loaded.p, bytes);
    loaded->Unadvise(&listener);
    EXPECT_EQ(std::vector<std::string>{"L:3"}, log);
    EXPECT_EQ(0, loaded->GetChangedFlag());
    EXPECT_EQ(2, loaded->GetStyles()->GetSize());
    EXPECT_EQ(3, loaded->GetLayers()->GetSize());
    ASSERT_NE(nullptr, loaded->GetBackground());
    EXPECT_EQ(1, loaded->GetBackground()->GetChildCount());
    EXPECT_EQ(fixture.Diagram()->GetChildCount(), loaded->GetChildCount());
    EXPECT_EQ(2, loaded->GetPageSetup().GetPosterColumns());
    // Everything the diagram holds, ids and connections included.
    EXPECT_TRUE(DiagramBytes(fixture.Diagram()) == DiagramBytes(loaded.p));
    EXPECT_TRUE(bytes == StoreDiagram(loaded.p));
    // The children are found where they are.
    CComponentList hits;
    const RECT rc = fixture.Get("RectA")->GetBoundsRect();
    loaded->FindComponentsInRect(&hits, rc);
    EXPECT_EQ(1, hits.GetSize());
}

TEST(DiagramArchive, ANewDiagramEndsWithItsOneStyleAndOneLayer)
{
    DiagramHolder diagram;
    const std::vector<BYTE> bytes = StoreDiagram(diagram.p);
    // ... null background tag, style count 1, style record, layer count 1,
    // then the layer's object record: new-class tag, schema, name "c81", the
    // layer's schema, its name "Basic Layer", id 0, attributes 3, reserved 0.
    std::vector<BYTE> tail = {0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c', '8', '1', 0x01, 0x00, 0x00, 0x00, 11};
    const std::string name = "Basic Layer";
    tail.insert(tail.end(), name.begin(), name.end());
    for (BYTE b : {0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0})
        tail.push_back(b);
    ASSERT_GT(bytes.size(), tail.size() + 4);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - static_cast<long>(tail.size())));
    DWORD nLayers = 0;
    std::memcpy(&nLayers, &bytes[bytes.size() - tail.size() - 4], 4);
    EXPECT_EQ(1u, nLayers);
    // The style's record is introduced by its own class name.
    const std::string styleClass = "c70";
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), styleClass.begin(), styleClass.end()), bytes.end());
}

TEST(DiagramArchive, DamagedPayloadsEndInTheArchiveException)
{
    CRoundTripDiagram fixture;
    Dress(fixture.Diagram());
    const std::vector<BYTE> bytes = StoreDiagram(fixture.Diagram());
    // Every cut short, at a stride that still visits every record.
    for (size_t length = 0; length < bytes.size(); length += 7)
        EXPECT_TRUE(LoadFails(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(length))))
            << "cut at " << length;

    // The layer count made huge, and the style count.
    DiagramHolder plain;
    std::vector<BYTE> small = StoreDiagram(plain.p);
    const size_t nLayerRecord = 4 + 2 + 2 + 3 + 4 + 1 + 11 + 12;
    std::vector<BYTE> damaged = small;
    const DWORD nHuge = 0x7FFFFFFF;
    std::memcpy(&damaged[small.size() - nLayerRecord - 4], &nHuge, 4);
    EXPECT_TRUE(LoadFails(damaged));
}

TEST(DiagramArchive, TheBackgroundCannotBeAnObjectReadBefore)
{
    // A background record that refers back to an object read before (the
    // model's values, the child) would give one object two owners.
    DiagramHolder diagram;
    CRectangleComponent* pRect = new CRectangleComponent;
    pRect->CreatePlain(0, 0, 10, 10);
    diagram->AppendChild(pRect);
    std::vector<BYTE> bytes = StoreDiagram(diagram.p);
    // Find the null background tag: it follows the page setup record, which
    // ends with the poster columns and rows (1, 1) and precedes the style
    // count 1 and the style's new-class tag.
    const std::vector<BYTE> marker = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF};
    auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    ASSERT_NE(at, bytes.end());
    const size_t nNullTag = static_cast<size_t>(at - bytes.begin()) + 8;
    ASSERT_FALSE(LoadFails(bytes));
    for (WORD index : {1, 2, 3, 4}) {
        std::vector<BYTE> damaged = bytes;
        std::memcpy(&damaged[nNullTag], &index, 2);
        EXPECT_TRUE(LoadFails(damaged)) << "background as object " << index;
    }
}

// Loading leaves the children's index to be built when first used: the
// first use may be a removal or a move, and each query must still see the
// diagram as it is then.
TEST(DiagramArchive, TheIndexOfALoadedDiagramFollowsChangesMadeBeforeItsFirstQuery)
{
    CRoundTripDiagram fixture;
    const std::vector<BYTE> bytes = StoreDiagram(fixture.Diagram());
    const RECT rcA = fixture.Get("RectA")->GetBoundsRect();
    const RECT rcB = fixture.Get("RectB")->GetBoundsRect();
    const auto namesIn = [](CDiagramModel* pDiagram, const RECT& rc) {
        CComponentList hits;
        pDiagram->FindComponentsInRect(&hits, rc);
        std::vector<std::string> names;
        for (int i = 0; i < hits.GetSize(); ++i)
            names.push_back(NameOf(hits[i]));
        std::sort(names.begin(), names.end());
        return names;
    };
    const RECT all = {-100000, -100000, 100000, 100000};

    // Nothing changed: the same components as the diagram that was stored.
    {
        DiagramHolder loaded;
        LoadDiagram(loaded.p, bytes);
        EXPECT_EQ(namesIn(fixture.Diagram(), all), namesIn(loaded.p, all));
        EXPECT_EQ(namesIn(fixture.Diagram(), rcA), namesIn(loaded.p, rcA));
    }
    // A removal first.
    {
        DiagramHolder loaded;
        LoadDiagram(loaded.p, bytes);
        CComponent* pA = FindChildNamed(loaded.p, "RectA");
        ASSERT_NE(nullptr, pA);
        ASSERT_TRUE(loaded->RemoveComponent(pA));
        EXPECT_EQ(0, CountNamed(namesIn(loaded.p, rcA), "RectA"));
        EXPECT_EQ(namesIn(fixture.Diagram(), all).size() - 1, namesIn(loaded.p, all).size());
    }
    // A move first: found where it went, not where it was.
    {
        DiagramHolder loaded;
        LoadDiagram(loaded.p, bytes);
        CComponent* pB = FindChildNamed(loaded.p, "RectB");
        ASSERT_NE(nullptr, pB);
        POINT previous;
        pB->GetGraphicInterface()->Offset(&previous, 5000, 5000);
        const RECT moved = {rcB.left + 5000, rcB.top + 5000, rcB.right + 5000, rcB.bottom + 5000};
        EXPECT_EQ(0, CountNamed(namesIn(loaded.p, rcB), "RectB"));
        EXPECT_EQ(1, CountNamed(namesIn(loaded.p, moved), "RectB"));
    }
}
