// The typeface of a text, label or ruler component (property 40): face
// name, size in points with the matching height in logical units, colour,
// weight, italic, underline and strike-out, and the font made from them.
#pragma once
#include <memory>
#include "model/PropertyGroupValue.h"

class CDC;
class CFont;

// The largest point size and character height a stored font keeps: ten
// inches, which a screen of 300 dots an inch shows 3,000 units tall. A
// font's glyphs are rendered and kept at its height, so a size read as it
// stands from a file (a few bytes changed make it 32,767) costs hundreds of
// megabytes or never ends; even 1,638 points took a text of twenty letters
// ten seconds to draw.
const LONG kMaxFontPoints = 720;
const LONG kMaxFontHeight = 4096;

class CFontProperties : public TPropertyGroupValue<CFontProperties, 8, TRUE> {
    DECLARE_SERIAL(CFontProperties)

public:
    enum { SubFaceName = 1, SubSize, SubColor, SubWeight, SubItalic, SubUnderline, SubStrikeOut, SubHeight };
    enum {
        MaskFaceName = 0x1,
        MaskSize = 0x2,
        MaskColor = 0x4,
        MaskWeight = 0x8,
        MaskItalic = 0x10,
        MaskUnderline = 0x20,
        MaskStrikeOut = 0x40
    };

    explicit CFontProperties(int nId = 40);
    CFontProperties(const CFontProperties& other);
    ~CFontProperties() override;

    void Serialize(CArchive& ar) override;
    void Assign(const CProperty* pOther, int nMask) override;
    BOOL IsEqual(const CProperty* pOther) const override;
    DWORD HashValue() const override;

    BOOL GetColorValue(int nSubId, DWORD* pOut) override;
    BOOL SetColorValue(int nSubId, DWORD value) override;
    BOOL GetLongValue(int nSubId, LONG* pOut) override;
    BOOL SetLongValue(int nSubId, LONG value) override;
    BOOL GetStringValue(int nSubId, CString* pOut) override;
    BOOL SetStringValue(int nSubId, LPCSTR pszValue) override;

    CString GetFaceName() const { return m_faceName; }
    // Sets the face when a text is given.
    void SetFaceName(LPCSTR pszFaceName);
    LONG GetPointSize() const { return m_pointSize; }
    LONG GetHeight() const { return m_height; }
    // Sizes of 2 points and more; the height follows for the DC (the screen
    // when null).
    void SetSize(LONG nPoints, CDC* pDC = nullptr);
    // True when SetSize(nPoints, pDC) would leave every field as it is.
    bool HasSize(LONG nPoints, CDC* pDC) const;
    // The same, given the logical height of nPoints on the DC.
    bool HasSizeOfHeight(LONG nPoints, LONG nHeight) const
    {
        return nPoints < 2 || (nPoints == m_pointSize && m_height == nHeight);
    }
    // A height in logical units; the size in points follows.
    void SetHeight(LONG nLogical, CDC* pDC = nullptr);
    DWORD GetFontColor() const { return m_fontColor; }
    void SetFontColor(DWORD color);
    LONG GetWeight() const { return m_weight; }
    // Weights 0 .. 1000 only.
    void SetWeight(LONG weight);
    LONG GetItalic() const { return m_italic; }
    void SetItalic(LONG value);
    LONG GetUnderline() const { return m_underline; }
    void SetUnderline(LONG value);
    LONG GetStrikeOut() const { return m_strikeOut; }
    void SetStrikeOut(LONG value);

    // The cached font, made on first use. Groups that describe the same
    // font share one: drawing many components that hold equal groups then
    // selects that font once, not once for each of them.
    CFont* GetFont(CDC* pDC);
    // A new font the caller owns.
    CFont* CreateFont(CDC* pDC) const;

    static bool DescribeProperties();

private:
    // The LOGFONT of this group's font on the DC.
    LOGFONTA MakeLogFont(CDC* pDC) const;
    void DropFont();
    void SetSizeForScreen(LONG nPoints) { SetSize(nPoints, nullptr); }
    void SetHeightForScreen(LONG nLogical) { SetHeight(nLogical, nullptr); }
    void SetFaceNameText(const CString& str) { SetFaceName(str); }

    CString m_faceName;
    LONG m_pointSize;
    LONG m_height;
    DWORD m_fontColor;
    LONG m_weight;
    LONG m_italic;
    LONG m_underline;
    LONG m_strikeOut;
    std::shared_ptr<CFont> m_pFont;
};
