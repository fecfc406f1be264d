// A length together with its measurement unit (0 inches, 1 feet, 2 yards,
// 3 miles, 4 millimetres, 5 centimetres, 6 metres, 7 kilometres, 8 points).
#pragma once
#include <windows.h>

class CUnitValue
{
public:
    explicit CUnitValue(WORD wUnit = 0, float fValue = 0.0f) : m_fValue(fValue), m_wUnit(wUnit) {}

    float m_fValue;
    WORD m_wUnit;
};
