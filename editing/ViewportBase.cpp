/*
 * Sets up a viewport's state from the shared options and answers questions about the diagram's
 * place and size from the attached model. The constructor copies the options, fills the list of
 * canvas defaults and then creates the unit scale, which receives this viewport; the destructor
 * gives all of that back. The model accessors work without a model too: the getters answer zeros
 * and the setters do nothing.
 */
#include "editing/ViewportBase.h"

#include "document/DiagramModel.h"
#include "editing/ViewportOptions.h"
#include "editing/WindowEventFactory.h"
#include "model/BoolProperty.h"
#include "model/EditProperties.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/LineProperties.h"
#include "model/NumberProperty.h"
#include "model/OrientationProperties.h"
#include "model/ShadowProperties.h"
#include "model/UnitScale.h"

CViewportBase::CViewportBase()
{
    const IViewportOptions& options = GetViewportOptions();
    m_bFixedGrid = options.GetFixedGrid();
    m_bAngleSnap = options.GetGridAngleSnap();
    m_bSnapToGrid = options.GetGridSnapToGrid();
    m_bGridVisible = options.GetGridVisible();
    m_gridSpacingX = options.GetGridSpacingX();
    m_gridSpacingY = options.GetGridSpacingY();
    m_crGrid = options.GetGridColor();
    CreateCanvasDefaults();
    // The unit scale reads the ruler unit from the options and keeps 1 : 1.
    m_pUnitScale = new CUnitScale(this);
}

CViewportBase::~CViewportBase()
{
    // The references are given back while the list still has the pointers; emptying it first would
    // lose them and leak the values.
    for (int i = 0; i < m_canvasDefaults.GetSize(); ++i)
        ReleaseHeldProperty(m_canvasDefaults[i]);
    m_canvasDefaults.RemoveAll();
    delete m_pUnitScale;
    m_pUnitScale = nullptr;
}

namespace {

template <class TProperty>
TProperty* MakeValue(int nId, LONG value)
{
    // Returns the new value without adding a reference; hold takes the one that the destructor
    // releases later.
    TProperty* pValue = new TProperty(nId);
    pValue->SetValue(value);
    return pValue;
}

} // namespace

void CViewportBase::CreateCanvasDefaults()
{
    // The list holds one reference on each value, as SetCanvasDefaults does.
    auto hold = [this](CProperty* pValue) {
        pValue->AddRef();
        m_canvasDefaults.Add(pValue);
    };
    hold(new CEditProperties(50));
    hold(new COrientationProperties(70));
    hold(new CLineProperties(20));
    hold(new CFillProperties(30));
    hold(new CFontProperties(40));
    hold(MakeValue<CBoolProperty>(270, 1));
    hold(MakeValue<CNumberProperty>(220, 4));
    hold(MakeValue<CNumberProperty>(210, 0));
    hold(MakeValue<CBoolProperty>(240, 0));
    hold(MakeValue<CBoolProperty>(230, 0));
    hold(new CShadowProperties(10));
}

POINT CViewportBase::GetModelOrigin()
{
    POINT origin = {0, 0};
    if (m_pModel)
        m_pModel->GetPosition(&origin);
    return origin;
}

SIZE CViewportBase::GetModelSize()
{
    SIZE size = {0, 0};
    if (m_pModel)
        m_pModel->GetSize(&size);
    return size;
}

void CViewportBase::SetModelOrigin(int x, int y)
{
    // SetPosition needs somewhere to write its output point; the result is not used here.
    POINT old;
    if (m_pModel)
        m_pModel->SetPosition(&old, x, y);
}

void CViewportBase::SetModelSize(int cx, int cy)
{
    SIZE old;
    if (m_pModel)
        m_pModel->SetSize(&old, cx, cy);
}

// Keeping the value to 1 or -1 matters because CViewViewport multiplies scroll steps by it: a 0
// would cancel every vertical scroll, and a 2 would double it.
void CViewportBase::SetYDirection(int nDirection) { m_nYDirection = nDirection == -1 ? -1 : 1; }

CWindowEventFactory* CViewportBase::GetEventFactory() { return CWindowEventFactory::GetInstance(); }
