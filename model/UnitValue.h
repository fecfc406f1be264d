// A length together with its measurement unit. Every conversion between the
// nine units goes through one fixed table of single-precision factors, so a
// length converted here reads the same wherever it is shown.
#pragma once
#include <windows.h>

// Unit codes, as stored in the options and shown in the unit lists.
constexpr WORD UNIT_INCHES = 0;
constexpr WORD UNIT_FEET = 1;
constexpr WORD UNIT_YARDS = 2;
constexpr WORD UNIT_MILES = 3;
constexpr WORD UNIT_MILLIMETERS = 4;
constexpr WORD UNIT_CENTIMETERS = 5;
constexpr WORD UNIT_METERS = 6;
constexpr WORD UNIT_KILOMETERS = 7;
constexpr WORD UNIT_POINTS = 8;
constexpr WORD UNIT_COUNT = 9;

class CUnitValue {
public:
    explicit CUnitValue(WORD wUnit = UNIT_INCHES, float fValue = 0.0f) : m_fValue(fValue), m_wUnit(wUnit) {}
    CUnitValue(const CUnitValue& other) = default;
    CUnitValue& operator=(const CUnitValue& other) = default;
    // The other length expressed in the given unit.
    CUnitValue(WORD wUnit, const CUnitValue& other);

    // The value becomes fValue, a length in unit wUnit, expressed in this
    // value's own unit; the unit stays.
    virtual void Set(WORD wUnit, float fValue);
    // The value becomes the other length expressed in this value's unit.
    virtual void Convert(const CUnitValue& other);

    float m_fValue;
    WORD m_wUnit;
};

// The string id of the unit's display name ("Inches" to "Points"). A unit
// code outside the nine (a damaged settings value) is named and converted as
// inches.
UINT GetUnitNameId(WORD wUnit);
// Millimetres, centimetres, metres and kilometres.
BOOL IsMetricUnit(WORD wUnit);
