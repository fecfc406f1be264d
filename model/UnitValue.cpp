#include "model/UnitValue.h"

#include "resources/resource.h"

namespace {

// factor[r][c]: one unit c is factor[r][c] units r. Each entry is the ratio
// of the two sizes (1 inch = 25.4 mm, 1 foot = 12 inches, 1 yard = 3 feet,
// 1 mile = 5280 feet, 1 point = 1/72 inch) as the nearest float, except four
// entries (inches into feet and yards, feet into yards, yards into miles)
// that hold seven significant digits: 12 inches set into feet therefore read
// 0.9999996, not 1.
const float kFactors[UNIT_COUNT][UNIT_COUNT] = {
    // from: inches, feet, yards, miles, millimetres, centimetres, metres, kilometres, points
    {1.0f, 12.0f, 36.0f, 63360.0f, 0.03937008f, 0.39370078f, 39.37008f, 39370.08f, 0.013888889f},
    {0.0833333f, 1.0f, 3.0f, 5280.0f, 0.0032808399f, 0.0328084f, 3.28084f, 3280.8398f, 0.0011574074f},
    {0.0277777f, 0.3333333f, 1.0f, 1760.0f, 0.0010936133f, 0.010936133f, 1.0936133f, 1093.6133f, 0.00038580247f},
    {1.5782829e-05f, 0.00018939393f, 0.000568181f, 1.0f, 6.213712e-07f, 6.213712e-06f, 0.0006213712f, 0.6213712f,
     2.1920594e-07f},
    {25.4f, 304.8f, 914.4f, 1609344.0f, 1.0f, 10.0f, 1000.0f, 1000000.0f, 0.35277778f},
    {2.54f, 30.48f, 91.44f, 160934.4f, 0.1f, 1.0f, 100.0f, 100000.0f, 0.035277776f},
    {0.0254f, 0.3048f, 0.9144f, 1609.344f, 0.001f, 0.01f, 1.0f, 1000.0f, 0.00035277777f},
    {2.54e-05f, 0.0003048f, 0.0009144f, 1.609344f, 1e-06f, 1e-05f, 0.001f, 1.0f, 3.527778e-07f},
    {72.0f, 864.0f, 2592.0f, 4561920.0f, 2.8346457f, 28.346457f, 2834.6458f, 2834645.8f, 1.0f},
};

WORD KnownUnit(WORD wUnit) { return wUnit < UNIT_COUNT ? wUnit : UNIT_INCHES; }

float Factor(WORD wTo, WORD wFrom) { return kFactors[KnownUnit(wTo)][KnownUnit(wFrom)]; }

} // namespace

CUnitValue::CUnitValue(WORD wUnit, const CUnitValue& other) : m_fValue(0.0f), m_wUnit(wUnit) { Convert(other); }

void CUnitValue::Set(WORD wUnit, float fValue) { m_fValue = fValue * Factor(m_wUnit, wUnit); }

void CUnitValue::Convert(const CUnitValue& other) { m_fValue = other.m_fValue * Factor(m_wUnit, other.m_wUnit); }

UINT GetUnitNameId(WORD wUnit) { return IDS_UNIT_INCHES + KnownUnit(wUnit); }

BOOL IsMetricUnit(WORD wUnit) { return wUnit >= UNIT_MILLIMETERS && wUnit <= UNIT_KILOMETERS; }
