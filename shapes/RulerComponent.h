// CRulerComponent: the band along the top or the left side of a diagram view
// with tick marks at distances of a real-world length and numbers on one
// level of ticks. It reads the view's unit scale for the display unit and for
// turning lengths into logical units, so it follows the zoom, the unit chosen
// in the options and the drawing scale. Two pixel thresholds, UpperDetail and
// LowerDetail, leave out the levels that would be too coarse or too crowded.
#pragma once

#include <memory>

#include "model/UnitValue.h"
#include "shapes/ShapeComponent.h"

class CFont;
class CUnitScale;

// The values of RulerOrientation.
enum { RULER_HORIZONTAL = 1, RULER_VERTICAL = 2 };

// Tick levels that a ruler draws at most, coarsest first.
constexpr int RULER_LEVEL_COUNT = 7;

class CRulerComponent : public CShapeComponent {
    DECLARE_SERIAL(CRulerComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CRulerComponent)
public:
    // The unit scale is the view's and is not owned; a ruler read from an
    // archive has none and draws its background only.
    explicit CRulerComponent(CUnitScale* pUnitScale = nullptr);
    // The source's shape and unit scale; the origin is (0, 0) again.
    CRulerComponent(const CRulerComponent& other);
    CRulerComponent& operator=(const CRulerComponent&) = delete;
    ~CRulerComponent() override;

    // The own schema word, then the shape's record.
    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;
    // The numbers keep their size in screen pixels at every zoom; line
    // widths follow the given DC.
    void UpdateDeviceSizes(CDC* pDC) override;
    void DrawShape(CDC* pDC) override;
    // Drawn through a saved DC: the ruler selects its own font and text colour.
    BOOL CanDrawInPass() override;

    // ---- IGraphic ----
    // The shape's preparation; a vertical ruler then selects its font turned
    // to run upward, and the text colour becomes the options' ruler font colour.
    void PrepareDC(CDC* pDC) override;
    // The DC as it was, then the turned font deleted.
    void RestoreDC(CDC* pDC) override;

    // ---- Not virtual ----
    // The orientation, the four corners of the rectangle, and the ruler's
    // zero at its first corner.
    BOOL Create(int nOrientation, const RECT& rect);
    CUnitScale* GetUnitScale() const { return m_pUnitScale; }
    POINT GetOrigin() const { return POINT{m_nOriginX, m_nOriginY}; }
    // The ruler's seven tick lengths for the display unit, coarsest first;
    // answers the level whose ticks carry the numbers.
    static int GetTickLevels(WORD wUnit, CUnitValue* pLevels);

private:
    CUnitScale* m_pUnitScale;
    LONG m_nOriginX = 0;
    LONG m_nOriginY = 0;
    std::unique_ptr<CFont> m_pVerticalFont;
};
