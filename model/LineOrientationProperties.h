// Where a connector's label sits along the connector (property 260): the
// percentage along the path, the anchor handle code 0 .. 8 and the distance.
#pragma once
#include "model/PropertyGroupValue.h"

class CLineOrientationProperties : public TPropertyGroupValue<CLineOrientationProperties, 3> {
    DECLARE_SERIAL(CLineOrientationProperties)

public:
    enum { SubPercentAlong = 1, SubAnchor, SubDistance };

    explicit CLineOrientationProperties(int nId = 260);
    CLineOrientationProperties(const CLineOrientationProperties& other) = default;

    void Serialize(CArchive& ar) override;
    // Copies all three fields whatever the mask.
    void Assign(const CProperty* pOther, int nMask) override;
    BOOL IsEqual(const CProperty* pOther) const override;
    DWORD HashValue() const override;

    BOOL GetLongValue(int nSubId, LONG* pOut) override;
    BOOL SetLongValue(int nSubId, LONG value) override;

    LONG GetPercentAlong() const { return m_percentAlong; }
    void SetPercentAlong(LONG value) { m_percentAlong = value; }
    LONG GetAnchor() const { return m_anchor; }
    // Handle codes 0 .. 8 only; other values change nothing.
    void SetAnchor(LONG value);
    LONG GetDistance() const { return m_distance; }
    void SetDistance(LONG value) { m_distance = value; }

    static bool DescribeProperties();

private:
    LONG m_percentAlong;
    LONG m_anchor;
    LONG m_distance;
};
