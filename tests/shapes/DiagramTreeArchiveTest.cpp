// One diagram-like tree that holds every shape class: symbols with ports and
// labels, connectors of each path kind joined at both ends, groups, block
// arrows, links and the plain shapes. Stored and read back, it must store the
// same bytes again, join the same ports by the same records, and go away
// whole when its root is released. The bytes are also left in the working
// folder for the Linux-side archive reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ComponentArchiveSupport.h"
#include "SymbolTestSupport.h"
#include "TextTestSupport.h"
#include "WindowComponentTestSupport.h"
#include "model/ComponentTestSupport.h"
#include "model/Connection.h"
#include "model/ISnapPoint.h"
#include "model/Transform.h"
#include "shapes/BlockArrowComponent.h"
#include "shapes/BlockArrowConnectorLines.h"
#include "shapes/ClosedCurveComponent.h"
#include "shapes/Connector.h"
#include "shapes/CurveComponent.h"
#include "shapes/CurveConnectorLine.h"
#include "shapes/EllipseComponent.h"
#include "shapes/GroupComponent.h"
#include "shapes/HyperlinkSymbol.h"
#include "shapes/ImageComponent.h"
#include "shapes/LabelComponent.h"
#include "shapes/LineComponent.h"
#include "shapes/LinkSymbol.h"
#include "shapes/MetafileComponent.h"
#include "shapes/PolygonComponent.h"
#include "shapes/PolylineComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/RoundRectComponent.h"
#include "shapes/RulerComponent.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"
#include "shapes/TransformedGroup.h"
#include "shapes/WindowComponent.h"

