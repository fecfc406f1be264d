/*
 * Holds one component's typeface settings and hands out the GDI font that matches them. GetFont
 * builds a LOGFONT from the fields on first use and asks a process-wide table for it, so groups
 * with equal settings end up with the same CFont. Any change to a field has to release the group's
 * cached font first, or drawing would go on with the old look. Point size and logical height are
 * stored side by side: SetSize and SetHeight derive one from the other, while the typed setters
 * and Serialize store each as given. A positive height decides the font, and the points are the
 * fallback.
 */
#include "model/FontProperties.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include "framework/DC.h"
#include "model/Geometry.h"
#include "model/LVPropCvtException.h"
#include "model/PropertyDescriptions.h"
#include "model/PropertyDescriptor.h"
#include "model/ValueHash.h"
#include "resources/resource.h"

IMPLEMENT_SERIAL_NAMED(CFontProperties, CProperty, VERSIONABLE_SCHEMA | 1, "c4b")

CFontProperties::CFontProperties(int nId)
    : TPropertyGroupValue(nId), m_faceName("Arial"), m_pointSize(10), m_height(PointsToLogical(10, nullptr, TRUE)),
      m_fontColor(0), m_weight(FW_NORMAL), m_italic(0), m_underline(0), m_strikeOut(0)
{}

// The cached font is left out: the copy starts without one and fetches it from the shared table at
// its first GetFont.
CFontProperties::CFontProperties(const CFontProperties& other)
    : TPropertyGroupValue(other), m_faceName(other.m_faceName), m_pointSize(other.m_pointSize),
      m_height(other.m_height), m_fontColor(other.m_fontColor), m_weight(other.m_weight), m_italic(other.m_italic),
      m_underline(other.m_underline), m_strikeOut(other.m_strikeOut)
{}

CFontProperties::~CFontProperties() = default;

bool CFontProperties::DescribeProperties()
{
    // The size and height accessors go through the ForScreen wrappers because an accessor setter
    // passes one value and has no DC to offer, so an edit made this way converts at the screen's
    // resolution.
    return DescribePropertiesOnce(DescriptorMap(), [](CDescriptorMap& map, CPropertyEnumList*) {
        using G = CFontProperties;
        const auto face = CPropertyAccessor::String(&G::GetFaceName, &G::SetFaceNameText);
        const auto size = CPropertyAccessor::Number(PROPKIND_INT, &G::GetPointSize, &G::SetSizeForScreen);
        const auto color = CPropertyAccessor::Number(PROPKIND_UINT, &G::GetFontColor, &G::SetFontColor);
        const auto weight = CPropertyAccessor::Number(PROPKIND_INT, &G::GetWeight, &G::SetWeight);
        const auto italic = CPropertyAccessor::Number(PROPKIND_INT, &G::GetItalic, &G::SetItalic);
        const auto underline = CPropertyAccessor::Number(PROPKIND_INT, &G::GetUnderline, &G::SetUnderline);
        const auto strikeOut = CPropertyAccessor::Number(PROPKIND_INT, &G::GetStrikeOut, &G::SetStrikeOut);
        const auto height = CPropertyAccessor::Number(PROPKIND_INT, &G::GetHeight, &G::SetHeightForScreen);
        return AddPropertyDescriptor(map, SubFaceName, IDS_PROP_FONTNAME, IDS_PROP_FONTNAME_DESC, &face, VT_BSTR,
                                     PROPFLAG_PLAIN, nullptr) &&
               AddPropertyDescriptor(map, SubSize, IDS_PROP_FONTSIZE, IDS_PROP_FONTSIZE_DESC, &size, VT_INT,
                                     PROPFLAG_PLAIN, nullptr) &&
               AddPropertyDescriptor(map, SubColor, IDS_PROP_FONTCOLOR, IDS_PROP_FONTCOLOR_DESC, &color, VT_UI4,
                                     PROPFLAG_COLOR, nullptr) &&
               AddPropertyDescriptor(map, SubWeight, IDS_PROP_FONTWEIGHT, IDS_PROP_FONTWEIGHT_DESC, &weight, VT_INT,
                                     PROPFLAG_PLAIN, nullptr) &&
               AddPropertyDescriptor(map, SubItalic, IDS_PROP_ITALIC, IDS_PROP_ITALIC_DESC, &italic, VT_I4,
                                     PROPFLAG_CHOICE, nullptr) &&
               AddPropertyDescriptor(map, SubUnderline, IDS_PROP_UNDERLINE, IDS_PROP_UNDERLINE_DESC, &underline, VT_I4,
                                     PROPFLAG_CHOICE, nullptr) &&
               AddPropertyDescriptor(map, SubStrikeOut, IDS_PROP_STRIKEOUT, IDS_PROP_STRIKEOUT_DESC, &strikeOut, VT_I4,
                                     PROPFLAG_CHOICE, nullptr) &&
               AddPropertyDescriptor(map, SubHeight, IDS_PROP_FONTHEIGHT, IDS_PROP_FONTHEIGHT_DESC, &height, VT_INT,
                                     PROPFLAG_PLAIN, nullptr);
    });
}

