/*
 * Builds a small diagram fixture and drives one command at a time through its history, comparing
 * serialized snapshots and reference counts. The fixture's constructor fills the diagram and a map
 * from names to components, through which test cases pick what their commands act on.
 * ExpectCommandRoundTrip lets a case alter the fixture, counts references, and only then has the
 * command made and executed. DiagramBytes supplies the snapshots compared after the first execute,
 * undo, redo and second undo, and AllComponents supplies the components whose counts must match at
 * the end.
 */
#include "CommandRoundTrip.h"

#include <memory>

#include "model/ComponentText.h"
#include "model/ModelTestSupport.h"
#include "model/Property.h"
#include "shapes/Connector.h"
#include "shapes/EllipseComponent.h"
#include "shapes/ImageComponent.h"
#include "shapes/LabelComponent.h"
#include "shapes/PolylineComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"
#include "shapes/SymbolTestSupport.h"
#include "shapes/TextTestSupport.h"

namespace {

CRectangleComponent* NewRectangle(const RECT& rc)
{
    CRectangleComponent* pRect = new CRectangleComponent;
    pRect->CreatePlain(rc.left, rc.top, rc.right, rc.bottom);
    pRect->UpdateBounds(nullptr, FALSE);
    return pRect;
}

CTextComponent* NewPointText(CDC* pDC, int x, int y, const char* pszText)
{
    CTextComponent* pText = new CTextComponent;
    pText->Create(x, y, pDC);
    pText->SetText(pszText);
    pText->UpdateBounds(nullptr, FALSE);
    return pText;
}

// Walks the tree parent first, so a component precedes its children in the list. A null component
// adds nothing.
void CollectTree(CComponent* pComponent, std::vector<CComponent*>* pOut)
{
    if (!pComponent)
        return;
    pOut->push_back(pComponent);
    if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pComponent)) {
        for (int i = 0; i < pSymbol->GetPortCount(); ++i) {
            CSnapPoint* pPort = pSymbol->GetPort(i);
            // A port whose parent is the symbol itself is left to the child walk below; adding it
            // here as well would list it twice.
            if (pPort && pPort->GetParent() != pSymbol)
                pOut->push_back(pPort);
        }
        if (pSymbol->GetDefaultPort() && pSymbol->GetDefaultPort()->GetParent() != pSymbol)
            pOut->push_back(pSymbol->GetDefaultPort());
    }
    for (int i = 0; i < pComponent->GetChildCount(); ++i)
        CollectTree(pComponent->GetChild(i), pOut);
}

} // namespace

CRoundTripDiagram::CRoundTripDiagram() : m_pDiagram(new CDiagramModel(nullptr))
{
    m_pDiagram->AddRef();
    CArialDC dc;
    auto add = [this](CComponent* pComponent, const char* pszName) {
        pComponent->SetName(pszName);
        m_pDiagram->AppendChild(pComponent);
        m_byName[pszName] = pComponent;
    };
    // Registers a component without appending it to the diagram, for ports and group members that
    // reach it through their owner. The map is keyed by name alone, so reusing a name would
    // replace the earlier entry.
    auto name = [this](CComponent* pComponent, const char* pszName) {
        pComponent->SetName(pszName);
        m_byName[pszName] = pComponent;
    };

    add(NewRectangle(RECT{40, 40, 140, 100}), "RectA");
    add(NewRectangle(RECT{200, 60, 260, 160}), "RectB");
    CEllipseComponent* pEllipse = new CEllipseComponent;
    pEllipse->Create(RECT{300, 40, 380, 90});
    pEllipse->UpdateBounds(nullptr, FALSE);
    add(pEllipse, "Ellipse");
    add(NewPointText(dc.DC(), 90, 200, "Hello"), "Text");

    const char* pszNames[] = {"SymbolA", "SymbolB"};
    const char* pszPorts[] = {"PortA", "PortB"};
    const RECT frames[] = {{40, 300, 140, 380}, {300, 300, 400, 380}};
    for (int i = 0; i < 2; ++i) {
        CSymbolComponent* pSymbol = new CSymbolComponent;
        pSymbol->Create();
        pSymbol->AppendChild(NewRectangle(frames[i]));
        // The ports sit on the facing sides at mid height: SymbolA's at x 140, SymbolB's at x 300,
        // both at y (300 + 380) / 2 = 340.
        AddPortAt(pSymbol, i == 0 ? frames[i].right : frames[i].left, (frames[i].top + frames[i].bottom) / 2);
        pSymbol->AddLabel(pszNames[i], dc.DC());
        pSymbol->UpdateBounds(nullptr, FALSE);
        add(pSymbol, pszNames[i]);
        name(pSymbol->GetPort(0), pszPorts[i]);
    }
    CConnector* pConnector = new CConnector;
    add(pConnector, "Connector");
    // Looks both ports up by name, so the symbol loop must have registered them first.
    EXPECT_TRUE(
        pConnector->CreateBetween(static_cast<CSnapPoint*>(Get("PortA")), static_cast<CSnapPoint*>(Get("PortB"))));
    pConnector->UpdateBounds(nullptr, FALSE);

    CGroupComponent* pGroup = new CGroupComponent;
    CRectangleComponent* pInner = NewRectangle(RECT{450, 40, 520, 100});
    name(pInner, "InnerRect");
    pGroup->AppendChild(pInner);
    CTextComponent* pInnerText = NewPointText(dc.DC(), 485, 120, "Inside");
    name(pInnerText, "InnerText");
    pGroup->AppendChild(pInnerText);
    pGroup->SetTypeName("Group");
    pGroup->UpdateBounds(nullptr, FALSE);
    add(pGroup, "Group");

    CPolylineComponent* pPolyline = new CPolylineComponent;
    CPointArray points;
    for (POINT p : {POINT{450, 300}, POINT{480, 260}, POINT{510, 300}, POINT{540, 260}})
        points.Add(p);
    pPolyline->Create(&points);
    pPolyline->UpdateBounds(nullptr, FALSE);
    add(pPolyline, "Polyline");

    CImageComponent* pPicture = new CImageComponent;
    pPicture->UpdateBounds(nullptr, FALSE);
    add(pPicture, "Picture");
    add(NewPointText(dc.DC(), 600, 500, "Note"), "Note");

    CSnapPoint* pLoose = new CSnapPoint;
    pLoose->Create(POINT{600, 600});
    pLoose->UpdateBounds(nullptr, FALSE);
    add(pLoose, "Loose");
    m_pDiagram->SetChangedFlag(0);
}

