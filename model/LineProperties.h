// How a component's outline or a line is stroked (property 20): colour,
// transparency, width in points and in logical units, pen style and the
// line-end styles of the two ends, with the pen and line ends made from them.
#pragma once
#include <algorithm>
#include <memory>
#include "model/LineEnd.h"
#include "model/PropertyGroupValue.h"

class CDC;
class CPen;

class CLineProperties : public TPropertyGroupValue<CLineProperties, 6> {
    DECLARE_SERIAL(CLineProperties)

public:
    enum { SubColor = 1, SubTransparent, SubWidth, SubStyle, SubSourceEnd, SubTargetEnd };
    enum {
        MaskColor = 0x1,
        MaskTransparent = 0x2,
        MaskWidth = 0x4,
        MaskStyle = 0x8,
        MaskSourceEnd = 0x10,
        MaskTargetEnd = 0x20
    };
    enum { MaxPenStyle = PS_DASHDOTDOT, MaxLineEndStyle = 39 };
    // The widest line the Format sheet and the toolbar offer is 8 points. In
    // logical units that is 2,822 at the smallest zoom (10 %) with units of
    // a hundredth of a millimetre; the logical bound leaves room above that.
    // A wider stored line would make stroking take time and memory without
    // end. A logical width of -1 means "from the points when drawn".
    enum { MaxPointWidth = 8, MaxLogicalWidth = 4096 };

    explicit CLineProperties(int nId = 20);
    CLineProperties(const CLineProperties& other);
    ~CLineProperties() override;

    void Serialize(CArchive& ar) override;
    void Assign(const CProperty* pOther, int nMask) override;
    BOOL IsEqual(const CProperty* pOther) const override;
    DWORD HashValue() const override;
    void CopyFrom(const CLineProperties& other);

    BOOL GetColorValue(int nSubId, DWORD* pOut) override;
    BOOL SetColorValue(int nSubId, DWORD value) override;
    BOOL GetLongValue(int nSubId, LONG* pOut) override;
    BOOL SetLongValue(int nSubId, LONG value) override;
    // These kinds are refused for every sub-id from 1 to 32.
    BOOL GetReservedValue(int nSubId, LONG* pOut) override;
    BOOL SetReservedValue(int nSubId, LONG value) override;
    BOOL GetScalarValue(int nSubId, LONG* pOut) override;
    BOOL SetScalarValue(int nSubId, LONG value) override;
    BOOL GetStringValue(int nSubId, CString* pOut) override;
    BOOL SetStringValue(int nSubId, LPCSTR pszValue) override;

    DWORD GetLineColor() const { return m_lineColor; }
    void SetLineColor(DWORD color);
    LONG GetTransparent() const { return m_transparent; }
    void SetTransparent(LONG value);
    LONG GetPointWidth() const { return m_pointWidth; }
    LONG GetLogicalWidth() const { return m_width; }
    // Width in points (0 .. MaxPointWidth), converted for the DC (the screen
    // when null); other values change nothing but drop the pen.
    void SetWidth(LONG nPoints, CDC* pDC = nullptr);
    // True when SetWidth(nPoints, pDC) would leave every field as it is.
    bool HasWidth(LONG nPoints, CDC* pDC) const;
    // The same, given the logical height of nPoints on the DC.
    bool HasWidthOfHeight(LONG nPoints, LONG nHeight) const
    {
        return !IsPointWidth(nPoints) ||
               (nPoints == m_pointWidth && m_width == std::min<LONG>(nHeight, MaxLogicalWidth));
    }
    // Width in logical units (0 .. MaxLogicalWidth), converted back to points;
    // other values change nothing but drop the pen.
    void SetLogicalWidth(LONG nLogical, CDC* pDC = nullptr);
    // The accessor's setter: SetLogicalWidth for the screen.
    void SetLogicalWidthOnly(LONG nLogical) { SetLogicalWidth(nLogical, nullptr); }
    LONG GetLineStyle() const { return m_lineStyle; }
    // Pen styles 0 .. 4 only.
    void SetLineStyle(LONG style);
    LONG GetSourceEndStyle() const { return m_sourceEndStyle; }
    LONG GetTargetEndStyle() const { return m_targetEndStyle; }
    // Line-end styles 0 .. 39 only; a change drops that end's cached object.
    void SetSourceEndStyle(LONG style);
    void SetTargetEndStyle(LONG style);

    // The cached pen, made on first use.
    CPen* GetPen(CDC* pDC);
    // The cached line ends, made on first use; null for style 0.
    CLineEnd* GetSourceEnd();
    CLineEnd* GetTargetEnd();
    CLineEnd* CreateSourceEnd() const { return CreateLineEnd(m_sourceEndStyle); }
    CLineEnd* CreateTargetEnd() const { return CreateLineEnd(m_targetEndStyle); }

    static bool DescribeProperties();
    static bool IsPenStyle(LONG style) { return style >= 0 && style <= MaxPenStyle; }
    static bool IsLineEndStyle(LONG style) { return style >= 0 && style <= MaxLineEndStyle; }
    static bool IsPointWidth(LONG width) { return width >= 0 && width <= MaxPointWidth; }
    static bool IsLogicalWidth(LONG width) { return width >= -1 && width <= MaxLogicalWidth; }

private:
    // The logical width of nPoints on the DC; a DC zoomed far out may give
    // more units than the bound.
    static LONG LogicalWidthFor(LONG nPoints, CDC* pDC);
    void DropPen();
    CPen* BuildPen(CDC* pDC) const;

    DWORD m_lineColor;
    LONG m_transparent;
    LONG m_pointWidth;
    LONG m_width;
    LONG m_lineStyle;
    LONG m_sourceEndStyle;
    LONG m_targetEndStyle;
    std::unique_ptr<CPen> m_pPen;
    std::unique_ptr<CLineEnd> m_pSourceEnd;
    std::unique_ptr<CLineEnd> m_pTargetEnd;
};
