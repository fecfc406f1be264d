// The ruler's construction, properties, archive record, device sizes and
// preparation. Its ticks and numbers are drawn in RulerDrawing.cpp.
#include "shapes/RulerComponent.h"

#include <memory>

#include "framework/Archive.h"
#include "framework/DC.h"
#include "framework/Font.h"
#include "model/EngineOptions.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/LineProperties.h"
#include "model/NumberProperty.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyIds.h"
#include "resources/resource.h"
#include "shapes/ClassSchemaWord.h"

// Builds a ruler from default properties and four vertices, and supplies what its painting needs:
// the prepared DC and the table of tick lengths. A new ruler gets its properties in the
// constructor, then its corners and zero in Create. For drawing, PrepareDC sets up font and text
// colour and RestoreDC must follow it, because the turned font m_pVerticalFont exists only between
// the two. The unit scale is borrowed, and copies share the pointer.
IMPLEMENT_SERIAL_NAMED(CRulerComponent, CShapeComponent, 1 | VERSIONABLE_SCHEMA, "c36")

namespace {

const DWORD kRulerSchema = 1;
// Both thresholds are device pixels between neighbouring ticks. With inches at 96 pixels to the
// inch, 36 and 12 inches give 3456 and 1152 pixels, above 500, and are left out; 1/16 inch gives
// 6, below 8, and is left out too. DrawShape repeats 500 and 8 as its fallbacks, so change them
// together.
const LONG kDefaultUpperDetail = 500;
const LONG kDefaultLowerDetail = 8;

bool DescribeRulerProperties(CDescriptorMap& map, CPropertyEnumList*)
{
    // The chain stops at the first descriptor that is refused and answers false; those before it
    // have already been added.
    return AddPropertyDescriptor(map, PROPID_FILL, IDS_PROP_FILL, IDS_PROP_FILL_DESC, nullptr, VT_EMPTY, PROPFLAG_GROUP,
                                 nullptr) &&
           AddPropertyDescriptor(map, PROPID_LINE, IDS_PROP_LINE, IDS_PROP_LINE_DESC, nullptr, VT_EMPTY, PROPFLAG_GROUP,
                                 nullptr) &&
           AddPropertyDescriptor(map, PROPID_FONT, IDS_PROP_FONT, IDS_PROP_FONT_DESC, nullptr, VT_EMPTY, PROPFLAG_GROUP,
                                 nullptr) &&
           AddPropertyDescriptor(map, PROPID_RULER_ORIENTATION, IDS_PROP_RULERORIENTATION,
                                 IDS_PROP_RULERORIENTATION_DESC, nullptr, VT_I4, PROPFLAG_PLAIN, nullptr) &&
           AddPropertyDescriptor(map, PROPID_UPPER_DETAIL, IDS_PROP_UPPERDETAIL, IDS_PROP_UPPERDETAIL_DESC, nullptr,
                                 VT_I4, PROPFLAG_PLAIN, nullptr) &&
           AddPropertyDescriptor(map, PROPID_LOWER_DETAIL, IDS_PROP_LOWERDETAIL, IDS_PROP_LOWERDETAIL_DESC, nullptr,
                                 VT_I4, PROPFLAG_PLAIN, nullptr);
}

// Adds a new value through the pool; the temporary is freed here.
void AddValue(CComponent& component, CProperty* pValue)
{
    std::unique_ptr<CProperty> value(pValue);
    component.AddProperty(value.get());
}

// The caller owns the result; here it goes straight to AddValue, which deletes it.
CNumberProperty* NewNumber(int nId, LONG value)
{
    CNumberProperty* pValue = new CNumberProperty(nId);
    pValue->SetValue(value);
    return pValue;
}

} // namespace

// The ruler's map starts from the component's: the shape adds nothing the
// property sheet should offer for a ruler.
IMPLEMENT_COMPONENT_DESCRIPTORS(CRulerComponent, CComponent::GetComponentDescriptorMap(), DescribeRulerProperties)

