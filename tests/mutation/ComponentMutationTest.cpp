// Mutated component archives and metafile files: whatever the archive reader
// or the metafile component accepts is drawn at 100 %, stored and cloned
// without a crash, a hang or a runaway allocation. One test per seed class,
// and one for a tree holding one of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "MutationRun.h"
#include "MutationSeeds.h"
#include "images/Dib.h"
#include "images/FillImage.h"
#include "model/DibCanvas.h"
#include "model/FakeEngineOptions.h"
#include "model/FillProperties.h"
#include "model/LineProperties.h"
#include "model/ModelTestSupport.h"
#include "model/PropertyIds.h"
#include "model/Transform.h"
#include "shapes/BlockArrowConnectorLines.h"
#include "shapes/ButtonControlComponent.h"
#include "shapes/ClosedCurveComponent.h"
#include "shapes/Connector.h"
#include "shapes/CurveConnectorLine.h"
#include "shapes/CurveComponent.h"
#include "shapes/EditControlComponent.h"
#include "shapes/EllipseComponent.h"
#include "shapes/HyperlinkSymbol.h"
#include "shapes/ImageComponent.h"
#include "shapes/LineComponent.h"
#include "shapes/ListBoxControlComponent.h"
#include "shapes/MetafileComponent.h"
#include "shapes/PointArray.h"
#include "shapes/PolygonComponent.h"
#include "shapes/PolylineComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/RoundRectComponent.h"
#include "shapes/RulerComponent.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"
#include "shapes/TextComponent.h"
#include "shapes/TransformedGroup.h"
#include "shapes/WindowComponent.h"

