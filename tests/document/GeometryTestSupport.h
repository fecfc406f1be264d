// Real shapes placed in a real diagram for the tests of the geometry
// operations and commands: rectangles, polylines, symbols framed by a
// rectangle, connectors between symbols and labels of symbols.
#pragma once

#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "document/DiagramModel.h"
#include "model/EditProperties.h"
#include "model/EngineGuids.h"
#include "model/IVertexList.h"
#include "model/PointArray.h"
#include "shapes/Connector.h"
#include "shapes/LabelComponent.h"
#include "shapes/PolylineComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"

inline bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

inline ::testing::AssertionResult RectIs(const RECT& expected, CComponent* pComponent)
{
    RECT rc;
    pComponent->GetBoundsInterface()->GetRect(&rc);
    if (SameRect(expected, rc))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "bounds {" << rc.left << ", " << rc.top << ", " << rc.right << ", "
                                         << rc.bottom << "}, expected {" << expected.left << ", " << expected.top
                                         << ", " << expected.right << ", " << expected.bottom << "}";
}

inline RECT BoundsOf(CComponent* pComponent)
{
    RECT rc;
    pComponent->GetBoundsInterface()->GetRect(&rc);
    return rc;
}

inline std::vector<POINT> VerticesOf(CComponent* pComponent)
{
    void* pAnswer = nullptr;
    std::vector<POINT> points;
    if (!pComponent->QueryInterface(IID_IVertexList, &pAnswer))
        return points;
    IVertexList* pVertices = static_cast<IVertexList*>(pAnswer);
    for (int i = 0; i < pVertices->GetVertexCount(); ++i) {
        POINT point;
        pVertices->GetVertexWorld(&point, i);
        points.push_back(point);
    }
    return points;
}

inline bool operator==(const std::vector<POINT>& a, const std::vector<POINT>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    }
    return true;
}

// The edit permission set on the component, the others at their defaults.
inline void SetEditFlag(CComponent* pComponent, int nSubId, LONG value)
{
    CEditProperties edit;
    if (CEditProperties* pOwn = dynamic_cast<CEditProperties*>(pComponent->FindProperty(50, FALSE)))
        edit.CopyFrom(*pOwn);
    edit.SetFlag(nSubId, value);
    pComponent->PutProperty(&edit);
}

// A diagram of the default page (768 x 1050 at the origin) that the test
// fills; the diagram holds every component it is given.
class CGeometryDiagram {
public:
    CGeometryDiagram() : m_pModel(new CDiagramModel(nullptr)) { m_pModel->AddRef(); }
    ~CGeometryDiagram() { m_pModel->Release(); }
    CGeometryDiagram(const CGeometryDiagram&) = delete;
    CGeometryDiagram& operator=(const CGeometryDiagram&) = delete;

    CDiagramModel* Model() const { return m_pModel; }
    CDiagramModel* operator->() const { return m_pModel; }

    // A plain rectangle: its bounds are its frame.
    CRectangleComponent* AddRect(int left, int top, int right, int bottom)
    {
        CRectangleComponent* pRect = new CRectangleComponent;
        pRect->CreatePlain(left, top, right, bottom);
        m_pModel->AppendChild(pRect);
        pRect->UpdateBounds(nullptr, FALSE);
        return pRect;
    }

    CPolylineComponent* AddPolyline(const std::vector<POINT>& points)
    {
        CPointArray array;
        for (const POINT& point : points)
            array.Add(point);
        CPolylineComponent* pLine = new CPolylineComponent;
        pLine->Create(&array);
        m_pModel->AppendChild(pLine);
        pLine->UpdateBounds(nullptr, FALSE);
        return pLine;
    }

    // A symbol whose only child is a rectangle with the frame.
    CSymbolComponent* AddSymbol(const RECT& frame)
    {
        CSymbolComponent* pSymbol = new CSymbolComponent;
        pSymbol->Create();
        CRectangleComponent* pFrame = new CRectangleComponent;
        pFrame->CreatePlain(frame.left, frame.top, frame.right, frame.bottom);
        pSymbol->AppendChild(pFrame);
        m_pModel->AppendChild(pSymbol);
        pSymbol->UpdateBounds(nullptr, FALSE);
        return pSymbol;
    }

    CConnector* Connect(CSymbolComponent* pA, CSymbolComponent* pB)
    {
        CConnector* pConnector = new CConnector;
        m_pModel->AppendChild(pConnector);
        EXPECT_TRUE(pConnector->CreateBetween(pA->GetDefaultPort(), pB->GetDefaultPort()));
        return pConnector;
    }

private:
    CDiagramModel* m_pModel;
};

// A component list filled in place.
class CListOf : public CComponentList {
public:
    CListOf(std::initializer_list<CComponent*> components)
    {
        for (CComponent* p : components)
            Add(p);
    }
};
