// The shape's vertex storage, construction, copying, interfaces, archive
// layer and the small operations around its type name and line ends.
#include "shapes/ShapeComponent.h"
#include "model/OwnGroup.h"
#include "model/PointListArchive.h"

#include <algorithm>

#include "framework/Archive.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "shapes/ShapeGuids.h"

// Keeps a shape's vertices and device points as two lists of equal length: construction, copying,
// resizing, reading and FinishCreate each set both. Control points sit apart in a block that is
// made only when needed and holds the points and their working copy. A four-cornered shape is made
// by SetVertexCount, then SetRect, then FinishCreate.
IMPLEMENT_SERIAL_NAMED(CShapeComponent, CComponent, 1 | VERSIONABLE_SCHEMA, "c32")
IMPLEMENT_COMPONENT_DESCRIPTORS(CShapeComponent, CComponent::GetComponentDescriptorMap(), NoOwnDescriptors)

namespace {

const DWORD kShapeSchema = 1;

} // namespace

CShapeComponent::CShapeComponent() { DescribeClassProperties(); }

// The device points start from the source's vertices, not from its device points, which hold the
// result of some drawing pass. The interface base is constructed new.
CShapeComponent::CShapeComponent(const CShapeComponent& other)
    : CComponent(other), TInterfacePair<IVertexList>(), m_vertices(other.m_vertices), m_devicePoints(other.m_vertices),
      m_pControl()
{
    // The source's points fill both lists here, so a drag in progress on the source does not carry
    // its working copy over.
    if (other.m_pControl)
        AssignControlPoints(other.m_pControl->points);
    DescribeClassProperties();
}

CShapeComponent::~CShapeComponent() = default;

CComponent* CShapeComponent::Clone() const { return new CShapeComponent(*this); }

// ---- Interfaces ----

bool CShapeComponent::QueryInterface(const GUID& iid, void** ppOut)
{
    if (IsEqualGUID(iid, IID_IVertexList) || IsEqualGUID(iid, IID_IVertexList2)) {
        // The cast matters: the vertex list is a second base, whose address can differ from the
        // object's, and a void pointer would lose that. A null ppOut only asks whether the
        // interface exists. No reference is added here.
        if (ppOut)
            *ppOut = static_cast<IVertexList*>(this);
        return true;
    }
    return CComponent::QueryInterface(iid, ppOut);
}

LONG CShapeComponent::AddRef() { return CComponent::AddRef(); }
LONG CShapeComponent::Release() { return CComponent::Release(); }

// ---- Storage ----

void CShapeComponent::SetVertexCount(int nCount)
{
    // A negative count must be caught before the conversion, where -1 would turn into the largest
    // size_t.
    const size_t n = nCount > 0 ? static_cast<size_t>(nCount) : 0;
    m_vertices.assign(n, POINT{0, 0});
    m_devicePoints.assign(n, POINT{0, 0});
}

void CShapeComponent::SetControlPointCount(int nCount)
{
    const size_t n = nCount > 0 ? static_cast<size_t>(nCount) : 0;
    AssignControlPoints(std::vector<POINT>(n, POINT{0, 0}));
}

void CShapeComponent::AssignControlPoints(const std::vector<POINT>& points)
{
    // Shapes without control points stay without the block. If the block exists, an empty list
    // goes on and clears both lists.
    if (points.empty() && !m_pControl)
        return;
    ControlPointList() = points;
    ControlPointCopyList() = points;
}

std::vector<POINT>& CShapeComponent::ControlPointList()
{
    // The block holds both lists, so asking for either one makes both. Use GetControlPointListSize
    // to count without creating anything.
    if (!m_pControl)
        m_pControl.reset(new SControlPoints);
    return m_pControl->points;
}

std::vector<POINT>& CShapeComponent::ControlPointCopyList()
{
    if (!m_pControl)
        m_pControl.reset(new SControlPoints);
    return m_pControl->copy;
}

int CShapeComponent::GetControlPointCount() { return static_cast<int>(GetControlPointListSize()); }

void CShapeComponent::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kShapeSchema;
        WritePointList(ar, m_vertices.data(), m_vertices.size());
        // A shape without control points still writes an empty list, so the record has the same
        // layout for every shape.
        WritePointList(ar, m_pControl ? m_pControl->points : std::vector<POINT>());
    } else {
        DWORD nSchema;
        ar >> nSchema; // any schema is accepted
        // The lists read take the places of the old ones; the device points
        // and the working copy follow their counts.
        // A list cut short by the archive leaves the old one whole.
        CShapePointList vertices;
        ReadPointListInto(ar, vertices);
        // Swapped only after the whole list has been read, so an exception from the reading cannot
        // leave half a list in the shape.
        m_vertices.swap(vertices);
        m_devicePoints.assign(m_vertices.size(), POINT{0, 0});
        // The list is read completely before the call begins, so the old control points also stay
        // until the new ones are there.
        AssignControlPoints(ReadPointList(ar));
    }
    // The component's part comes last, after the lists, when storing and when reading.
    CComponent::Serialize(ar);
}

// ---- Creation ----

BOOL CShapeComponent::FinishCreate(UINT nStringId)
{
    m_devicePoints = m_vertices;
    return InitTypeName(nStringId);
}

RECT& CShapeComponent::GetRect(RECT& rect)
{
    // Vertices 0 and 2 are opposite corners and are taken as they stand: if vertex 2 lies left of
    // vertex 0, right is less than left.
    if (m_vertices.size() == 4)
        rect = RECT{m_vertices[0].x, m_vertices[0].y, m_vertices[2].x, m_vertices[2].y};
    else
        rect = RECT{0, 0, 0, 0};
    return rect;
}

BOOL CShapeComponent::SetRect(const RECT& rect)
{
    if (m_vertices.size() != 4)
        return FALSE;
    // The rectangle (10, 20, 110, 70) gives (10, 20), (110, 20), (110, 70), (10, 70), and GetRect
    // returns it unchanged. The device points keep their old values.
    m_vertices[0] = POINT{rect.left, rect.top};
    m_vertices[1] = POINT{rect.right, rect.top};
    m_vertices[2] = POINT{rect.right, rect.bottom};
    m_vertices[3] = POINT{rect.left, rect.bottom};
    return TRUE;
}

BOOL CShapeComponent::IsLayerUnlocked() { return !IsLayerLocked(); }

// ---- Line ends ----

CLineEnd* CShapeComponent::GetSourceLineEnd()
{
    CLineProperties* pLine = OwnGroup<CLineProperties>(*this, PROPID_LINE);
    // The whole condition before the question mark decides: without a Line group, or for a closed
    // shape, the answer is null, so callers must check it.
    return pLine && !IsClosedShape() ? pLine->GetSourceEnd() : nullptr;
}

CLineEnd* CShapeComponent::GetTargetLineEnd()
{
    CLineProperties* pLine = OwnGroup<CLineProperties>(*this, PROPID_LINE);
    return pLine && !IsClosedShape() ? pLine->GetTargetEnd() : nullptr;
}

// These do nothing, so a shape without line ends need not override them.
void CShapeComponent::UpdateStartLineEnd(CDC*) {}
void CShapeComponent::UpdateEndLineEnd(CDC*) {}
