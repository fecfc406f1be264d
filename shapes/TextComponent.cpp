// The text component's construction, properties, archive record, creation
// and sizing. Breaking, measuring and drawing are in TextLayout.cpp.
#include "shapes/TextComponent.h"

#include <memory>

#include "framework/Archive.h"
#include "framework/DC.h"
#include "model/BoolProperty.h"
#include "model/FontProperties.h"
#include "model/NumberProperty.h"
#include "model/PropertyDescriptions.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyIds.h"
#include "resources/resource.h"
#include "shapes/ClassSchemaWord.h"
#include "shapes/DefaultShapeGroups.h"
#include "shapes/RectangleCorners.h"

namespace {

const DWORD kTextSchema = 1;

// The && chain stops at the first descriptor that cannot be added, and the function then answers
// false with the earlier ones already in the map.
bool DescribeTextProperties(CDescriptorMap& map, CPropertyEnumList* pBooleans)
{
    return AddPropertyDescriptor(map, PROPID_FILL, IDS_PROP_FILL, IDS_PROP_FILL_DESC, nullptr, VT_EMPTY, PROPFLAG_GROUP,
                                 nullptr) &&
           AddPropertyDescriptor(map, PROPID_LINE, IDS_PROP_LINE, IDS_PROP_LINE_DESC, nullptr, VT_EMPTY, PROPFLAG_GROUP,
                                 nullptr) &&
           AddPropertyDescriptor(map, PROPID_FONT, IDS_PROP_FONT, IDS_PROP_FONT_DESC, nullptr, VT_EMPTY, PROPFLAG_GROUP,
                                 nullptr) &&
           AddPropertyDescriptor(map, PROPID_AUTOSIZE, IDS_PROP_AUTOSIZE, IDS_PROP_AUTOSIZE_DESC, nullptr, VT_BOOL,
                                 PROPFLAG_CHOICE, pBooleans) &&
           AddPropertyDescriptor(map, PROPID_WORDBREAK, IDS_PROP_WORDBREAK, IDS_PROP_WORDBREAK_DESC, nullptr, VT_BOOL,
                                 PROPFLAG_CHOICE, pBooleans) &&
           AddPropertyDescriptor(map, PROPID_MULTILINE, IDS_PROP_MULTILINE, IDS_PROP_MULTILINE_DESC, nullptr, VT_BOOL,
                                 PROPFLAG_CHOICE, pBooleans) &&
           AddPropertyDescriptor(map, PROPID_HORZ_ALIGN, IDS_PROP_HORZALIGN, IDS_PROP_HORZALIGN_DESC, nullptr, VT_I4,
                                 PROPFLAG_PLAIN, nullptr) &&
           AddPropertyDescriptor(map, PROPID_VERT_ALIGN, IDS_PROP_VERTALIGN, IDS_PROP_VERTALIGN_DESC, nullptr, VT_I4,
                                 PROPFLAG_PLAIN, nullptr);
}

// Adds a new value through the pool; the temporary is freed here.
template <class TValue>
void AddValue(CComponent& component, TValue* pValue)
{
    // Owned before the call, so the value is freed even if AddProperty throws.
    std::unique_ptr<TValue> value(pValue);
    component.AddProperty(value.get());
}

// The caller owns the new value; AddValue takes it over and frees it.
template <class TScalar>
TScalar* NewScalar(int nId, LONG value)
{
    TScalar* pValue = new TScalar(nId);
    pValue->SetValue(value);
    return pValue;
}

} // namespace

IMPLEMENT_SERIAL_NAMED(CTextComponent, CShapeComponent, 1 | VERSIONABLE_SCHEMA, "c38")
IMPLEMENT_COMPONENT_DESCRIPTORS(CTextComponent, CShapeComponent::GetClassDescriptorMap(), DescribeTextProperties)

CTextComponent::CTextComponent() : m_text("Text")
{
    SetVertexCount(4);
    // Only a text made afresh gets these values: centred both ways, on a single line, sized to its
    // text. An object constructed for loading starts without them.
    if (!IsConstructedForLoad()) {
        PutDefaultLineAndFill(*this);
        AddValue(*this, new CFontProperties(PROPID_FONT));
        AddValue(*this, NewScalar<CBoolProperty>(PROPID_AUTOSIZE, 1));
        AddValue(*this, NewScalar<CBoolProperty>(PROPID_WORDBREAK, 0));
        AddValue(*this, NewScalar<CBoolProperty>(PROPID_MULTILINE, 0));
        AddValue(*this, NewScalar<CNumberProperty>(PROPID_HORZ_ALIGN, TEXTFLAG_CENTER));
        AddValue(*this, NewScalar<CNumberProperty>(PROPID_VERT_ALIGN, TEXTFLAG_VCENTER));
    }
    DescribeClassProperties();
}

// The editor, its font and the edit angle are not copied: a copy made while the source is being
// edited has no editor open and holds the last committed text, not what is being typed.
CTextComponent::CTextComponent(const CTextComponent& other) : CShapeComponent(other), m_text(other.m_text)
{
    DescribeClassProperties();
}

// In a destructor this call reaches this class's EndEdit, not an override in a derived class. Text
// still in the editor is dropped.
CTextComponent::~CTextComponent() { EndEdit(); }

CComponent* CTextComponent::Clone() const { return new CTextComponent(*this); }

BOOL CTextComponent::IsClosedShape() { return TRUE; }

void CTextComponent::SetText(LPCSTR pszText) { m_text = pszText ? pszText : ""; }