// Gives up this group's share only. Other groups with the same LOGFONT keep the font, and it is
// deleted when the last share goes.
void CFontProperties::DropFont() { m_pFont.reset(); }

void CFontProperties::SetFaceName(LPCSTR pszFaceName)
{
    DropFont();
    if (pszFaceName)
        m_faceName = pszFaceName;
}

void CFontProperties::SetSize(LONG nPoints, CDC* pDC)
{
    DropFont();
    // Sizes below 2 leave both fields as they were, though the cached font has already gone and is
    // fetched again at the next GetFont.
    if (nPoints < 2)
        return;
    m_pointSize = nPoints;
    // At 96 pixels an inch, 10 points give 10 * 96 / 72 = 13 units, the fraction being cut off.
    m_height = PointsToLogical(nPoints, pDC, TRUE);
}

bool CFontProperties::HasSize(LONG nPoints, CDC* pDC) const
{
    // Sizes that SetSize ignores count as already set, which also spares the conversion. For the
    // rest both fields must match, since the same points give another height on a DC of another
    // resolution.
    return nPoints < 2 || HasSizeOfHeight(nPoints, PointsToLogical(nPoints, pDC, TRUE));
}

void CFontProperties::SetHeight(LONG nLogical, CDC* pDC)
{
    DropFont();
    m_height = nLogical;
    // The round trip is not exact: at 96 pixels an inch a height of 13 gives 13 * 72 / 96 = 9
    // points, although 10 points give a height of 13. The points come out positive even for a
    // negative height.
    m_pointSize = LogicalToPoints(nLogical, pDC, TRUE);
}

void CFontProperties::SetFontColor(DWORD color)
{
    DropFont();
    m_fontColor = color;
}

void CFontProperties::SetWeight(LONG weight)
{
    DropFont();
    // An out-of-range weight is ignored, not clamped: 1200 leaves the old weight in place.
    if (weight >= 0 && weight <= 1000)
        m_weight = weight;
}

void CFontProperties::SetItalic(LONG value)
{
    DropFont();
    m_italic = value;
}

void CFontProperties::SetUnderline(LONG value)
{
    DropFont();
    m_underline = value;
}

void CFontProperties::SetStrikeOut(LONG value)
{
    DropFont();
    m_strikeOut = value;
}

void CFontProperties::Serialize(CArchive& ar)
{
    // The order of the fields is the stored format, so both directions share this one sequence;
    // moving a line would make existing files load into the wrong fields.
    CProperty::Serialize(ar);
    SerializeGroupSchema(ar, 1);
    if (ar.IsStoring())
        ar << m_faceName;
    else
        ar >> m_faceName;
    // The colour comes between the two sizes.
    SerializeField(ar, m_pointSize);
    SerializeField(ar, m_fontColor);
    SerializeField(ar, m_height);
    SerializeField(ar, m_weight);
    SerializeField(ar, m_italic);
    SerializeField(ar, m_underline);
    SerializeField(ar, m_strikeOut);
    if (ar.IsLoading()) {
        // Limits are applied on loading only, after the whole group has been read, so the archive
        // position is not affected. A stored size of 32,767 becomes 720, and negative values are
        // held to the same distance from zero.
        m_pointSize = std::max(-kMaxFontPoints, std::min<LONG>(m_pointSize, kMaxFontPoints));
        m_height = std::max(-kMaxFontHeight, std::min<LONG>(m_height, kMaxFontHeight));
        DropFont();
    }
}