namespace {

// Creates the curve-like shape from the points.
template <class TShape>
void CreateThrough(TShape* pShape, std::initializer_list<POINT> points)
{
    // This array is gone when the function returns, so the shape must have taken what it needs by
    // the end of Create.
    CPointArray array;
    for (const POINT& p : points)
        array.Add(p);
    pShape->Create(&array);
}

// Changes the component's own group of that class, made first when it has none.
template <class TGroup>
void ChangeGroup(CComponent* pComponent, int nId, const std::function<void(TGroup&)>& change)
{
    // A group stored under the id but of another class counts as none, because the cast gives
    // null; a new group is then put under that id.
    if (TGroup* pHeld = dynamic_cast<TGroup*>(pComponent->FindProperty(nId, FALSE))) {
        change(*pHeld);
        return;
    }
    // The group is a local, so the component cannot rely on its address after PutProperty returns.
    TGroup group(nId);
    change(group);
    pComponent->PutProperty(&group);
}

void SetFill(CComponent* pComponent, const std::function<void(CFillProperties&)>& change)
{
    ChangeGroup<CFillProperties>(pComponent, PROPID_FILL, change);
}

void SetLineWidth(CComponent* pComponent, LONG nWidth)
{
    ChangeGroup<CLineProperties>(pComponent, PROPID_LINE,
                                 [&](CLineProperties& line) { line.SetLogicalWidthOnly(nWidth); });
}

// Finishes a new component: bounds computed, no reference held.
CComponent* Finished(CComponent* pComponent)
{
    pComponent->UpdateBounds(nullptr, FALSE);
    return pComponent;
}

// Each class that archives hold, made as the editor makes it, with the
// groups that bring their own records: a picture fill, a gradient, a wide
// line, a shadow, a turn, ports.
struct ComponentSeed {
    // The name becomes part of the test name, so it must be unique and made of letters, digits or
    // underscores. Tests below also look up Line, Text, ConnectedSymbols and Image by it.
    const char* name;
    // Builds a new component on every call, so no two runs share one.
    std::function<CComponent*()> make;
};

const std::vector<ComponentSeed>& ComponentSeeds()
{
    // Built on the first call, so it is ready whenever test registration asks for its size. The
    // references returned stay valid, as the list is const and lives until the program ends.
    static const std::vector<ComponentSeed> seeds = {
        {"Rectangle",
         [] {
             CRectangleComponent* p = new CRectangleComponent;
             p->Create(10, 10, 90, 60);
             CFillImage* pImage = new CFillImage;
             pImage->CopyFrom(*MakeSeedDib(8));
             SetFill(p, [&](CFillProperties& fill) {
                 fill.SetFillStyle(CFillProperties::StylePicture);
                 fill.SetFillImage(pImage);
             });
             return Finished(p);
         }},
        {"RoundRect",
         [] {
             CRoundRectComponent* p = new CRoundRectComponent;
             const POINT corners[] = {{20, 20}, {120, 20}, {120, 80}, {20, 80}};
             p->SetVertexPoints(corners, 4);
             p->SetRect(RECT{20, 20, 120, 80});
             return Finished(p);
         }},
        {"Ellipse",
         [] {
             CEllipseComponent* p = new CEllipseComponent;
             p->Create(RECT{30, 20, 150, 90});
             SetFill(p, [](CFillProperties& fill) { fill.SetFillHatch(38); });
             p->SetLongValue(PROPID_SHADOW_XOFFSET, 4);
             p->SetLongValue(PROPID_SHADOW_YOFFSET, 3);
             return Finished(p);
         }},
        {"Line",
         [] {
             CLineComponent* p = new CLineComponent;
             // ComponentFoundInputs overwrites the middle point, (90, 30), at fixed byte offsets.
             // Changing these points, or what is stored ahead of them, means adjusting the offsets
             // there.
             const POINT points[] = {{10, 30}, {90, 30}, {60, 80}};
             p->Create(points, 3);
             p->SetSourceEndpoint(3);
             p->SetTargetEndpoint(3);
             SetLineWidth(p, 3);
             return Finished(p);
         }},
        {"Polyline",
         [] {
             CPolylineComponent* p = new CPolylineComponent;
             CreateThrough(p, {{5, 5}, {40, 60}, {80, 10}, {120, 70}});
             return Finished(p);
         }},
        {"Polygon",
         [] {
             CPolygonComponent* p = new CPolygonComponent;
             CreateThrough(p, {{50, 5}, {95, 40}, {75, 95}, {25, 95}, {5, 40}});
             CTransform* pTurn = new CTransform;
             // The angle is 3 degrees. The points span 5 to 95 both ways, hence the centre (50,
             // 50) and the 90 by 90 box.
             pTurn->RotateAt(30, 50, 50, 90, 90);
             p->SetTransform(pTurn);
             return Finished(p);
         }},
        {"Curve",
         [] {
             CCurveComponent* p = new CCurveComponent;
             CreateThrough(p, {{10, 10}, {50, 90}, {90, 10}, {130, 90}});
             return Finished(p);
         }},
        {"ClosedCurve",
         [] {
             CClosedCurveComponent* p = new CClosedCurveComponent;
             CreateThrough(p, {{10, 50}, {60, 10}, {110, 50}, {60, 90}});
             return Finished(p);
         }},
        {"Text",
         [] {
             CTextComponent* p = new CTextComponent;
             // The small canvas only lends a device context for the call; nothing drawn on it is
             // kept.
             CDibCanvas canvas(10, 10);
             p->CreateInRect(RECT{10, 10, 150, 70}, canvas.DC());
             p->SetText("Mutated\r\ntext, two lines");
             return Finished(p);
         }},
        {"Image",
         [] {
             CImageComponent* p = new CImageComponent;
             p->CreateFromDib(*MakeSeedDib(8), TRUE, RGB(255, 0, 255));
             return Finished(p);
         }},
        {"Metafile",
         [] {
             CMetafileComponent* p = new CMetafileComponent;
             p->Create(RECT{10, 10, 110, 85});
             p->SetMetafile(MakeSeedMetafile(0));
             return Finished(p);
         }},
        {"Ruler",
         [] {
             CRulerComponent* p = new CRulerComponent(nullptr);
             p->Create(RULER_HORIZONTAL, RECT{0, 0, 300, 20});
             return Finished(p);
         }},
        {"SnapPoint",
         [] {
             CSnapPoint* p = new CSnapPoint;
             p->Create(POINT{40, 40});
             return Finished(p);
         }},
        {"Symbol",
         [] {
             CSymbolComponent* p = new CSymbolComponent;
             p->Create();
             CRectangleComponent* pFrame = new CRectangleComponent;
             pFrame->Create(20, 20, 80, 60);
             p->AppendChild(Finished(pFrame));
             // The ports sit at the middle of the frame's left and right edges.
             for (POINT at : {POINT{20, 40}, POINT{80, 40}}) {
                 CSymbolSnapPoint* pPort = new CSymbolSnapPoint;
                 pPort->Create(at.x, at.y, 3);
                 p->AddPort(pPort);
             }
             return Finished(p);
         }},
        {"ConnectedSymbols",
         [] {
             // Two symbols joined port to port, the first with a label that
             // the root's list names again after the symbol stored it.
             CComponent* pRoot = new CComponent;
             CSymbolComponent* pSymbols[2];
             for (int i = 0; i < 2; ++i) {
                 CSymbolComponent* p = new CSymbolComponent;
                 p->Create();
                 CRectangleComponent* pFrame = new CRectangleComponent;
                 // The frames run from x = 20 to 80 and from 100 to 160, leaving a gap of 20
                 // between the symbols.
                 pFrame->Create(20 + 80 * i, 20, 80 + 80 * i, 60);
                 p->AppendChild(Finished(pFrame));
                 CSymbolSnapPoint* pPort = new CSymbolSnapPoint;
                 // The first port is at (80, 40), on the right edge of the first frame, and the
                 // second at (100, 40), on the left edge of the second, so the joined ports face
                 // each other.
                 pPort->Create(80 + 20 * i, 40, 3);
                 p->AddPort(pPort);
                 pRoot->AppendChild(p);
                 pSymbols[i] = p;
             }
             CDibCanvas canvas(10, 10);
             pSymbols[0]->AddLabel("Label", canvas.DC());
             pSymbols[0]->Connect(pSymbols[0]->GetPort(0), pSymbols[1]->GetPort(0));
             return Finished(pRoot);
         }},
        {"BlockArrow",
         [] {
             CTailedSteppedArrowConnectorLine* p = new CTailedSteppedArrowConnectorLine;
             const POINT axis[] = {{10, 60}, {150, 40}};
             const POINT pairs[] = {{20, 10}, {20, 25}, {30, 10}, {10, 20}, {0, 20}, {10, 35}};
             p->SetVertexPoints(axis, 2);
             p->SetSizeTemplate(pairs, 6);
             p->SetOutlinePointCount(14);
             return Finished(p);
         }},
        {"Groups",
         [] {
             // Nested on purpose: a scaled group holding two shapes lies inside a group with a
             // shift of its own, so the archive carries transforms at more than one level.
             CTransformedGroup* p = new CTransformedGroup;
             CTransform* pExtra = new CTransform;
             pExtra->Translate(5, 5);
             p->SetExtraTransform(pExtra);
             p->SetReferencePoint(POINT{5, 5});
             CGroupComponent* pGroup = new CGroupComponent;
             CRectangleComponent* pRect = new CRectangleComponent;
             pRect->Create(10, 10, 60, 40);
             pGroup->AppendChild(Finished(pRect));
             CBlockArrowComponent* pArrow = new CBlockArrowComponent;
             const POINT axis[] = {{20, 80}, {120, 80}};
             const POINT pairs[] = {{20, 10}, {20, 25}, {0, 10}};
             pArrow->SetVertexPoints(axis, 2);
             pArrow->SetSizeTemplate(pairs, 3);
             pArrow->SetOutlinePointCount(8);
             pGroup->AppendChild(Finished(pArrow));
             // Scaled only after both children are in, about the origin and in x alone.
             pGroup->Scale(1.5f, 1.0f, 0.0f, 0.0f);
             p->AppendChild(Finished(pGroup));
             return Finished(p);
         }},
        {"Hyperlink",
         [] {
             CHyperlinkSymbol* p = new CHyperlinkSymbol;
             p->Create();
             p->SetPath("C:\\diagrams\\plan.lvd");
             CRectangleComponent* pFrame = new CRectangleComponent;
             pFrame->Create(20, 20, 80, 60);
             p->AppendChild(Finished(pFrame));
             return Finished(p);
         }},
        {"Connectors",
         [] {
             // Two symbols joined by a straight, a dynamic and a curved
             // connector, the last with a label along its path.
             CComponent* pRoot = new CComponent;
             CSymbolComponent* pSymbols[2];
             for (int i = 0; i < 2; ++i) {
                 CSymbolComponent* p = new CSymbolComponent;
                 p->Create();
                 CRectangleComponent* pFrame = new CRectangleComponent;
                 // The second symbol is 200 to the right and 60 lower, so the frames are centred
                 // on (50, 40) and (250, 100).
                 pFrame->Create(20 + 200 * i, 20 + 60 * i, 80 + 200 * i, 60 + 60 * i);
                 p->AppendChild(Finished(pFrame));
                 pRoot->AppendChild(Finished(p));
                 pSymbols[i] = p;
             }
             CSnapPoint* pFrom = pSymbols[0]->GetDefaultPort();
             CSnapPoint* pTo = pSymbols[1]->GetDefaultPort();
             CConnector* pStraight = new CConnector;
             // Each connector joins the root before it is created between its ports; keep that
             // order for new ones.
             pRoot->AppendChild(pStraight);
             pStraight->CreateBetween(pFrom, pTo);
             CConnector* pDynamic = new CConnector;
             pRoot->AppendChild(pDynamic);
             // Runs the other way, from the second symbol to the first.
             pDynamic->CreateDynamic(pTo, pFrom);
             CConnector* pCurved = new CConnector;
             pRoot->AppendChild(pCurved);
             pCurved->CreateBetween(pFrom, pTo);
             CCurveConnectorLine* pCurve = new CCurveConnectorLine;
             // Starts and ends at the centres of the two frames, with a middle point above both so
             // that the path really bends.
             const POINT through[3] = {{50, 40}, {150, 0}, {250, 100}};
             pCurve->Create(through, 3);
             // The curve replaces the path the connector was created with. Routing follows the
             // replacement, and the label comes last because it is to lie along the new path.
             pCurved->SetPath(pCurve->GetConnectorPath());
             pCurved->RoutePath();
             CDibCanvas canvas(10, 10);
             pCurved->AddLabel("Flow", canvas.DC());
             return Finished(pRoot);
         }},
        {"Window",
         [] {
             CWindowComponent* p = new CWindowComponent;
             p->Create(RECT{10, 10, 100, 50});
             return Finished(p);
         }},
        {"Controls",
         [] {
             CComponent* p = new CComponent;
             CWindowComponent* controls[] = {new CButtonControlComponent, new CEditControlComponent,
                                             new CListBoxControlComponent};
             // The controls stack at tops 10, 40 and 70, each 20 high with 10 between them.
             int nTop = 10;
             for (CWindowComponent* pControl : controls) {
                 pControl->Create(RECT{10, nTop, 100, nTop + 20});
                 p->AppendChild(Finished(pControl));
                 nTop += 30;
             }
             return Finished(p);
         }},
    };
    return seeds;
}

// A tree holding one of each.
CComponent* MakeTree()
{
    // The seeds are made afresh, so the tree shares no component with the tests of single classes.
    // A seed added to the list joins the tree by itself.
    CComponent* pRoot = new CComponent;
    for (const ComponentSeed& seed : ComponentSeeds())
        pRoot->AppendChild(seed.make());
    return Finished(pRoot);
}

MutationBytes StoredComponent(CComponent* pComponent)
{
    // A new component arrives with no reference. One is held across the store, so that a paired
    // AddRef and Release on the way cannot end its life early. Dropping it afterwards gives the
    // component up, so callers must not use it again.
    pComponent->AddRef();
    MutationBytes bytes = StoreToBytes([&](CArchive& ar) { ar.WriteObject(pComponent); });
    pComponent->Release();
    return bytes;
}

// The archive reader of components; what it accepts goes on to be drawn,
// stored and cloned.
bool RunComponentArchive(const MutationBytes& input)
{
    // Stays null when the read itself is refused, which tells the branches below whether there is
    // a reference to drop.
    CComponent* pComponent = nullptr;
    // The archive holds what it read only until it closes: the reference is
    // taken while it still reads.
    const bool bRefused = LoadRefused(input, [&](CArchive& ar) {
        // The static_cast relies on ReadObject refusing an object that is not of the class asked
        // for.
        pComponent = static_cast<CComponent*>(ar.ReadObject(RUNTIME_CLASS(CComponent)));
        if (pComponent)
            pComponent->AddRef();
    });
    if (bRefused) {
        // A refusal may still come after the object was read and referenced, so the reference is
        // dropped on this path too.
        if (pComponent)
            pComponent->Release();
        // False reports refused input and true accepted input, the same meaning as in
        // RunMetafileFile.
        return false;
    }
    if (!pComponent)
        return true; // a null object is a sound archive
    DrawStoreAndCopy(pComponent);
    pComponent->Release();
    return true;
}

// The parameter is an index into ComponentSeeds(), which gives each seed class a test of its own.
class ComponentMutation : public testing::TestWithParam<size_t> {};

} // namespace