CRoundTripDiagram::~CRoundTripDiagram()
{
    // The history lets go of its commands while the diagram still exists; the reference taken in
    // the constructor is given up after that.
    m_pDiagram->GetOwnHistory().Clear();
    m_pDiagram->Release();
}

// An unknown name records a test failure but does not stop the test: the caller gets null, and
// ListOf would add that null to its list.
CComponent* CRoundTripDiagram::Get(const char* pszName) const
{
    auto found = m_byName.find(pszName);
    EXPECT_TRUE(found != m_byName.end()) << pszName;
    return found == m_byName.end() ? nullptr : found->second;
}

void CRoundTripDiagram::ListOf(CComponentList* pList, std::initializer_list<const char*> names) const
{
    for (const char* pszName : names)
        pList->Add(Get(pszName));
}

// The result holds plain pointers and takes no references, so gathering it does not disturb the
// counts being compared.
std::vector<CComponent*> CRoundTripDiagram::AllComponents() const
{
    std::vector<CComponent*> all;
    CollectTree(m_pDiagram, &all);
    CollectTree(m_pDiagram->GetBackground(), &all);
    return all;
}

std::vector<BYTE> DiagramBytes(CDiagramModel* pDiagram)
{
    return StoreToBytes([pDiagram](CArchive& ar) {
        // The qualified call runs the base class's Serialize even if the diagram overrides it; the
        // background, styles and layers are therefore written separately below.
        pDiagram->CComponent::Serialize(ar);
        ar.WriteObject(pDiagram->GetBackground());
        CStyleList* pStyles = pDiagram->GetStyles();
        // Each list is preceded by its size, so an added or removed entry alters the bytes. Of a
        // style, only the property values are written.
        ar << static_cast<DWORD>(pStyles->GetSize());
        for (int i = 0; i < pStyles->GetSize(); ++i) {
            CPropertyValueList* pValues = (*pStyles)[i]->GetProperties();
            ar << static_cast<DWORD>(pValues->GetSize());
            for (int j = 0; j < pValues->GetSize(); ++j)
                ar.WriteObject((*pValues)[j]);
        }
        CLayerList* pLayers = pDiagram->GetLayers();
        ar << static_cast<DWORD>(pLayers->GetSize());
        for (int i = 0; i < pLayers->GetSize(); ++i) {
            CLayer* pLayer = (*pLayers)[i];
            ar << pLayer->GetName() << static_cast<LONG>(pLayer->GetId()) << static_cast<LONG>(pLayer->GetAttributes());
        }
    });
}

void ExpectCommandRoundTrip(const RoundTripCase& testCase)
{
    SCOPED_TRACE(testCase.name);
    CRoundTripDiagram fixture;
    CDiagramModel* pDiagram = fixture.Diagram();
    if (testCase.prepare)
        testCase.prepare(fixture);
    const std::vector<CComponent*> components = fixture.AllComponents();
    // Counted before the command is made, so any reference the command takes on these components
    // must be gone again by the final comparison.
    const CReferenceCensus before(components);
    {
        std::unique_ptr<CDiagramCommand> command(testCase.make(fixture));
        ASSERT_TRUE(command != nullptr);
        const std::vector<BYTE> original = DiagramBytes(pDiagram);
        ASSERT_NE(0, pDiagram->ExecuteCommand(command.get()));
        // The history owns the command only once execution has succeeded; until then a failed
        // assertion leaves the unique_ptr to delete it. The plain pointer kept here serves to
        // check that undo and redo return this same command.
        CDiagramCommand* pCommand = command.release();
        const std::vector<BYTE> executed = DiagramBytes(pDiagram);
        if (testCase.changes)
            EXPECT_NE(original, executed) << "the command changed nothing";
        else
            EXPECT_EQ(original, executed);

        ASSERT_EQ(pCommand, pDiagram->Undo());
        EXPECT_EQ(original, DiagramBytes(pDiagram)) << "execute, undo";
        ASSERT_EQ(pCommand, pDiagram->Redo());
        EXPECT_EQ(executed, DiagramBytes(pDiagram)) << "execute, undo, redo";
        ASSERT_EQ(pCommand, pDiagram->Undo());
        EXPECT_EQ(original, DiagramBytes(pDiagram)) << "execute, undo, redo, undo";
        // This last pair checks only which command comes back. It ends on an undo, so the counts
        // are compared with the command undone.
        ASSERT_EQ(pCommand, pDiagram->Redo());
        ASSERT_EQ(pCommand, pDiagram->Undo());
    }
    // Clearing must come before the second count, since a command still in the history could hold
    // references. Components created by the execution are not in the list, which was gathered
    // earlier.
    pDiagram->GetOwnHistory().Clear();
    ExpectSameCensus(before, CReferenceCensus(components));
}
