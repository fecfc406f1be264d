// The drop shadow of a component (property 10): its colour and offsets.
// Whether a component is shadowed is read from the offsets (sub-property 1).
#pragma once
#include "model/PropertyGroupValue.h"

class CShadowProperties : public TPropertyGroupValue<CShadowProperties, 4> {
    DECLARE_SERIAL(CShadowProperties)

public:
    enum { SubShadowed = 1, SubColor, SubXOffset, SubYOffset };
    enum { MaskOffsets = 0x1, MaskColor = 0x2, MaskXOffset = 0x4, MaskYOffset = 0x8 };

    explicit CShadowProperties(int nId = 10);
    CShadowProperties(const CShadowProperties& other) = default;

    void Serialize(CArchive& ar) override;
    void Assign(const CProperty* pOther, int nMask) override;
    BOOL IsEqual(const CProperty* pOther) const override;
    DWORD HashValue() const override;

    BOOL GetColorValue(int nSubId, DWORD* pOut) override;
    BOOL SetColorValue(int nSubId, DWORD value) override;
    BOOL GetLongValue(int nSubId, LONG* pOut) override;
    BOOL SetLongValue(int nSubId, LONG value) override;

    // 1 when either offset is non-zero; setting non-zero makes both offsets 10.
    LONG GetShadowed() const { return m_xOffset != 0 || m_yOffset != 0 ? 1 : 0; }
    void SetShadowed(LONG value);
    DWORD GetShadowColor() const { return m_shadowColor; }
    void SetShadowColor(DWORD value) { m_shadowColor = value; }
    LONG GetXOffset() const { return m_xOffset; }
    void SetXOffset(LONG value) { m_xOffset = value; }
    LONG GetYOffset() const { return m_yOffset; }
    void SetYOffset(LONG value) { m_yOffset = value; }

    static bool DescribeProperties();

private:
    DWORD m_shadowColor;
    LONG m_xOffset;
    LONG m_yOffset;
};