TEST_P(ComponentMutation, AcceptedArchivesDrawStoreAndCopy)
{
    CFakeEngineOptions options(TRUE);
    const ComponentSeed& seed = ComponentSeeds()[GetParam()];
    // Making the seed and storing it in one expression is enough, since StoredComponent takes over
    // the new component and only its bytes go on to the run.
    RunMutations(std::string("Component") + seed.name, {StoredComponent(seed.make())}, RunComponentArchive);
}

// The end of the range is exclusive, so the indexes run from 0 to the last seed and a new seed
// gets its test without a change here.
INSTANTIATE_TEST_SUITE_P(Classes, ComponentMutation, testing::Range<size_t>(0, ComponentSeeds().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             // Names the test after the seed rather than its index, so the name
                             // stays the same when seeds are added or moved.
                             return std::string(ComponentSeeds()[info.param].name);
                         });

TEST(ComponentTreeMutation, AcceptedTreesDrawStoreAndCopy)
{
    CFakeEngineOptions options(TRUE);
    RunMutations("ComponentTree", {StoredComponent(MakeTree())}, RunComponentArchive);
}

// Inputs that mutation once found, made from their seed by the bytes that
// changed.
TEST(ComponentFoundInputs, DrawStoreAndCopyWithinTheLimits)
{
    CFakeEngineOptions options(TRUE);
    // The line's middle point moved to (-16777126, 16777215): a wide line
    // there and back took GDI more than ten seconds and 600 MB.
    const ComponentSeed* pLine = nullptr;
    // Found by name rather than by position, so reordering the seeds does no harm; renaming this
    // one stops the test at the assertion below.
    for (const ComponentSeed& seed : ComponentSeeds())
        if (std::string(seed.name) == "Line")
            pLine = &seed;
    ASSERT_NE(pLine, nullptr);
    MutationBytes farLine = StoredComponent(pLine->make());
    // The eight bytes written from 0x1D end at 0x24, so the archive must be longer than that.
    ASSERT_GT(farLine.size(), 0x24u);
    // Checks the low byte of each coordinate before overwriting, so a changed storage layout fails
    // here instead of damaging some other field unnoticed.
    ASSERT_EQ(farLine[0x1D], 90); // the middle point, 32 bits each: (90, 30)
    ASSERT_EQ(farLine[0x21], 30);
    // Little-endian: 0xFF00005A is -16777126 and 0x00FFFFFF is 16777215. The low byte of x, 0x5A,
    // is still the 90 of the seed; only its top byte differs.
    const unsigned char farPoint[8] = {0x5A, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(farPoint, farPoint + 8, farLine.begin() + 0x1D);
    RunFoundInputs("ComponentLine", {farLine}, RunComponentArchive);

    // Every font of a text and of a label raised to a height of 32,767 or
    // 32,781 units: the font took 609 MB, the label never finished.
    std::vector<MutationBytes> tallFonts;
    for (const ComponentSeed& seed : ComponentSeeds()) {
        const std::string name = seed.name;
        if (name != "Text" && name != "ConnectedSymbols")
            continue;
        // The two heights lie on either side of the signed 16-bit limit: 32,767 is 0x7FFF and
        // 32,781 is 0x800D.
        for (std::uint32_t height : {32767u, 32781u}) {
            MutationBytes input = StoredComponent(seed.make());
            // The face name as it is stored, a length byte and then the letters. It serves as the
            // landmark for finding each font record.
            static const unsigned char kFace[] = {5, 'A', 'r', 'i', 'a', 'l'};
            unsigned nFonts = 0;
            for (auto it = input.begin();
                 (it = std::search(it, input.end(), kFace, kFace + sizeof kFace)) != input.end(); ++it) {
                // The point size and the colour come first.
                const size_t at = static_cast<size_t>(it - input.begin()) + sizeof kFace + 8;
                // Guards the four writes below in case a match lies too near the end of the
                // archive.
                ASSERT_LE(at + 4, input.size());
                // Lowest byte first, as the archive stores it: 32,781 is written as 0D 80 00 00.
                for (size_t i = 0; i < 4; ++i)
                    input[at + i] = static_cast<unsigned char>(height >> (8 * i));
                ++nFonts;
            }
            // Without a match the input would be the unchanged seed, and the run would pass
            // without trying a tall font at all.
            EXPECT_GT(nFonts, 0u) << name;
            tallFonts.push_back(input);
        }
    }
    RunFoundInputs("ComponentFont", tallFonts, RunComponentArchive);
}

// The metafile component's file reader.
static bool RunMetafileFile(const MutationBytes& input)
{
    CMetafileComponent* pComponent = new CMetafileComponent;
    // The test's own reference keeps the component alive through loading and drawing, and the one
    // Release below ends it whether or not the file was accepted.
    pComponent->AddRef();
    pComponent->Create(RECT{10, 10, 210, 160});
    // The loader takes a path, so the bytes are first written out as a file.
    const BOOL bLoaded = pComponent->LoadFile(WriteInputFile(input, ".emf"));
    if (bLoaded)
        DrawStoreAndCopy(pComponent);
    pComponent->Release();
    // A refused file is a normal result, not a test failure; the value only tells the run which
    // inputs were accepted.
    return bLoaded != FALSE;
}

TEST(MetafileFileMutation, AcceptedFilesDrawStoreAndCopy)
{
    CFakeEngineOptions options(TRUE);
    RunMutations("MetafileFile", MetafileSeeds(), RunMetafileFile);
}

TEST(MetafileFileFoundInputs, DrawStoreAndCopyWithinTheLimits)
{
    CFakeEngineOptions options(TRUE);
    RunFoundInputs("MetafileFile", FoundMetafileInputs(), RunMetafileFile);
}

// Every 32-bit field of the text and picture components set to the
// extremes a file may hold: one stored coordinate of 0xFFFFFFFF once made
// drawing build a clip region millions of rows tall.
TEST(ComponentFieldSweep, ExtremeFieldsDrawStoreAndCopyWithinTheLimits)
{
    CFakeEngineOptions options(TRUE);
    for (const ComponentSeed& seed : ComponentSeeds()) {
        const std::string name = seed.name;
        if (name != "Text" && name != "Image")
            continue;
        const MutationBytes stored = StoredComponent(seed.make());
        // The picture's own bytes (a whole BMP file image) are the picture
        // readers' to try.
        size_t nPictureAt = stored.size(), nPictureEnd = stored.size();
        // The bound leaves room for the two letters and the four-byte size read below.
        for (size_t at = 0; at + 6 <= stored.size(); ++at) {
            if (stored[at] == 'B' && stored[at + 1] == 'M') {
                // The size field of the BMP file header, lowest byte first. The last byte is
                // widened before the shift, because shifting it by 24 as an int could reach the
                // sign bit.
                const size_t nSize = stored[at + 2] | stored[at + 3] << 8 | stored[at + 4] << 16 |
                                     static_cast<size_t>(stored[at + 5]) << 24;
                // The letters BM may also turn up by chance. A real picture has at least the
                // 14-byte file header and a 40-byte info header, and must end within the archive.
                if (nSize >= 54 && at + nSize <= stored.size()) {
                    nPictureAt = at;
                    nPictureEnd = at + nSize;
                    break;
                }
            }
        }
        std::vector<MutationBytes> inputs;
        // Read as signed numbers these are -1, the largest and the smallest 32-bit values, and
        // 134,217,728.
        for (std::uint32_t value : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x08000000u}) {
            // Moves on by one byte, not four, because fields need not be aligned in the archive:
            // the line's middle point above starts at the odd offset 0x1D.
            for (size_t at = 0; at + 4 <= stored.size(); ++at) {
                // Skips a window that touches the picture even by one byte. With a picture at 100,
                // the window at 96 covers 96 to 99 and is kept, while the one at 97 is skipped.
                if (at + 4 > nPictureAt && at < nPictureEnd)
                    continue;
                // Each input starts from the stored bytes again, so it differs from the seed in
                // one window only.
                MutationBytes input = stored;
                for (size_t i = 0; i < 4; ++i)
                    input[at + i] = static_cast<unsigned char>(value >> (8 * i));
                // Holds a full copy of the archive for each value and offset, so memory grows with
                // the square of the seed's size; keep the swept seeds small.
                inputs.push_back(input);
            }
        }
        RunFoundInputs("Sweep" + name, inputs, RunComponentArchive);
    }
}
