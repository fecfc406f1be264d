/*
 * Defines the arrows that serve as connector paths. The base class routes and adjusts its ends as
 * a straight path, while the tables below describe four shaped arrows as lists of corners. One
 * macro turns each pair of tables into a class whose GetArrowLayout answers them, and the
 * inherited block arrow code reads its corners and handles through that call. A new shape
 * therefore needs two tables, one macro line here and its declaration in the header.
 */
#include "shapes/BlockArrowConnectorLines.h"

IMPLEMENT_SERIAL_NAMED(CBlockArrowConnectorLine, CBlockArrowComponent, 1 | VERSIONABLE_SCHEMA, "c87")
IMPLEMENT_COMPONENT_DESCRIPTORS(CBlockArrowConnectorLine, CBlockArrowComponent::GetClassDescriptorMap(),
                                NoOwnDescriptors)

CBlockArrowConnectorLine::CBlockArrowConnectorLine() { DescribeClassProperties(); }

CBlockArrowConnectorLine::CBlockArrowConnectorLine(const CBlockArrowConnectorLine& other) : TConnectorPathLine(other)
{
    DescribeClassProperties();
}

CBlockArrowConnectorLine::~CBlockArrowConnectorLine() = default;

CComponent* CBlockArrowConnectorLine::Clone() const { return new CBlockArrowConnectorLine(*this); }

bool CBlockArrowConnectorLine::Route(CSnapPoint* pSource, CSnapPoint* pTarget)
{
    return RouteStraightPath(*this, pSource, pTarget, kDefaultLinkSpacing);
}

bool CBlockArrowConnectorLine::AdjustEnds(int nIndex, CSnapPoint* pSource, CSnapPoint* pTarget)
{
    return AdjustStraightPathEnds(*this, nIndex, pSource, pTarget, kDefaultLinkSpacing);
}

namespace {

typedef SArrowCorner C;
const SArrowCorner kTail = {C::Tail, 0, 0};
const SArrowCorner kTip = {C::Tip, 0, 0};
// H measures a corner back from the tip and L measures it from the tail. H(0, -1) is thus pair 0
// taken from the tip and placed above the axis, and H(0, +1) is its mirror image below.
SArrowCorner constexpr H(int k, int s) { return SArrowCorner{C::Head, k, s}; }
SArrowCorner constexpr L(int k, int s) { return SArrowCorner{C::TailSide, k, s}; }

// The order is the drawing order of one polygon: from the tail along the upper side to the tip,
// then back along the lower side. Each pair appears once per side, so 4 pairs and the 2 axis
// points give 10 corners.
const SArrowCorner kDoubleOutline[] = {kTail, L(3, -1), L(2, -1), H(0, -1), H(1, -1),
                                       kTip,  H(1, +1), H(0, +1), L(2, +1), L(3, +1)};
// Position k must hold a corner made from pair k, because moving handle k changes that pair. The
// side may be chosen freely.
const SArrowCorner kDoubleHandles[] = {H(0, +1), H(1, -1), L(2, +1), L(3, -1)};

// Pair 3 is a head corner here but a tail corner in the double arrow, so a size template made for
// one class does not fit the other.
const SArrowCorner kSteppedOutline[] = {L(2, -1), H(0, -1), H(1, -1), H(3, -1), kTip,
                                        H(3, +1), H(1, +1), H(0, +1), L(2, +1), kTail};
const SArrowCorner kSteppedHandles[] = {H(0, +1), H(1, -1), L(2, +1), H(3, -1)};

const SArrowCorner kTailedOutline[] = {kTail, L(4, -1), L(3, -1), L(2, -1), H(0, -1), H(1, -1),
                                       kTip,  H(1, +1), H(0, +1), L(2, +1), L(3, +1), L(4, +1)};
const SArrowCorner kTailedHandles[] = {H(0, +1), H(1, -1), L(2, +1), L(3, -1), L(4, -1)};

// Pairs 0 to 4 mean the same as in the tailed arrow; the extra head step is pair 5, although it is
// drawn between pair 1 and the tip.
const SArrowCorner kTailedSteppedOutline[] = {kTail, L(4, -1), L(3, -1), L(2, -1), H(0, -1), H(1, -1), H(5, -1),
                                              kTip,  H(5, +1), H(1, +1), H(0, +1), L(2, +1), L(3, +1), L(4, +1)};
const SArrowCorner kTailedSteppedHandles[] = {H(0, +1), H(1, -1), L(2, +1), L(3, -1), L(4, -1), H(5, -1)};

// The counts come from the array types, so they follow the tables when a corner is added or
// removed.
template <size_t nOutline, size_t nHandles>
constexpr SArrowLayout Layout(const SArrowCorner (&outline)[nOutline], const SArrowCorner (&handles)[nHandles])
{
    return SArrowLayout{outline, static_cast<int>(nOutline), handles, static_cast<int>(nHandles)};
}

} // namespace

#define IMPLEMENT_BLOCK_ARROW_CONNECTOR_LINE(class_name, archive_name, outline, handles)                               \
    IMPLEMENT_SERIAL_NAMED(class_name, CBlockArrowConnectorLine, 1 | VERSIONABLE_SCHEMA, archive_name)                 \
    IMPLEMENT_COMPONENT_DESCRIPTORS(class_name, CBlockArrowConnectorLine::GetClassDescriptorMap(), NoOwnDescriptors)   \
    class_name::class_name() { DescribeClassProperties(); }                                                            \
    class_name::class_name(const class_name& other) : CBlockArrowConnectorLine(other) { DescribeClassProperties(); }   \
    class_name::~class_name() = default;                                                                               \
    CComponent* class_name::Clone() const { return new class_name(*this); }                                            \
    const SArrowLayout& class_name::GetArrowLayout() const                                                             \
    {                                                                                                                  \
        static const SArrowLayout layout = Layout(outline, handles);                                                   \
        return layout;                                                                                                 \
    }

IMPLEMENT_BLOCK_ARROW_CONNECTOR_LINE(CDoubleArrowConnectorLine, "c8b", kDoubleOutline, kDoubleHandles)
IMPLEMENT_BLOCK_ARROW_CONNECTOR_LINE(CSteppedArrowConnectorLine, "c8a", kSteppedOutline, kSteppedHandles)
IMPLEMENT_BLOCK_ARROW_CONNECTOR_LINE(CTailedArrowConnectorLine, "c89", kTailedOutline, kTailedHandles)
IMPLEMENT_BLOCK_ARROW_CONNECTOR_LINE(CTailedSteppedArrowConnectorLine, "c8c", kTailedSteppedOutline,
                                     kTailedSteppedHandles)
