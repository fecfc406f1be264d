/*
 * Keeps one enhanced metafile handle and draws it over a four-cornered frame. The handle comes in
 * through SetMetafile, LoadFile, copying or an archive load, and each of these stores it only
 * while none is held, so a handle is not overwritten and leaked. It goes out through
 * DeleteMetafile or the destructor. Because the component deletes what it holds, a handle given to
 * SetMetafile must not be deleted by the caller once that has answered TRUE.
 */
#include "shapes/MetafileComponent.h"

#include <vector>

#include "framework/Archive.h"
#include "framework/ArchiveGrowingRead.h"
#include "framework/DC.h"
#include "model/Rounding.h"
#include "resources/resource.h"
#include "shapes/ClassSchemaWord.h"
#include "shapes/DefaultShapeGroups.h"
#include "images/EnhMetafileBytes.h"
#include "images/EnhMetafilePlayer.h"
#include "shapes/ILengthConverter.h"
#include "shapes/RectangleCorners.h"

namespace {

const DWORD kMetafileSchema = 1;

// The part of the header that the natural rectangle is read from.
const UINT kFrameHeaderBytes = 100;

} // namespace

IMPLEMENT_SERIAL_NAMED(CMetafileComponent, CShapeComponent, 1 | VERSIONABLE_SCHEMA, "c31")
IMPLEMENT_COMPONENT_DESCRIPTORS(CMetafileComponent, CShapeComponent::GetClassDescriptorMap(), NoOwnDescriptors)

CMetafileComponent::CMetafileComponent() { DescribeClassProperties(); }

CMetafileComponent::CMetafileComponent(const CMetafileComponent& other) : CShapeComponent(other)
{
    // Each component deletes its own handle, so sharing the source's would delete it twice. Should
    // the copy fail, the handle is null and the new component has a frame without a picture.
    if (other.m_hMetafile != nullptr)
        m_hMetafile = ::CopyEnhMetaFileA(other.m_hMetafile, nullptr);
    DescribeClassProperties();
}

CMetafileComponent::~CMetafileComponent()
{
    if (m_hMetafile != nullptr)
        ::DeleteEnhMetaFile(m_hMetafile);
}

CComponent* CMetafileComponent::Clone() const { return new CMetafileComponent(*this); }

BOOL CMetafileComponent::IsClosedShape() { return TRUE; }

int CMetafileComponent::MoveVertex(int nIndex, int dx, int dy) { return MoveRectangleCorner(*this, nIndex, dx, dy); }

BOOL CMetafileComponent::Create(const RECT& rect)
{
    // The four vertices must exist before SetRect places them.
    SetVertexCount(4);
    SetRect(rect);
    PutDefaultLineAndFill(*this);
    return FinishCreate(IDS_TYPE_METAFILE);
}

BOOL CMetafileComponent::SetMetafile(HENHMETAFILE hMetafile)
{
    if (hMetafile == nullptr || m_hMetafile != nullptr)
        return FALSE;
    m_hMetafile = hMetafile;
    return TRUE;
}

BOOL CMetafileComponent::DeleteMetafile()
{
    if (m_hMetafile == nullptr)
        return FALSE;
    const BOOL bDeleted = ::DeleteEnhMetaFile(m_hMetafile);
    // The handle is forgotten only once it is really gone, so after a failure a later call or the
    // destructor can try again.
    if (bDeleted)
        m_hMetafile = nullptr;
    return bDeleted;
}

BOOL CMetafileComponent::LoadFile(LPCSTR pszPath)
{
    // The old picture goes before the file is read, so a file that fails to load leaves the
    // component empty rather than with its former picture.
    DeleteMetafile();
    // A metafile that would not go stays; it is not the file's picture.
    if (m_hMetafile != nullptr)
        return FALSE;
    m_hMetafile = LoadEnhMetafileFile(pszPath);
    return m_hMetafile != nullptr;
}

UINT CMetafileComponent::GetHeader(ENHMETAHEADER* pHeader, UINT nSize)
{
    if (m_hMetafile == nullptr)
        return 0;
    return ::GetEnhMetaFileHeader(m_hMetafile, nSize, pHeader);
}

BOOL CMetafileComponent::GetFrameRect(ILengthConverter* pConverter, RECT* pOut)
{
    if (m_hMetafile == nullptr || pConverter == nullptr)
        return FALSE;
    ENHMETAHEADER header = {};
    // A failure here returns before pOut is written, so the caller's rectangle keeps its values.
    if (GetHeader(&header, kFrameHeaderBytes) == 0)
        return FALSE;
    // The frame is kept in hundredths of a millimetre.
    auto toLogical = [pConverter](LONG value) {
        // A frame edge of 2540 becomes 25.4 mm, which the converter turns into logical units; a
        // result of 96.7 is cut to 96 and one of -0.7 to 0.
        const CUnitValue length(UNIT_MILLIMETERS, static_cast<float>(value * 0.01));
        return TruncateTowardZero(pConverter->ToLogical(length));
    };
    pOut->left = toLogical(header.rclFrame.left);
    pOut->top = toLogical(header.rclFrame.top);
    pOut->right = toLogical(header.rclFrame.right);
    pOut->bottom = toLogical(header.rclFrame.bottom);
    return TRUE;
}

void CMetafileComponent::DrawShape(CDC* pDC)
{
    RECT r;
    GetRect(&r);
    pDC->Rectangle(&r);
    if (!GetTrackingFlag() && m_hMetafile != nullptr)
        PlayEnhMetafileBounded(pDC->m_hDC, m_hMetafile, &r);
}

void CMetafileComponent::Serialize(CArchive& ar)
{
    CShapeComponent::Serialize(ar);
    if (ar.IsStoring()) {
        SerializeClassSchemaWord(ar, kMetafileSchema);
        std::vector<BYTE> bytes;
        if (m_hMetafile != nullptr)
            bytes = GetEnhMetafileBytes(m_hMetafile);
        ar << static_cast<DWORD>(bytes.size());
        if (!bytes.empty())
            ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        return;
    }
    // The held metafile is dropped even when the archive turns out to carry none, so a load
    // replaces the picture and does not merge with it.
    DeleteMetafile();
    SerializeClassSchemaWord(ar, kMetafileSchema);
    DWORD nSize;
    ar >> nSize;
    if (nSize == 0)
        return;
    // The count comes from the archive, so it is checked before memory is taken for it, and the
    // buffer then grows as the bytes arrive.
    ar.CheckCount(nSize);
    std::vector<BYTE> bytes;
    AfxReadGrowing(ar, nSize, [&](DWORD nLength) {
        bytes.resize(nLength);
        return bytes.data();
    });
    // Bytes that are no metafile leave the component without one.
    if (m_hMetafile == nullptr)
        m_hMetafile = CreateEnhMetafileFromBytes(bytes);
}

BOOL CMetafileComponent::CanDrawInPass() { return FALSE; }