CRulerComponent::CRulerComponent(CUnitScale* pUnitScale) : m_pUnitScale(pUnitScale)
{
    AddValue(*this, NewNumber(PROPID_RULER_ORIENTATION, RULER_HORIZONTAL));
    AddValue(*this, NewNumber(PROPID_UPPER_DETAIL, kDefaultUpperDetail));
    AddValue(*this, NewNumber(PROPID_LOWER_DETAIL, kDefaultLowerDetail));

    // Each group is filled in completely before AddValue, since the pointer is dangling once that
    // call returns.
    CFillProperties* pFill = new CFillProperties(PROPID_FILL);
    pFill->SetFillColor(EngineRulerFillColor());
    AddValue(*this, pFill);

    CLineProperties* pLine = new CLineProperties(PROPID_LINE);
    pLine->SetLogicalWidth(0);
    AddValue(*this, pLine);

    CFontProperties* pFont = new CFontProperties(PROPID_FONT);
    pFont->SetSize(EngineRulerFontSize());
    pFont->SetFaceName(EngineRulerFontFaceName());
    AddValue(*this, pFont);

    // The shape's constructor has made the same call, but at that time the object was not yet a
    // ruler.
    DescribeClassProperties();
}

// The turned font is not copied: it belongs to the drawing pass of one ruler, so the copy starts
// with none.
CRulerComponent::CRulerComponent(const CRulerComponent& other)
    : CShapeComponent(other), m_pUnitScale(other.m_pUnitScale)
{
    DescribeClassProperties();
}

// Defined here, where CFont is a complete type; the header only declares it, and the unique_ptr
// needs the full class to delete the font.
CRulerComponent::~CRulerComponent() = default;

CComponent* CRulerComponent::Clone() const { return new CRulerComponent(*this); }

void CRulerComponent::Serialize(CArchive& ar)
{
    // The ruler's word must stay ahead of the shape's record in both directions. Neither the zero
    // nor the unit scale is written, so a ruler read back keeps the constructor's (0, 0) and null.
    SerializeClassSchemaWord(ar, kRulerSchema);
    CShapeComponent::Serialize(ar);
}

BOOL CRulerComponent::Create(int nOrientation, const RECT& rect)
{
    SetLongValue(PROPID_RULER_ORIENTATION, nOrientation);
    // SetRect refuses a shape that does not have exactly four vertices, so the count comes first.
    // For the rectangle (10, 20, 310, 40) the first vertex, and with it the ruler's zero, becomes
    // (10, 20).
    SetVertexCount(4);
    SetRect(rect);
    m_nOriginX = m_vertices[0].x;
    m_nOriginY = m_vertices[0].y;
    // Last, because it copies the finished vertices to the device points.
    return FinishCreate(IDS_TYPE_RULER);
}

void CRulerComponent::UpdateDeviceSizes(CDC* pDC)
{
    // The font's height is made in screen pixels: the numbers are drawn in
    // MM_TEXT, whatever the view's zoom.
    CDC screen;
    // A null argument gives a memory DC compatible with the screen, so it carries none of the
    // mapping set in pDC.
    screen.CreateCompatibleDC(nullptr);
    screen.SetMapMode(MM_TEXT);
    UpdateGroupDeviceSizes(&screen, pDC);
}

void CRulerComponent::PrepareDC(CDC* pDC)
{
    // The shape's preparation comes first, so that the font and the text colour chosen below are
    // the ones in force when the numbers are drawn.
    CShapeComponent::PrepareDC(pDC);
    if (ReadLongOr(PROPID_RULER_ORIENTATION, RULER_HORIZONTAL) == RULER_VERTICAL) {
        CProperty* pValue = FindProperty(PROPID_FONT, FALSE);
        CFontProperties* pFont =
            pValue && pValue->GetId() == PROPID_FONT ? dynamic_cast<CFontProperties*>(pValue) : nullptr;
        if (pFont) {
            // GDI takes a negative height as the character height without internal leading: 11
            // becomes -11. A height of 0 or less is passed as 0, which lets GDI choose its default
            // size.
            const LONG nHeight = pFont->GetHeight() > 0 ? -pFont->GetHeight() : 0;
            m_pVerticalFont.reset(new CFont);
            // Escapement and orientation count tenths of a degree counter-clockwise, so 900 makes
            // the text run upward. DrawShape relies on this when it starts a number below its
            // tick.
            m_pVerticalFont->CreateFont(nHeight, 0, 900, 900, pFont->GetWeight(), static_cast<BYTE>(pFont->GetItalic()),
                                        static_cast<BYTE>(pFont->GetUnderline()),
                                        static_cast<BYTE>(pFont->GetStrikeOut()), DEFAULT_CHARSET, 0, 0, 0, 0,
                                        pFont->GetFaceName());
            // If the font could not be created, the DC keeps the one it had after the shape's
            // preparation.
            if (m_pVerticalFont->GetSafeHandle())
                pDC->SelectObject(m_pVerticalFont.get());
        }
    }
    pDC->SetTextColor(EngineRulerFontColor());
}

