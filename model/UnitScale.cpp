/*
 * Converts between logical coordinates and real lengths using two factors: the size of one logical
 * unit, taken from the view's mapping, and the ratio of real to drawing length. ScaledUnitSize
 * combines them, and conversions in both directions go through it, so component sizes and
 * positions follow either factor. The view is asked again at each conversion, so a changed mapping
 * counts at once.
 */
#include "model/UnitScale.h"

#include "model/Component.h"
#include "model/EngineOptions.h"
#include "model/IViewportMapping.h"
#include "model/LogicalUnitSize.h"
#include "model/Rounding.h"

CUnitScale::CUnitScale(IViewportMapping* pView) : m_pView(pView), m_wUnit(EngineRulerUnits()), m_fRatio(1.0f)
{
    // Equal lengths in the same unit give a ratio of 1.
    SetScale(CUnitValue(m_wUnit, 1.0f), CUnitValue(m_wUnit, 1.0f));
}

CUnitScale::~CUnitScale() = default;

// Changes only what GetUnit answers; the stored scale lengths and the ratio stay as they were.
void CUnitScale::SetUnit(WORD wUnit) { m_wUnit = wUnit; }

WORD CUnitScale::GetUnit() const { return m_wUnit; }

void CUnitScale::SetScale(const CUnitValue& drawing, const CUnitValue& real)
{
    m_drawingLength = drawing;
    m_realLength = real;
    // The drawing length is brought into the real length's unit first, so the ratio has no unit.
    // One inch standing for 10 feet gives 120. The drawing length is the divisor and must not be
    // zero.
    m_fRatio = real.m_fValue / CUnitValue(real.m_wUnit, drawing).m_fValue;
}

float CUnitScale::GetRatio() const { return m_fRatio; }

void CUnitScale::GetScale(CUnitValue* pDrawing, CUnitValue* pReal) const
{
    *pDrawing = m_drawingLength;
    *pReal = m_realLength;
}

void CUnitScale::GetLogicalUnitSize(CUnitValue* pX, CUnitValue* pY)
{
    SIZE windowExt;
    SIZE viewportExt;
    m_pView->GetWindowExt(&windowExt);
    m_pView->GetViewportExt(&viewportExt);
    ::GetLogicalUnitSize(m_pView->GetMapMode(), windowExt, viewportExt, pX, pY);
}

void CUnitScale::SetLogicalUnitSize(const CUnitValue& x, const CUnitValue& y)
{
    int nPixelsX;
    int nPixelsY;
    ReadScreenPixelsPerInch(&nPixelsX, &nPixelsY);
    // The mode comes before the extents, because GDI ignores extents in its fixed mapping modes;
    // the anisotropic mode lets the axes differ.
    m_pView->SetMapMode(MM_ANISOTROPIC);
    const CUnitValue xInches(UNIT_INCHES, x);
    const CUnitValue yInches(UNIT_INCHES, y);
    SIZE old;
    m_pView->SetWindowExt(&old, TruncateTowardZero(xInches.m_fValue * 10000.0f),
                          TruncateTowardZero(yInches.m_fValue * 10000.0f));
    m_pView->SetViewportExt(&old, TruncateTowardZero(1.0f / static_cast<float>(nPixelsX) * 10000.0f),
                            TruncateTowardZero(1.0f / static_cast<float>(nPixelsY) * 10000.0f));
}

CUnitValue CUnitScale::ScaledUnitSize(int nAxis)
{
    CUnitValue x;
    CUnitValue y;
    GetLogicalUnitSize(&x, &y);
    // Axis 0 is horizontal and any other value vertical. A logical unit of 0.01 inch at ratio 120
    // stands for 1.2 real inches.
    CUnitValue size = nAxis == 0 ? x : y;
    size.m_fValue *= m_fRatio;
    return size;
}

void CUnitScale::LengthToLogical(const CUnitValue& length, float* pOut, int nAxis)
{
    // The length is converted to the unit of the size before dividing: 2 feet at 1.2 inches per
    // unit is 20 logical units. The result is not rounded.
    const CUnitValue size = ScaledUnitSize(nAxis);
    *pOut = CUnitValue(size.m_wUnit, length).m_fValue / size.m_fValue;
}

void CUnitScale::LogicalToLength(const float* pCount, CUnitValue* pOut, int nAxis)
{
    CUnitValue size = ScaledUnitSize(nAxis);
    // The reverse of LengthToLogical: 20 units of 1.2 inches make 24 inches.
    size.m_fValue *= *pCount;
    pOut->Convert(size);
}

void CUnitScale::GetComponentSize(CComponent* pComponent, CUnitValue* pWidth, CUnitValue* pHeight)
{
    RECT rect;
    pComponent->GetBoundsInterface()->GetRect(&rect);
    // Measured in double: a damaged rectangle may span more than an int.
    const float width = static_cast<float>(static_cast<double>(rect.right) - rect.left);
    // The differences are not made absolute, so a rectangle with bottom above top gives a negative
    // height.
    const float height = static_cast<float>(static_cast<double>(rect.bottom) - rect.top);
    LogicalToLength(&width, pWidth, 0);
    LogicalToLength(&height, pHeight, 1);
}

void CUnitScale::GetComponentPosition(CComponent* pComponent, CUnitValue* pX, CUnitValue* pY, int nHandle)
{
    // The handle chooses which point of the component is measured; its coordinates count as
    // distances from the logical origin.
    POINT anchor;
    pComponent->GetAnchorPoint(&anchor, nHandle);
    const float x = static_cast<float>(anchor.x);
    const float y = static_cast<float>(anchor.y);
    LogicalToLength(&x, pX, 0);
    LogicalToLength(&y, pY, 1);
}