namespace {

void SetPoints(CPointArray& array, std::initializer_list<POINT> points)
{
    for (const POINT& p : points)
        array.Add(p);
}

CRectangleComponent* NewRectangle(const RECT& rc)
{
    CRectangleComponent* pRect = new CRectangleComponent;
    pRect->CreatePlain(rc.left, rc.top, rc.right, rc.bottom);
    return pRect;
}

// A symbol framed by a rectangle, appended to the parent (which holds it),
// with one extra port at (x, y).
template <class T>
T* AppendSymbol(CComponent* pParent, const RECT& frame, POINT port)
{
    T* pSymbol = new T;
    pSymbol->Create();
    pSymbol->AppendChild(NewRectangle(frame));
    pParent->AppendChild(pSymbol);
    AddPortAt(pSymbol, port.x, port.y);
    pSymbol->UpdateBounds(nullptr, FALSE);
    return pSymbol;
}

template <class T>
T* AppendArrow(CComponent* pParent, POINT tail, POINT tip)
{
    const POINT pairs[] = {{20, 10}, {20, 25}, {0, 10}, {10, 5}, {5, 5}, {5, 5}};
    T* pArrow = new T;
    const POINT axis[] = {tail, tip};
    pArrow->SetVertexPoints(axis, 2);
    pArrow->SetSizeTemplate(pairs, pArrow->GetArrowLayout().nHandleCount);
    pArrow->SetOutlinePointCount(pArrow->GetArrowLayout().nOutlineCount);
    pArrow->UpdateBounds(nullptr, FALSE);
    pParent->AppendChild(pArrow);
    return pArrow;
}

void Append(CComponent* pParent, CComponent* pChild)
{
    pChild->UpdateBounds(nullptr, FALSE);
    pParent->AppendChild(pChild);
}

// The diagram: a group as the root, held once by the caller.
CGroupComponent* NewDiagram()
{
    CArialDC dc;
    CGroupComponent* pRoot = NewHeld<CGroupComponent>();

    CSymbolComponent* pPump = AppendSymbol<CSymbolComponent>(pRoot, RECT{0, 0, 100, 100}, POINT{100, 50});
    pPump->AddLabel("Pump", dc.DC());
    CLinkSymbol* pLink = AppendSymbol<CLinkSymbol>(pRoot, RECT{300, 0, 400, 100}, POINT{300, 50});
    CHyperlinkSymbol* pHyper = AppendSymbol<CHyperlinkSymbol>(pRoot, RECT{0, 300, 100, 400}, POINT{50, 300});
    pHyper->SetPath("next.lv");
    pHyper->SetTitle("Next");
    pHyper->AddLabel("Next page", dc.DC());

    // A connector of each path kind, each joined at both ends; the pump's
    // default port takes two of them.
    CConnector* pStraight = new CConnector;
    pRoot->AppendChild(pStraight);
    EXPECT_TRUE(pStraight->CreateBetween(pPump->GetPort(0), pLink->GetPort(0)));
    pStraight->AddLabel("Flow", dc.DC());
    CConnector* pDynamic = new CConnector;
    pRoot->AppendChild(pDynamic);
    EXPECT_TRUE(pDynamic->CreateDynamic(pPump->GetDefaultPort(), pHyper->GetDefaultPort()));
    CConnector* pCurved = new CConnector;
    pRoot->AppendChild(pCurved);
    EXPECT_TRUE(pCurved->CreateBetween(pLink->GetDefaultPort(), pHyper->GetPort(0)));
    CCurveConnectorLine* pCurve = new CCurveConnectorLine;
    const POINT through[3] = {{350, 100}, {250, 250}, {50, 300}};
    pCurve->Create(through, 3);
    EXPECT_TRUE(pCurved->SetPath(pCurve->GetConnectorPath()));
    pCurved->RoutePath();
    pCurved->UpdateEndPorts();
    CConnector* pBack = new CConnector;
    pRoot->AppendChild(pBack);
    EXPECT_TRUE(pBack->CreateBetween(pHyper->GetDefaultPort(), pPump->GetDefaultPort()));

    CGroupComponent* pGroup = new CGroupComponent;
    pGroup->AppendChild(NewRectangle(RECT{500, 0, 550, 40}));
    CRoundRectComponent* pRound = new CRoundRectComponent;
    pRound->SetRect(RECT{560, 0, 620, 40});
    pGroup->AppendChild(pRound);
    Append(pRoot, pGroup);

    CTransformedGroup* pTurned = new CTransformedGroup;
    CPolygonComponent* pPolygon = new CPolygonComponent;
    CPointArray triangle;
    SetPoints(triangle, {{500, 100}, {560, 100}, {530, 150}});
    pPolygon->Create(&triangle);
    pTurned->AppendChild(pPolygon);
    CPolylineComponent* pPolyline = new CPolylineComponent;
    CPointArray zigzag;
    SetPoints(zigzag, {{500, 200}, {520, 160}, {540, 200}, {560, 160}});
    pPolyline->Create(&zigzag);
    pTurned->AppendChild(pPolyline);
    CTransform* pExtra = new CTransform;
    pExtra->Translate(5, -7);
    pTurned->SetExtraTransform(pExtra);
    pTurned->SetReferencePoint(POINT{530, 150});
    Append(pRoot, pTurned);

    AppendArrow<CBlockArrowComponent>(pRoot, POINT{0, 500}, POINT{100, 500});
    AppendArrow<CBlockArrowConnectorLine>(pRoot, POINT{0, 560}, POINT{100, 560});
    AppendArrow<CDoubleArrowConnectorLine>(pRoot, POINT{0, 620}, POINT{100, 620});
    AppendArrow<CSteppedArrowConnectorLine>(pRoot, POINT{0, 680}, POINT{100, 680});
    AppendArrow<CTailedArrowConnectorLine>(pRoot, POINT{0, 740}, POINT{100, 740});
    AppendArrow<CTailedSteppedArrowConnectorLine>(pRoot, POINT{0, 800}, POINT{100, 800});

    Append(pRoot, NewRectangle(RECT{200, 500, 260, 540}));
    CRoundRectComponent* pRoundRect = new CRoundRectComponent;
    pRoundRect->SetRect(RECT{200, 560, 260, 600});
    Append(pRoot, pRoundRect);
    CEllipseComponent* pEllipse = new CEllipseComponent;
    pEllipse->Create(RECT{200, 620, 260, 660});
    Append(pRoot, pEllipse);
    CCurveComponent* pOpen = new CCurveComponent;
    CPointArray wave;
    SetPoints(wave, {{300, 500}, {330, 470}, {360, 530}, {390, 500}});
    pOpen->Create(&wave);
    Append(pRoot, pOpen);
    CClosedCurveComponent* pClosed = new CClosedCurveComponent;
    CPointArray blob;
    SetPoints(blob, {{300, 560}, {360, 560}, {330, 620}});
    pClosed->Create(&blob);
    Append(pRoot, pClosed);
    CLineComponent* pLine = new CLineComponent;
    const POINT ends[] = {{300, 660}, {390, 700}};
    pLine->Create(ends, 2);
    Append(pRoot, pLine);
    CTextComponent* pText = new CTextComponent;
    pText->Create(420, 500, dc.DC());
    pText->SetText("A note");
    Append(pRoot, pText);
    Append(pRoot, new CImageComponent);
    // A new ruler's line is 0 points wide, which reads back as 1 point on
    // NT: the diagram takes the ruler as it reads back, so that the whole
    // tree stores the same bytes again.
    CRulerComponent* pNewRuler = NewHeld<CRulerComponent>();
    pNewRuler->Create(0, RECT{420, 560, 620, 580});
    CComponent* pRuler = LoadComponent(StoreComponent(pNewRuler));
    pNewRuler->Release();
    Append(pRoot, pRuler);
    pRuler->Release();
    CMetafileComponent* pMetafile = new CMetafileComponent;
    pMetafile->Create(RECT{420, 600, 480, 640});
    Append(pRoot, pMetafile);
    CSnapPoint* pLoose = new CSnapPoint;
    pLoose->Create(POINT{640, 640});
    Append(pRoot, pLoose);
    CWindowComponent* pWindow = new CWindowComponent;
    pWindow->Create(RECT{700, 0, 800, 30});
    Append(pRoot, pWindow);
    for (int i = 0; i < kControlClassCount; ++i) {
        CChildControlComponent* pControl = ControlClasses()[i].make();
        pControl->Create(RECT{700, 40 + 40 * i, 800, 70 + 40 * i});
        Append(pRoot, pControl);
    }
    CChildControlComponent* pControl = new CChildControlComponent;
    pControl->Create(RECT{700, 200, 800, 230});
    Append(pRoot, pControl);
    pRoot->UpdateBounds(nullptr, FALSE);
    return pRoot;
}

// Where an object sits in the tree: child indexes from the root, then the
// symbol's port ("p1") or default port ("pd") for ports.
struct TreeWalk {
    std::vector<std::string> lines;      // class, count and what it holds
    std::vector<CComponent*> components; // holders before what they hold
    std::vector<CComponent*> ports;
    std::vector<CConnection*> connections;