void CRulerComponent::RestoreDC(CDC* pDC)
{
    // The DC must let go of the turned font before the next line deletes it, as a GDI font may not
    // be deleted while it is selected.
    CShapeComponent::RestoreDC(pDC);
    m_pVerticalFont.reset();
}

// pLevels needs room for RULER_LEVEL_COUNT entries. The answer is an index into them, and
// DrawShape multiplies a tick's index by that level's value to get the number: in millimetres
// level 4 is 10, so the third tick from zero reads 30.
int CRulerComponent::GetTickLevels(WORD wUnit, CUnitValue* pLevels)
{
    struct Level {
        WORD wUnit;
        float fValue;
    };
    struct Table {
        Level levels[RULER_LEVEL_COUNT];
        int nLabelLevel;
    };
    const WORD in = UNIT_INCHES, ft = UNIT_FEET, yd = UNIT_YARDS, mi = UNIT_MILES;
    const WORD mm = UNIT_MILLIMETERS, cm = UNIT_CENTIMETERS, m = UNIT_METERS, km = UNIT_KILOMETERS;
    // The unit's number picks the row, so the rows must follow the numbering of the units. Within
    // a row the lengths must fall, because DrawShape shortens the ticks to two thirds after each
    // level it draws: a band 18 wide gives 18, 12, 8, 5.
    static const Table tables[] = {
        {{{in, 36}, {in, 12}, {in, 1}, {in, 0.5f}, {in, 0.25f}, {in, 0.125f}, {in, 0.0625f}}, 2},
        {{{ft, 12}, {ft, 3}, {ft, 1}, {in, 6}, {in, 1}, {in, 0.5f}, {in, 0.25f}}, 2},
        {{{yd, 25}, {yd, 10}, {yd, 1}, {ft, 1}, {in, 6}, {in, 1}, {in, 0.5f}}, 2},
        {{{mi, 1}, {mi, 0.5f}, {yd, 50}, {yd, 25}, {yd, 10}, {yd, 1}, {ft, 1}}, 2},
        {{{mm, 100000}, {mm, 10000}, {mm, 1000}, {mm, 100}, {mm, 10}, {mm, 5}, {mm, 1}}, 4},
        {{{cm, 1000}, {cm, 100}, {cm, 10}, {cm, 5}, {cm, 1}, {cm, 0.5f}, {cm, 0.1f}}, 4},
        {{{m, 1000}, {m, 100}, {m, 10}, {m, 5}, {m, 1}, {m, 0.5f}, {m, 0.1f}}, 4},
        {{{km, 10000}, {km, 1000}, {km, 100}, {km, 10}, {km, 5}, {km, 1}, {km, 0.5f}}, 4},
    };
    if (wUnit < sizeof(tables) / sizeof(tables[0])) {
        for (int k = 0; k < RULER_LEVEL_COUNT; ++k)
            pLevels[k] = CUnitValue(tables[wUnit].levels[k].wUnit, tables[wUnit].levels[k].fValue);
        return tables[wUnit].nLabelLevel;
    }
    // Points, or a unit no table knows: one unit, then halving inches. No
    // level is ever too coarse and the numbers stand on the first.
    pLevels[0] = CUnitValue(wUnit, 1.0f);
    float fInches = 0.5f;
    // Levels 1 to 6 become 0.5, 0.25, 0.125, 0.0625, 0.03125 and 0.015625 inches.
    for (int k = 1; k < RULER_LEVEL_COUNT; ++k, fInches /= 2)
        pLevels[k] = CUnitValue(UNIT_INCHES, fInches);
    return 0;
}

BOOL CRulerComponent::CanDrawInPass() { return FALSE; }
