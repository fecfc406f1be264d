// CUnitScale: binds a view to a display unit and to a drawing scale, and
// converts between the view's logical coordinates and lengths in a unit. The
// drawing scale says how long a length on the drawing is in the real world:
// with 1 inch : 100 inches, a logical length that measures one inch on the
// device reads as 100 inches. Axis 0 is horizontal, 1 vertical.
#pragma once
#include <windows.h>

#include "model/UnitValue.h"

class CComponent;
class IViewportMapping;

class CUnitScale {
public:
    // The display unit is the options' ruler unit and the scale is 1 : 1.
    explicit CUnitScale(IViewportMapping* pView);
    CUnitScale(const CUnitScale&) = delete;
    CUnitScale& operator=(const CUnitScale&) = delete;

    virtual void SetUnit(WORD wUnit);
    virtual WORD GetUnit() const;
    // The ratio becomes the real length divided by the drawing length, both
    // in the real length's unit.
    virtual void SetScale(const CUnitValue& drawing, const CUnitValue& real);
    virtual float GetRatio() const;
    // *pOut: the number of logical units that the length spans along the axis.
    virtual void LengthToLogical(const CUnitValue& length, float* pOut, int nAxis);
    // pOut->m_fValue: *pCount logical units along the axis, in pOut's unit.
    virtual void LogicalToLength(const float* pCount, CUnitValue* pOut, int nAxis);
    // The width and height of the component's bounds, in the outputs' units.
    virtual void GetComponentSize(CComponent* pComponent, CUnitValue* pWidth, CUnitValue* pHeight);
    // The component's anchor point for the handle code, in the outputs' units.
    virtual void GetComponentPosition(CComponent* pComponent, CUnitValue* pX, CUnitValue* pY, int nHandle);
    virtual ~CUnitScale();
    // The size of one logical unit of the view, for its current mapping.
    virtual void GetLogicalUnitSize(CUnitValue* pX, CUnitValue* pY);
    // Makes one logical unit of the view x wide and y high: the view switches
    // to MM_ANISOTROPIC and its extents are set to match.
    virtual void SetLogicalUnitSize(const CUnitValue& x, const CUnitValue& y);
    virtual void GetScale(CUnitValue* pDrawing, CUnitValue* pReal) const;

private:
    // The logical unit size along the axis, scaled by the ratio.
    CUnitValue ScaledUnitSize(int nAxis);

    IViewportMapping* m_pView;
    WORD m_wUnit;
    CUnitValue m_drawingLength;
    CUnitValue m_realLength;
    float m_fRatio;
};
