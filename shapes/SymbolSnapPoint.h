// CSymbolSnapPoint: the port that symbols, connectors and the Snap Point tool
// make. It draws itself as a small ring marker of a fixed size in device
// pixels, is hit around its point, and stays unfilled whatever properties
// are applied to it.
#pragma once

#include "shapes/SnapPoint.h"

class CSymbolSnapPoint : public CSnapPoint {
    DECLARE_SERIAL(CSymbolSnapPoint)
    DECLARE_COMPONENT_DESCRIPTORS(CSymbolSnapPoint)
public:
    CSymbolSnapPoint();
    CSymbolSnapPoint(const CSymbolSnapPoint& other);
    CSymbolSnapPoint& operator=(const CSymbolSnapPoint&) = delete;
    ~CSymbolSnapPoint() override;

    void Serialize(CArchive& ar) override;

    CComponent* Clone() const override;
    // The list's values, then a Fill group without fill.
    void SetProperties(CPropertyValueList* pValues) override;
    // A ring of 2 * radius - 1 device pixels around the port's point, never
    // on a printer.
    void DrawShape(CDC* pDC) override;
    // Within a drawing pass the ring's pen alone goes into the DC: the ring
    // uses no brush, background or font.
    void PrepareDC(CDC* pDC) override;
    // Four copies of the port's point mapped through the drawing transform.
    void BuildOutline(COutline* pOutline) override;

    // The radius, the unfilled look and the port at (x, y).
    BOOL Create(int x, int y, int nRadius);
    // Stores the radius and recomputes the bounds, telling the parent.
    void SetRadius(int nRadius);
    int GetRadius() const { return m_nRadius; }

private:
    int m_nRadius = 3;
};