void CTextComponent::Serialize(CArchive& ar)
{
    // The order of schema word, text and shape record is the file format, so storing and loading
    // must go through the same steps.
    SerializeClassSchemaWord(ar, kTextSchema);
    if (ar.IsStoring()) {
        // Text typed into an open editor is taken first, so that the archive gets what the user
        // sees.
        CommitEdit();
        ar << m_text;
    } else {
        ar >> m_text;
        // An editor that is open during loading must show the new text, or a later commit would
        // put the old one back.
        SetEditText(m_text);
    }
    CShapeComponent::Serialize(ar);
}

// ---- Creation ----

BOOL CTextComponent::Create(int x, int y, CDC* pDC)
{
    SetVertexCount(4);
    // All four corners start on the point, so the rectangle is empty and the centre mode grows it
    // evenly around (x, y). With x = 100 and a width of 40, the left side becomes 100 + 0 - 20 =
    // 80 and the right side 120.
    for (POINT& vertex : m_vertices)
        vertex = POINT{x, y};
    UpdateDeviceSizes(pDC);
    AutoSize(TEXTSIZE_KEEP_CENTER, pDC);
    return FinishCreate(IDS_TYPE_TEXT);
}

BOOL CTextComponent::CreateInRect(const RECT& rect, CDC* pDC)
{
    SetVertexCount(4);
    SetRect(rect);
    UpdateDeviceSizes(pDC);
    return FinishCreate(IDS_TYPE_TEXT);
}

// ---- Flags ----

DWORD CTextComponent::GetTextFlags()
{
    // The alignment properties hold flag bits themselves and are combined without a mask, so a
    // stray bit in one would change other flags. A new text gives 0x01 | 0x04 | 0x20 = 0x25.
    // Without alignment values neither bit is set, and without a Multiline value the text counts
    // as a single line.
    DWORD flags = 0;
    if (ReadLongOr(PROPID_WORDBREAK, 0) == 1)
        flags |= TEXTFLAG_WORDBREAK;
    flags |= static_cast<DWORD>(ReadLongOr(PROPID_HORZ_ALIGN, 0));
    flags |= static_cast<DWORD>(ReadLongOr(PROPID_VERT_ALIGN, 0));
    if (ReadLongOr(PROPID_MULTILINE, 0) == 0)
        flags |= TEXTFLAG_SINGLELINE;
    return flags;
}

// ---- Sizing ----

namespace {

// Centres a length on the middle of [low, high) the way the sizing does it.
LONG CentredStart(LONG low, LONG high, LONG length) { return low + (high - low) / 2 - length / 2; }

} // namespace

int CTextComponent::AutoSize(int nMode, CDC* pDC) { return FitToText(nMode, pDC, false); }

int CTextComponent::GrowToText(int nMode, CDC* pDC)
{
    // A missing property counts as on. The 0 answered here differs from the vertex count that
    // FitToText gives.
    if (ReadLongOr(PROPID_AUTOSIZE, 1) == 0)
        return 0;
    return FitToText(nMode, pDC, true);
}

// Works on the rectangle in the shape's own frame, so a turned text is sized along its own sides.
// Width and height are decided separately: when only growing, one may change while the other
// stays.
int CTextComponent::FitToText(int nMode, CDC* pDC, bool bGrowOnly)
{
    RECT r;
    GetUnrotatedRect(r);
    if (GetVertexCount() != 4)
        return GetVertexCount();
    // Declared outside the branch because pDC may point to it until the measuring is done.
    CDC screen;
    if (!pDC) {
        screen.CreateCompatibleDC(nullptr);
        pDC = &screen;
    }
    SIZE border;
    RECT margins;
    SIZE text;
    GetBorderSize(&border, pDC);
    GetTextMargins(&margins, pDC);
    MeasureText(&text, pDC);
    // The border counts once per axis: margins of 2 and 2, a text of 40 and a border of 1 give 45.
    LONG width = margins.left + margins.right + text.cx + border.cx;
    const LONG height = margins.top + margins.bottom + text.cy + border.cy;
    // Words wrap at the width the user gave; only the height follows.
    if (ReadLongOr(PROPID_WORDBREAK, 0) == 1)
        width = r.right - r.left;

    // A mode that matches neither branch leaves this copy as it is, but the rectangle is still set
    // and the bounds recomputed.
    RECT result = r;
    if (nMode == TEXTSIZE_KEEP_TOPLEFT) {
        // With word break the width equals the present one, so this side does not move in either
        // case.
        if (!bGrowOnly || r.right - r.left < width)
            result.right = r.left + width;
        if (!bGrowOnly || r.bottom - r.top < height)
            result.bottom = r.top + height;
    } else if (nMode == TEXTSIZE_KEEP_CENTER) {
        if (!bGrowOnly || r.right - r.left < width) {
            // Both halves are cut to whole units separately: a length of 5 in 0 to 10 starts at 5
            // - 2 = 3. The far side is then added from the start, so the length is exact despite
            // the rounding.
            result.left = CentredStart(r.left, r.right, width);
            result.right = result.left + width;
        }
        if (!bGrowOnly || r.bottom - r.top < height) {
            result.top = CentredStart(r.top, r.bottom, height);
            result.bottom = result.top + height;
        }
    }
    SetUnrotatedRect(result);
    // Comes after the new corners are set, since the bounds depend on them.
    UpdateBounds(nullptr, TRUE);
    return GetVertexCount();
}

// ---- The vertex interface ----

int CTextComponent::MoveVertex(int nIndex, int dx, int dy) { return MoveRectangleCorner(*this, nIndex, dx, dy); }

BOOL CTextComponent::CanDrawInPass() { return FALSE; }