void CFontProperties::Assign(const CProperty* pOther, int nMask)
{
    const CFontProperties* p = AsSameGroup(pOther);
    if (!p)
        return;
    DropFont();
    if (nMask & MaskFaceName)
        m_faceName = p->m_faceName;
    // Points and height travel under one mask bit, so the pair stays as it was matched in the
    // source group.
    if (nMask & MaskSize) {
        m_pointSize = p->m_pointSize;
        m_height = p->m_height;
    }
    if (nMask & MaskColor)
        m_fontColor = p->m_fontColor;
    if (nMask & MaskWeight)
        m_weight = p->m_weight;
    if (nMask & MaskItalic)
        m_italic = p->m_italic;
    if (nMask & MaskUnderline)
        m_underline = p->m_underline;
    if (nMask & MaskStrikeOut)
        m_strikeOut = p->m_strikeOut;
}

BOOL CFontProperties::IsEqual(const CProperty* pOther) const
{
    const CFontProperties* p = AsSameGroup(pOther);
    // The id takes part, so groups with equal looks but different ids are unequal. The cached font
    // does not, as it is derived from the other fields.
    return p && p->m_nId == m_nId && p->m_faceName == m_faceName && p->m_pointSize == m_pointSize &&
           p->m_fontColor == m_fontColor && p->m_height == m_height && p->m_weight == m_weight &&
           p->m_italic == m_italic && p->m_underline == m_underline && p->m_strikeOut == m_strikeOut;
}

DWORD CFontProperties::HashValue() const
{
    // Feeds in the fields that IsEqual compares. A field hashed here but ignored there would let
    // equal groups get different hashes.
    return CValueHash()
        .Add(CProperty::HashValue())
        .AddText(m_faceName)
        .Add(m_pointSize)
        .Add(m_fontColor)
        .Add(m_height)
        .Add(m_weight)
        .Add(m_italic)
        .Add(m_underline)
        .Add(m_strikeOut)
        .Get();
}

BOOL CFontProperties::GetColorValue(int nSubId, DWORD* pOut)
{
    if (nSubId != SubColor)
        return RefuseTypedAccess(nSubId);
    *pOut = m_fontColor;
    return TRUE;
}

BOOL CFontProperties::SetColorValue(int nSubId, DWORD value)
{
    if (nSubId != SubColor)
        return RefuseTypedAccess(nSubId);
    SetFontColor(value);
    return TRUE;
}

BOOL CFontProperties::GetLongValue(int nSubId, LONG* pOut)
{
    switch (nSubId) {
    case SubSize:
        *pOut = m_pointSize;
        return TRUE;
    case SubWeight:
        *pOut = m_weight;
        return TRUE;
    case SubItalic:
        *pOut = m_italic;
        return TRUE;
    case SubUnderline:
        *pOut = m_underline;
        return TRUE;
    case SubStrikeOut:
        *pOut = m_strikeOut;
        return TRUE;
    case SubHeight:
        *pOut = m_height;
        return TRUE;
    default:
        return RefuseTypedAccess(nSubId);
    }
}

BOOL CFontProperties::SetLongValue(int nSubId, LONG value)
{
    // Only the one field changes: the other size follows at the next
    // device-size update.
    switch (nSubId) {
    // A positive m_height still decides the font made next, so a point size stored here shows once
    // the height has been updated too.
    case SubSize:
        DropFont();
        m_pointSize = value;
        return TRUE;
    case SubWeight:
        DropFont();
        m_weight = value;
        return TRUE;
    case SubItalic:
        SetItalic(value);
        return TRUE;
    case SubUnderline:
        SetUnderline(value);
        return TRUE;
    case SubStrikeOut:
        SetStrikeOut(value);
        return TRUE;
    case SubHeight:
        DropFont();
        m_height = value;
        return TRUE;
    default:
        return RefuseTypedAccess(nSubId);
    }
}

BOOL CFontProperties::GetStringValue(int nSubId, CString* pOut)
{
    if (nSubId != SubFaceName)
        return RefuseTypedAccess(nSubId);
    *pOut = m_faceName;
    return TRUE;
}

