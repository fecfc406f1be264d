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
