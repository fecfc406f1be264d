// The nine edit permissions of a component (property 50): what the editing
// controller lets the user do with it. Each is a 32-bit boolean.
#pragma once
#include "model/PropertyGroupValue.h"

class CEditProperties : public TPropertyGroupValue<CEditProperties, 9> {
    DECLARE_SERIAL(CEditProperties)

public:
    enum {
        SubEditReadOnly = 1,
        SubCanSelect,
        SubCanMove,
        SubCanRotate,
        SubCanScale,
        SubCanStretch,
        SubCanEditProps,
        SubCanContain,
        SubCanEditVertices
    };
    enum { FlagCount = 9 };

    explicit CEditProperties(int nId = 50);
    CEditProperties(const CEditProperties& other) = default;

    void Serialize(CArchive& ar) override;
    // Mask bit 0x1 << (sub-id - 1) copies that flag.
    void Assign(const CProperty* pOther, int nMask) override;
    BOOL IsEqual(const CProperty* pOther) const override;
    DWORD HashValue() const override;
    // The id and the nine flags.
    void CopyFrom(const CEditProperties& other);

    BOOL GetLongValue(int nSubId, LONG* pOut) override;
    BOOL SetLongValue(int nSubId, LONG value) override;

    // The flag of a sub-id 1 .. 9 (0 for any other).
    LONG GetFlag(int nSubId) const;
    void SetFlag(int nSubId, LONG value);

    template <int SubId>
    LONG GetFlagOf() const
    {
        return m_flags[SubId - 1];
    }
    template <int SubId>
    void SetFlagOf(LONG value)
    {
        m_flags[SubId - 1] = value;
    }

    static bool DescribeProperties();

private:
    LONG m_flags[FlagCount];
};
