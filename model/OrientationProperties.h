// Where a label sits relative to its owner (property 70): a handle code
// 0 .. 8 and the spacing it keeps.
#pragma once
#include "model/PropertyGroupValue.h"

// Groups a handle code and two spacings into one property value whose parts can be reached by sub
// id or copied by mask. The handle code is range-checked in its setter, while typed long access
// serves the spacings alone.
class COrientationProperties : public TPropertyGroupValue<COrientationProperties, 3> {
    DECLARE_SERIAL(COrientationProperties)

public:
    // Sub ids count up from 1 and name single fields in the descriptors and typed accessors.
    enum { SubControlPoint = 1, SubHorzSpacing, SubVertSpacing };
    // Bits for Assign, separate from the sub ids: both spacings share one bit and are copied
    // together.
    enum { MaskControlPoint = 0x1, MaskSpacings = 0x2 };

    explicit COrientationProperties(int nId = 70);
    COrientationProperties(const COrientationProperties& other) = default;

    void Serialize(CArchive& ar) override;
    void Assign(const CProperty* pOther, int nMask) override;
    BOOL IsEqual(const CProperty* pOther) const override;
    DWORD HashValue() const override;

    BOOL GetLongValue(int nSubId, LONG* pOut) override;
    BOOL SetLongValue(int nSubId, LONG value) override;

    LONG GetControlPoint() const { return m_controlPoint; }
    // Handle codes 0 .. 8 only; other values change nothing.
    void SetControlPoint(LONG value);
    LONG GetHorzSpacing() const { return m_horzSpacing; }
    void SetHorzSpacing(LONG value) { m_horzSpacing = value; }
    LONG GetVertSpacing() const { return m_vertSpacing; }
    void SetVertSpacing(LONG value) { m_vertSpacing = value; }

    static bool DescribeProperties();

private:
    LONG m_controlPoint;
    LONG m_horzSpacing;
    LONG m_vertSpacing;
};