    std::string PathOf(CComponent* pTarget, CComponent* pFrom, const std::string& path)
    {
        if (pFrom == pTarget)
            return path;
        if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pFrom)) {
            if (pSymbol->GetDefaultPort() == pTarget)
                return path + "/pd";
            for (int i = 0; i < pSymbol->GetPortCount(); ++i) {
                if (pSymbol->GetPort(i) == pTarget)
                    return path + "/p" + std::to_string(i);
            }
        }
        for (int i = 0; i < pFrom->GetChildCount(); ++i) {
            std::string found = PathOf(pTarget, pFrom->GetChild(i), path + "/" + std::to_string(i));
            if (!found.empty())
                return found;
        }
        return "";
    }

    void Visit(CComponent* pRoot, CComponent* p, const std::string& path)
    {
        components.push_back(p);
        lines.push_back(path + " " + p->GetRuntimeClass()->m_lpszClassName + " x" + std::to_string(p->GetRefCount()));
        if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(p)) {
            for (int i = 0; i <= pSymbol->GetPortCount(); ++i) {
                CComponent* pPort = i < pSymbol->GetPortCount() ? pSymbol->GetPort(i) : pSymbol->GetDefaultPort();
                ports.push_back(pPort);
                lines.push_back(PathOf(pPort, pRoot, "") + " port x" + std::to_string(pPort->GetRefCount()));
            }
            for (int i = 0; i < pSymbol->GetLabelCount(); ++i)
                lines.push_back(path + " label " + PathOf(pSymbol->GetLabel(i), pRoot, ""));
            for (int i = 0; i < pSymbol->GetConnectionCount(); ++i) {
                CConnection* pConnection = pSymbol->GetConnection(i);
                if (std::find(connections.begin(), connections.end(), pConnection) == connections.end())
                    connections.push_back(pConnection);
                lines.push_back(path + " joins " + PathOf(pConnection->GetEndA()->GetPortComponent(), pRoot, "") +
                                " to " + PathOf(pConnection->GetEndB()->GetPortComponent(), pRoot, "") + " x" +
                                std::to_string(pConnection->GetRefCount()));
            }
        }
        for (int i = 0; i < p->GetChildCount(); ++i)
            Visit(pRoot, p->GetChild(i), path + "/" + std::to_string(i));
    }

    explicit TreeWalk(CComponent* pRoot) { Visit(pRoot, pRoot, ""); }
};

} // namespace