BOOL CFontProperties::SetStringValue(int nSubId, LPCSTR pszValue)
{
    if (nSubId != SubFaceName)
        return RefuseTypedAccess(nSubId);
    DropFont();
    // Null empties the face name here, whereas SetFaceName keeps the old face when given null.
    m_faceName = pszValue ? pszValue : "";
    return TRUE;
}

namespace {

// The LOGFONT that a group's font is made from, as the key of the shared
// fonts.
struct SFontKey {
    LOGFONTA lf;
    // Compares the raw bytes, including those behind the face name's terminating zero, so a
    // LOGFONT must be zeroed before it is filled or equal fonts would get separate entries.
    bool operator<(const SFontKey& other) const { return std::memcmp(&lf, &other.lf, sizeof(lf)) < 0; }
};

// The fonts in use, one for each LOGFONT: every group that asks for the
// same one holds it, and it is deleted with the last of them.
class CSharedFonts {
public:
    std::shared_ptr<CFont> Get(const LOGFONTA& lf)
    {
        SFontKey key;
        std::memset(&key.lf, 0, sizeof(key.lf));
        key.lf = lf;
        // Held through lookup, creation and sweep, so two threads asking for the same LOGFONT
        // cannot both make it.
        std::lock_guard<std::mutex> lock(m_mutex);
        // A new key gets an empty weak pointer here, which then takes the same path as an entry
        // whose font has been deleted.
        std::weak_ptr<CFont>& entry = m_fonts[key];
        std::shared_ptr<CFont> pFont = entry.lock();
        if (!pFont) {
            pFont = std::make_shared<CFont>();
            pFont->CreateFontIndirect(&key.lf);
            // Stored before the sweep below, which would otherwise find this entry expired and
            // erase it.
            entry = pFont;
            // Fonts no group holds any more leave the map now and then.
            if (m_fonts.size() >= 2 * m_nLive) {
                for (auto it = m_fonts.begin(); it != m_fonts.end();)
                    it = it->second.expired() ? m_fonts.erase(it) : std::next(it);
                // The next sweep waits until the map has doubled, which spreads its cost over many
                // insertions: with 20 fonts left it comes at 40 entries, with 5 left at 32 because
                // of the floor of 16.
                m_nLive = std::max<size_t>(m_fonts.size(), 16);
            }
        }
        return pFont;
    }

private:
    std::mutex m_mutex;
    // Weak pointers, so the map itself keeps no font alive.
    std::map<SFontKey, std::weak_ptr<CFont>> m_fonts;
    size_t m_nLive = 16;
};

CSharedFonts& SharedFonts()
{
    // Never destroyed: groups released at the process's end may still hand
    // theirs back.
    static CSharedFonts* pFonts = new CSharedFonts;
    return *pFonts;
}

} // namespace

LOGFONTA CFontProperties::MakeLogFont(CDC* pDC) const
{
    LOGFONTA lf;
    // Clears the fields not set below and the tail of the face name, both of which count in the
    // shared table's key.
    std::memset(&lf, 0, sizeof(lf));
    // Without a positive height the points are converted for the DC. With one, the DC has no
    // influence on the font.
    const LONG h = m_height > 0 ? m_height : PointsToLogical(m_pointSize, pDC, TRUE);
    lf.lfHeight = -h; // a character height
    lf.lfWeight = m_weight;
    lf.lfItalic = static_cast<BYTE>(m_italic);
    lf.lfUnderline = static_cast<BYTE>(m_underline);
    lf.lfStrikeOut = static_cast<BYTE>(m_strikeOut);
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, m_faceName, LF_FACESIZE); // at most 31 characters and the zero
    return lf;
}

CFont* CFontProperties::CreateFont(CDC* pDC) const
{
    const LOGFONTA lf = MakeLogFont(pDC);
    // Bypasses the cache and the shared table. The unique_ptr frees the object should the creation
    // throw.
    std::unique_ptr<CFont> pFont(new CFont);
    pFont->CreateFontIndirect(&lf);
    return pFont.release();
}

CFont* CFontProperties::GetFont(CDC* pDC)
{
    // The DC matters only when the font is fetched; later calls return the same one whatever DC
    // they pass. The group keeps its share, so the pointer holds until a field changes or the
    // group is destroyed.
    if (!m_pFont)
        m_pFont = SharedFonts().Get(MakeLogFont(pDC));
    return m_pFont.get();
}
