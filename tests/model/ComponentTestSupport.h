// Stand-ins for the classes that build on the component base: a shape with a
// rectangular frame (its outline is the frame mapped through the drawing
// transform, as the shapes build theirs) and a diagram root that offers an id
// registry, a layer table and a spatial index to the components below it.
#pragma once

#include "FakeDiagramServices.h"
#include "framework/DC.h"
#include "model/Component.h"
#include "model/PropertyIds.h"
#include "model/SpatialIndex.h"
#include "model/TransformStack.h"

class CTestShape : public CComponent {
public:
    explicit CTestShape(const RECT& frame = RECT{0, 0, 0, 0}) : m_rcFrame(frame) {}
    CTestShape(const CTestShape& other) = default;
    CComponent* Clone() const override { return new CTestShape(*this); }

    BOOL IsClosedShape() override { return TRUE; }
    void BuildOutline(COutline* pOutline) override
    {
        POINT points[4];
        MapFrame(points);
        // A flat frame is a line: one segment.
        if (m_rcFrame.left == m_rcFrame.right || m_rcFrame.top == m_rcFrame.bottom) {
            const POINT ends[2] = {points[0], points[2]};
            pOutline->SetPolyline(ends, 2);
        } else
            pOutline->SetPolygon(points, 4);
    }
    COutline* GetBounds(COutline* pOut) override
    {
        pOut->Assign(*GetOutline());
        return pOut;
    }
    RECT* GetLogicalBounds(RECT* pOut) override
    {
        *pOut = m_rcFrame;
        return pOut;
    }
    // The frame filled with the current brush and outlined with the pen.
    void DrawShape(CDC* pDC) override
    {
        POINT points[4];
        MapFrame(points);
        ::Polygon(pDC->GetSafeHdc(), points, 4);
        CComponent::DrawShape(pDC);
    }

    RECT m_rcFrame;

private:
    void MapFrame(POINT* points) const
    {
        CTransform top;
        CTransformStack::Current().Top(&top);
        const POINT corners[4] = {{m_rcFrame.left, m_rcFrame.top},
                                  {m_rcFrame.right, m_rcFrame.top},
                                  {m_rcFrame.right, m_rcFrame.bottom},
                                  {m_rcFrame.left, m_rcFrame.bottom}};
        top.TransformPointsTo(corners, points, 4);
    }
};

// The root of a test tree. It is kept on the stack, so it holds one
// reference on itself that nobody releases.
class CTestDiagram : public CComponent {
public:
    CTestDiagram()
    {
        AddRef();
        m_index.Create(RECT{0, 0, 1000, 1000});
    }
    IIdRegistry* GetModel() override { return &m_registry; }
    CSpatialIndex* GetChildSpatialIndex() override { return &m_index; }
    ILayerTable* GetLayerTable() override { return &m_layers; }
    void PushTransform() override {}
    void PopTransform() override {}
    BOOL AppendChild(CComponent* pChild) override
    {
        if (!CComponent::AppendChild(pChild))
            return FALSE;
        m_index.InsertComponent(pChild);
        return TRUE;
    }
    BOOL RemoveChildAt(int nIndex) override
    {
        if (CComponent* pChild = GetChild(nIndex))
            m_index.RemoveComponent(pChild);
        return CComponent::RemoveChildAt(nIndex);
    }
    ~CTestDiagram() override
    {
        for (int i = GetChildCount() - 1; i >= 0; --i)
            RemoveChildAt(i);
    }

    CFakeIdRegistry<CComponent> m_registry;
    CFakeLayerTable m_layers;
    CSpatialIndex m_index;
};

// A new component with one reference held by the test.
template <class T, class... Args>
T* NewHeld(Args&&... args)
{
    T* p = new T(std::forward<Args>(args)...);
    p->AddRef();
    return p;
}

inline LONG LongOf(CComponent& component, int nId)
{
    LONG value = -12345;
    component.GetLongValue(nId, &value);
    return value;
}

inline DWORD ColorOf(CComponent& component, int nId)
{
    DWORD value = 0xDEADBEEF;
    component.GetColorValue(nId, &value);
    return value;
}