TEST(DiagramTreeArchive, EveryShapeClassStoresTheSameBytesAndTheSameJoinsAgain)
{
    CGroupComponent* pDiagram = NewDiagram();
    const TreeWalk before(pDiagram);
    // Each record is held by the owners at its two ends; each of the four
    // connectors takes two of them.
    ASSERT_EQ(8u, before.connections.size());
    for (CConnection* pConnection : before.connections)
        EXPECT_EQ(2, pConnection->GetRefCount());
    const std::vector<BYTE> bytes = StoreComponent(pDiagram);
    pDiagram->Release();

    FILE* pFile = std::fopen("diagram_tree.bin", "wb");
    ASSERT_NE(nullptr, pFile);
    EXPECT_EQ(bytes.size(), std::fwrite(bytes.data(), 1, bytes.size(), pFile));
    std::fclose(pFile);

    CComponent* pLoaded = LoadComponent(bytes);
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(bytes, StoreComponent(pLoaded));
    TreeWalk after(pLoaded);
    // The same classes at the same places, the same ports joined by records
    // held as often as before.
    EXPECT_EQ(before.lines, after.lines);
    for (CComponent* pComponent : after.components) {
        if (CConnector* pConnector = dynamic_cast<CConnector*>(pComponent)) {
            EXPECT_NE(nullptr, pConnector->GetAttachedSourcePort());
            EXPECT_NE(nullptr, pConnector->GetAttachedTargetPort());
            EXPECT_NE(nullptr, pConnector->GetPath());
        }
    }

    // Releasing the root lets go of everything. With one more count held
    // here on each object, each component goes with that count when it is
    // released after what holds it; then each record is held here alone, and
    // the ports it held go with it.
    for (CConnection* pConnection : after.connections)
        pConnection->AddRef();
    for (CComponent* pComponent : after.components)
        pComponent->AddRef();
    for (CComponent* pPort : after.ports)
        pPort->AddRef();
    EXPECT_EQ(1, pLoaded->Release());
    for (CComponent* pComponent : after.components)
        EXPECT_EQ(0, pComponent->Release()) << pComponent->GetRuntimeClass()->m_lpszClassName;
    for (CConnection* pConnection : after.connections)
        EXPECT_EQ(0, pConnection->Release());
    for (CComponent* pPort : after.ports)
        EXPECT_EQ(0, pPort->Release());
}
