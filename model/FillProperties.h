// How a closed shape, a text box or a ruler is filled (property 30): colour,
// transparency, a solid, hatched, picture or gradient fill, background mode
// and colour, an optional shared picture, and the brush made from them.
#pragma once
#include <memory>
#include "model/FillPicture.h"
#include "model/PropertyGroupValue.h"

class CBitmap;
class CBrush;
class CDC;

class CFillProperties : public TPropertyGroupValue<CFillProperties, 6> {
    DECLARE_SERIAL(CFillProperties)

public:
    enum { SubFillColor = 1, SubTransparentFill, SubFillStyle, SubFillHatch, SubBackgroundMode, SubBackgroundColor };
    enum {
        MaskFillColor = 0x1,
        MaskTransparentFill = 0x2,
        MaskFillStyle = 0x4,
        MaskFillHatch = 0x8,
        MaskBackgroundMode = 0x10,
        MaskBackgroundColor = 0x20,
        MaskImage = 0x40
    };
    enum { StyleSolid = 0, StyleNone = 1, StyleHatch = 2, StylePicture = 3 };
    enum {
        HatchLastPattern = 36,
        HatchVerticalGradient = 37,
        HatchHorizontalGradient = 38,
        HatchRadialGradient = 39,
        HatchAllBackground = 254,
        HatchAllFill = 255
    };
    enum { ModeTransparent = 1, ModeOpaque = 2 };

    explicit CFillProperties(int nId = 30);
    CFillProperties(const CFillProperties& other);
    ~CFillProperties() override;

    void Serialize(CArchive& ar) override;
    void Assign(const CProperty* pOther, int nMask) override;
    // The picture is compared by identity.
    BOOL IsEqual(const CProperty* pOther) const override;
    DWORD HashValue() const override;
    void CopyFrom(const CFillProperties& other);

    BOOL GetColorValue(int nSubId, DWORD* pOut) override;
    BOOL SetColorValue(int nSubId, DWORD value) override;
    BOOL GetLongValue(int nSubId, LONG* pOut) override;
    BOOL SetLongValue(int nSubId, LONG value) override;

    DWORD GetFillColor() const { return m_fillColor; }
    void SetFillColor(DWORD color);
    LONG GetTransparentFill() const { return m_transparentFill; }
    void SetTransparentFill(LONG value);
    LONG GetFillStyle() const { return m_fillStyle; }
    // Styles 0 .. 3 only.
    void SetFillStyle(LONG style);
    LONG GetFillHatch() const { return m_fillHatch; }
    // Hatches 0 .. 39, 254 and 255 only.
    void SetFillHatch(LONG hatch);
    LONG GetBackgroundMode() const { return m_backgroundMode; }
    // Modes 1 and 2 only.
    void SetBackgroundMode(LONG mode);
    DWORD GetBackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(DWORD color);
    IFillPicture* GetFillImage() const { return m_pImage; }
    // Takes a reference on a picture; null is ignored.
    void SetFillImage(IFillPicture* pImage);

    // The cached brush, made on first use.
    CBrush* GetBrush(CDC* pDC);
    // Paints the gradient of hatches 37 to 39.
    void PaintGradient(CDC* pDC, const RECT& rect) const;

    static bool DescribeProperties();
    static bool IsFillHatch(LONG hatch);

private:
    void DropBrush();
    void HoldImage(IFillPicture* pImage);
    CBrush* BuildBrush(CDC* pDC);

    DWORD m_fillColor;
    LONG m_transparentFill;
    LONG m_fillStyle;
    LONG m_fillHatch;
    LONG m_backgroundMode;
    DWORD m_backgroundColor;
    IFillPicture* m_pImage; // one reference held
    std::unique_ptr<CBitmap> m_pPatternBitmap;
    std::unique_ptr<CBrush> m_pBrush;
};

// A new 8 x 8 bitmap compatible with the DC (the screen when null) of the
// hatch's pattern: black pixels of the pattern in the foreground colour, the
// others in the background colour. Null for a number without a pattern.
CBitmap* LoadFillPatternBitmap(CDC* pDC, int nHatch, COLORREF crForeground, COLORREF crBackground);

// A 64-step gradient from colour 1 to colour 2: kind 0 vertical (colour 1 at
// the bottom), 1 horizontal (colour 1 at the left), 2 radial (colour 1 outside).
void PaintFillSample(CDC* pDC, const RECT& rect, COLORREF crColor1, COLORREF crColor2, int nKind);
