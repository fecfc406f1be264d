#include "editing/DiagramRecords.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "document/DiagramModel.h"
#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/Bitmap.h"
#include "framework/DC.h"
#include "framework/GlobalBlock.h"
#include "framework/MemFile.h"
#include "framework/OleDataObject.h"
#include "images/Dib.h"
#include "model/Connection.h"
#include "framework/FlatHashMap.h"
#include "model/ISnapPoint.h"
#include "model/RefPtr.h"
#include "model/UnitScale.h"
#include "shapes/ILengthConverter.h"
#include "shapes/ImageComponent.h"
#include "shapes/LabelComponent.h"
#include "shapes/MetafileComponent.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"
#include "shapes/TextComponent.h"

namespace {

// The smallest record: a back-reference tag and the six factors.
const ULONGLONG kMinRecordSize = 2 + 6 * sizeof(float);

// Takes the connections that must not reach the data off a symbol and its
// nested symbols for as long as it lives, and gives each back to the list
// it came from, at its old place, however the writing in between ends.
class CDetachedConnections {
public:
    // pKept null: every connection is taken off.
    CDetachedConnections(CComponent* pComponent, const std::unordered_set<CConnection*>* pKept)
    {
        if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pComponent))
            Detach(pSymbol, pKept);
    }
    ~CDetachedConnections()
    {
        // Last taken, first given back: each goes back to its own slot.
        for (auto it = m_detached.rbegin(); it != m_detached.rend(); ++it)
            it->first->AddConnection(it->second.Get());
    }
    CDetachedConnections(const CDetachedConnections&) = delete;
    CDetachedConnections& operator=(const CDetachedConnections&) = delete;

private:
    void Detach(CSymbolComponent* pSymbol, const std::unordered_set<CConnection*>* pKept)
    {
        for (int i = pSymbol->GetConnectionCount() - 1; i >= 0; --i) {
            CConnection* pConnection = pSymbol->GetConnection(i);
            if (pKept != nullptr && pKept->count(pConnection) != 0)
                continue;
            m_detached.emplace_back(pSymbol, CRefPtr<CConnection>(pConnection));
            pSymbol->ForgetConnection(pConnection);
        }
        for (int i = 0; i < pSymbol->GetChildCount(); ++i)
            if (CSymbolComponent* pNested = dynamic_cast<CSymbolComponent*>(pSymbol->GetChild(i)))
                Detach(pNested, pKept);
    }

    std::vector<std::pair<CSymbolComponent*, CRefPtr<CConnection>>> m_detached;
};

// The unit scale as the length converter pictures ask for their size.
class CScaleLengths : public ILengthConverter {
public:
    explicit CScaleLengths(CUnitScale* pScale) : m_pScale(pScale) {}
    float ToLogical(const CUnitValue& length) override
    {
        float f = 0.0f;
        m_pScale->LengthToLogical(length, &f, 0);
        return f;
    }

private:
    CUnitScale* m_pScale;
};

void ThrowBadRecord(CArchive& ar, int nCause) { AfxThrowArchiveException(nCause, ar.m_strFileName); }

void PutLe32(BYTE* p, DWORD value)
{
    p[0] = static_cast<BYTE>(value);
    p[1] = static_cast<BYTE>(value >> 8);
    p[2] = static_cast<BYTE>(value >> 16);
    p[3] = static_cast<BYTE>(value >> 24);
}

} // namespace

namespace {

// The counted records of the list; pKept null: every connection is left out.
void WriteRecords(CArchive& ar, CComponentList* pList, const std::unordered_set<CConnection*>* pKept)
{
    const int nCount = pList != nullptr ? pList->GetSize() : 0;
    ar << static_cast<LONG>(nCount);
    for (int i = 0; i < nCount; ++i) {
        CComponent* pComponent = (*pList)[i];
        {
            CDetachedConnections detached(pComponent, pKept);
            ar.WriteObject(pComponent);
        }
        CTransform ancestors;
        pComponent->GetAncestorsTransform(&ancestors);
        ancestors.Serialize(ar);
    }
}

} // namespace

void WriteComponentRecords(CArchive& ar, CComponentList* pList, CObjectList<CConnection*>* pKept)
{
    // Looked up in constant time: a copy of thousands of symbols keeps
    // thousands of connections.
    std::unordered_set<CConnection*> kept;
    if (pKept != nullptr)
        kept.insert(pKept->GetData(), pKept->GetData() + pKept->GetSize());
    WriteRecords(ar, pList, pKept != nullptr ? &kept : nullptr);
}

void WriteDiagramRecords(CArchive& ar, CComponentList* pList, BOOL bCarried)
{
    // Every component written so far, looked up in constant time: a copy of
    // thousands stays linear.
    CFlatHashSet<CComponent*> listed;
    listed.reserve(pList->GetSize());
    CComponentList written;
    for (int i = 0; i < pList->GetSize(); ++i)
        if (listed.insert((*pList)[i]))
            written.Add((*pList)[i]);
    if (bCarried) {
        AddCarried(&written);
        for (int i = 0; i < written.GetSize(); ++i)
            listed.insert(written[i]);
    }
    // The connections that the written symbols keep, and the components at
    // their far ends that are not written themselves. Both lists are
    // written against the one set of kept connections.
    CConnectionList kept;
    std::unordered_set<CConnection*> keptSet;
    for (int i = 0; i < written.GetSize(); ++i)
        if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(written[i]))
            pSymbol->CollectFollowingConnections(&kept, &keptSet);
    // A component is inside when it or one of its ancestors is listed.
    auto isInside = [&](CComponent* pOwner) {
        for (CComponent* p = pOwner; p != nullptr; p = p->GetParent())
            if (listed.count(p) != 0)
                return true;
        return false;
    };
    CComponentList partners;
    for (int i = 0; i < kept.GetSize(); ++i) {
        for (ISnapPoint* pEnd : {kept[i]->GetEndA(), kept[i]->GetEndB()}) {
            CComponent* pOwner = pEnd != nullptr ? pEnd->GetPortOwner() : nullptr;
            if (pOwner != nullptr && !isInside(pOwner)) {
                partners.Add(pOwner);
                listed.insert(pOwner);
            }
        }
    }
    WriteRecords(ar, &partners, &keptSet);
    WriteRecords(ar, &written, &keptSet);
}

void ReadComponentRecords(CArchive& ar, CComponentList* pOut, CComponentList* pSeen)
{
    LONG nCount = 0;
    ar >> nCount;
    if (nCount < 0)
        ThrowBadRecord(ar, CArchiveException::badIndex);
    ar.CheckCount(static_cast<ULONGLONG>(nCount), kMinRecordSize);
    // Held until every record was read: a bad one lets all go again.
    std::vector<CRefPtr<CComponent>> read;
    // Every component this call must not take again, looked up in constant
    // time so that a paste of many records stays linear.
    CFlatHashSet<CComponent*> taken;
    taken.reserve(static_cast<size_t>(nCount) + (pOut != nullptr ? pOut->GetSize() : 0) +
                  (pSeen != nullptr ? pSeen->GetSize() : 0));
    for (CComponentList* pList : {pOut, pSeen}) {
        for (int i = 0; pList != nullptr && i < pList->GetSize(); ++i)
            taken.insert((*pList)[i]);
    }
    for (LONG i = 0; i < nCount; ++i) {
        CComponent* pComponent = static_cast<CComponent*>(ar.ReadObject(RUNTIME_CLASS(CComponent)));
        if (pComponent == nullptr)
            ThrowBadRecord(ar, CArchiveException::badIndex);
        // The root of a diagram is a component too, but never one that is
        // pasted into another.
        if (dynamic_cast<CDiagramModel*>(pComponent) != nullptr)
            ThrowBadRecord(ar, CArchiveException::badClass);
        // A record that names a component read before, or a part of one,
        // would be inserted twice.
        if (pComponent->GetParent() != nullptr || !taken.insert(pComponent))
            ThrowBadRecord(ar, CArchiveException::badIndex);
        read.emplace_back(pComponent);
        CTransform transform;
        transform.Serialize(ar);
        if (CTransform* pOwn = pComponent->GetTransform())
            transform.Multiply(&transform, *pOwn);
        pComponent->AssignTransform(transform);
        pComponent->UpdateBounds(nullptr, FALSE);
    }
    // The caller's list takes over the references.
    pOut->EnsureCapacity(pOut->GetSize() + static_cast<int>(read.size()));
    for (CRefPtr<CComponent>& pComponent : read)
        pOut->Add(pComponent.Detach());
}

RECT UnionOfComponentBounds(CComponentList* pList)
{
    RECT result = {0, 0, 0, 0};
    for (int i = 0; i < pList->GetSize(); ++i) {
        RECT rc = (*pList)[i]->GetBoundsRect();
        if (rc.left > rc.right)
            std::swap(rc.left, rc.right);
        if (rc.top > rc.bottom)
            std::swap(rc.top, rc.bottom);
        if (i == 0)
            result = rc;
        else
            ::UnionRect(&result, &result, &rc);
    }
    return result;
}

void AddCarried(CComponentList* pList)
{
    // Looked up in constant time: a large selection carries many labels.
    CFlatHashSet<CComponent*> listed;
    listed.reserve(pList->GetSize());
    const int nCount = pList->GetSize();
    for (int i = 0; i < nCount; ++i)
        listed.insert((*pList)[i]);
    for (int i = 0; i < nCount; ++i) {
        CComponentList carried;
        (*pList)[i]->CollectCarried(&carried);
        for (int j = 0; j < carried.GetSize(); ++j)
            if (listed.insert(carried[j]))
                pList->Add(carried[j]);
    }
}

void ReleaseReadComponents(CComponentList* pList)
{
    if (pList == nullptr)
        return;
    for (int i = 0; i < pList->GetSize(); ++i)
        (*pList)[i]->Release();
    pList->SetSize(0);
}

CComponent* MakeTextFromData(COleDataObject* pData)
{
    HGLOBAL hText = pData->GetGlobalData(CF_TEXT);
    if (hText == nullptr)
        return nullptr;
    CString strText;
    {
        CGlobalLock lock(hText);
        const char* psz = static_cast<const char*>(lock.Data());
        // The text ends at its terminator or at the end of the block,
        // whichever comes first.
        if (psz != nullptr)
            strText = CString(psz, static_cast<int>(strnlen(psz, std::min<SIZE_T>(lock.Size(), 0x7FFFFFFF))));
    }
    ::GlobalFree(hText);
    CRefPtr<CTextComponent> pText(new CTextComponent);
    CDC dc; // deleted with the object
    dc.CreateCompatibleDC(nullptr);
    pText->SetText(strText);
    if (!pText->Create(0, 0, &dc))
        return nullptr;
    pText->UpdateBounds(nullptr, FALSE);
    return pText.Detach();
}

CComponent* MakeMetafileFromData(COleDataObject* pData, CUnitScale* pScale)
{
    FORMATETC format = {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
    STGMEDIUM medium = {};
    if (!pData->GetData(CF_ENHMETAFILE, &medium, &format))
        return nullptr;
    // The medium may belong to the giver: the picture keeps a copy.
    HENHMETAFILE hCopy = medium.tymed == TYMED_ENHMF ? ::CopyEnhMetaFileA(medium.hEnhMetaFile, nullptr) : nullptr;
    ::ReleaseStgMedium(&medium);
    return MakeMetafileComponent(hCopy, pScale);
}

// An enhanced metafile made from a METAFILEPICT block, or null.
static HENHMETAFILE EnhancedFromPict(HGLOBAL hPict)
{
    if (hPict == nullptr)
        return nullptr;
    CGlobalLock lock(hPict);
    METAFILEPICT pict = {};
    if (lock.Data() == nullptr || lock.Size() < sizeof(pict))
        return nullptr;
    std::memcpy(&pict, lock.Data(), sizeof(pict));
    const UINT nBytes = pict.hMF != nullptr ? ::GetMetaFileBitsEx(pict.hMF, 0, nullptr) : 0;
    if (nBytes == 0)
        return nullptr;
    std::vector<BYTE> bits(nBytes);
    if (::GetMetaFileBitsEx(pict.hMF, nBytes, bits.data()) != nBytes)
        return nullptr;
    return ::SetWinMetaFileBits(nBytes, bits.data(), nullptr, &pict);
}

CComponent* MakeMetafileFromPictData(COleDataObject* pData, CUnitScale* pScale, BOOL bFromClipboard)
{
    FORMATETC format = {CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
    STGMEDIUM medium = {};
    HENHMETAFILE hPicture = nullptr;
    if (pData->GetData(CF_METAFILEPICT, &medium, &format)) {
        if (medium.tymed == TYMED_MFPICT)
            hPicture = EnhancedFromPict(medium.hMetaFilePict);
        ::ReleaseStgMedium(&medium);
    } else if (bFromClipboard && ::OpenClipboard(nullptr)) {
        // The form the system makes of an enhanced metafile on the clipboard
        // is not always handed over through the data object; the clipboard
        // itself has it.
        hPicture = EnhancedFromPict(::GetClipboardData(CF_METAFILEPICT));
        ::CloseClipboard();
    }
    return MakeMetafileComponent(hPicture, pScale);
}

void FitMetafileToFrame(CMetafileComponent* pPicture, CUnitScale* pScale)
{
    RECT rcFrame;
    if (pScale != nullptr) {
        CScaleLengths lengths(pScale);
        if (pPicture->GetFrameRect(&lengths, &rcFrame) && rcFrame.right > rcFrame.left && rcFrame.bottom > rcFrame.top)
            pPicture->SetRect(rcFrame);
    }
    pPicture->UpdateBounds(nullptr, FALSE);
}

CComponent* MakeMetafileComponent(HENHMETAFILE hCopy, CUnitScale* pScale)
{
    if (hCopy == nullptr)
        return nullptr;
    CRefPtr<CMetafileComponent> pPicture(new CMetafileComponent);
    const RECT rcDefault = {0, 0, 100, 100};
    if (!pPicture->Create(rcDefault) || !pPicture->SetMetafile(hCopy)) {
        ::DeleteEnhMetaFile(hCopy);
        return nullptr;
    }
    FitMetafileToFrame(pPicture.Get(), pScale);
    return pPicture.Detach();
}

BOOL BuildBmpFileImage(const BYTE* pDib, SIZE_T nSize, std::vector<BYTE>* pFile)
{
    const SIZE_T kHeader = sizeof(BITMAPINFOHEADER);
    if (pDib == nullptr || nSize < kHeader)
        return FALSE;
    BITMAPINFOHEADER header;
    std::memcpy(&header, pDib, kHeader);
    if (header.biSize < kHeader || header.biSize > nSize)
        return FALSE;
    // Every sum below is taken in 64 bits over values bounded by the block.
    ULONGLONG nEntries = 0;
    if (header.biBitCount < 16) {
        nEntries = header.biClrUsed != 0 ? header.biClrUsed : (1ull << header.biBitCount);
        if (nEntries > 256)
            return FALSE;
    }
    const ULONGLONG nHeaderAndTable = static_cast<ULONGLONG>(header.biSize) + 4 * nEntries;
    if (nHeaderAndTable > nSize)
        return FALSE;
    const ULONGLONG nAvailable = nSize - nHeaderAndTable;
    const ULONGLONG nImage = header.biSizeImage != 0 ? std::min<ULONGLONG>(header.biSizeImage, nAvailable) : nAvailable;
    const ULONGLONG nFileSize = 14 + nHeaderAndTable + nImage;
    if (nFileSize > 0x7FFFFFFF)
        return FALSE;
    pFile->assign(static_cast<size_t>(nFileSize), 0);
    BYTE* p = pFile->data();
    p[0] = 'B';
    p[1] = 'M';
    PutLe32(p + 2, static_cast<DWORD>(nFileSize));
    PutLe32(p + 10, static_cast<DWORD>(14 + nHeaderAndTable));
    std::memcpy(p + 14, pDib, static_cast<size_t>(nHeaderAndTable + nImage));
    return TRUE;
}

CComponent* MakeImageFromData(COleDataObject* pData, BOOL bBitmapFor16, BOOL bFromClipboard)
{
    HGLOBAL hDib = pData->GetGlobalData(CF_DIB);
    if (hDib == nullptr && bFromClipboard && ::OpenClipboard(nullptr)) {
        // Some systems list a DIB on the clipboard without a medium that
        // the data object could hand over; the clipboard itself has it.
        hDib = AfxCopyGlobal(::GetClipboardData(CF_DIB));
        ::CloseClipboard();
    }
    CDib dib;
    BOOL bRead = FALSE;
    // Without a DIB, a paste takes the device bitmap alone.
    BOOL bFromBitmap = hDib == nullptr && bBitmapFor16;
    if (hDib != nullptr) {
        CGlobalLock lock(hDib);
        const BYTE* pBytes = static_cast<const BYTE*>(lock.Data());
        if (pBytes != nullptr && lock.Size() >= sizeof(BITMAPINFOHEADER)) {
            BITMAPINFOHEADER header;
            std::memcpy(&header, pBytes, sizeof(header));
            // Sixteen bits, masks or compression: a form the picture cannot
            // read, which the system's device bitmap of it serves.
            bFromBitmap = bBitmapFor16 && (header.biBitCount == 16 || header.biCompression != BI_RGB);
        }
        std::vector<BYTE> file;
        if (!bFromBitmap && BuildBmpFileImage(pBytes, lock.Size(), &file)) {
            CMemFile memFile(file.data(), static_cast<UINT>(file.size()));
            bRead = dib.ReadBmp(&memFile);
        }
    }
    if (hDib != nullptr)
        ::GlobalFree(hDib);
    if (bFromBitmap) {
        FORMATETC format = {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
        STGMEDIUM medium = {};
        if (!pData->GetData(CF_BITMAP, &medium, &format))
            return nullptr;
        if (medium.tymed == TYMED_GDI && medium.hBitmap != nullptr) {
            CBitmap bitmap;
            bitmap.Attach(medium.hBitmap);
            CDC dc; // deleted with the object
            dc.CreateCompatibleDC(nullptr);
            bRead = dib.FromBitmap(&dc, &bitmap);
            bitmap.Detach();
        }
        ::ReleaseStgMedium(&medium);
    }
    if (!bRead)
        return nullptr;
    CRefPtr<CImageComponent> pImage(new CImageComponent);
    if (!pImage->CreateFromDib(dib, FALSE, RGB(255, 0, 255)))
        return nullptr;
    pImage->UpdateBounds(nullptr, FALSE);
    return pImage.Detach();
}

namespace {

// The component and everything below it.
void CollectWithDescendants(CComponent* pComponent, CFlatHashSet<CComponent*>* pOut)
{
    if (pComponent == nullptr || !pOut->insert(pComponent))
        return;
    for (int i = 0; i < pComponent->GetChildCount(); ++i)
        CollectWithDescendants(pComponent->GetChild(i), pOut);
}

} // namespace

// Linear in what was read: the data may come from another program and hold
// many records.
void DropPartners(CComponentList* pRead, CComponentList* pPartners)
{
    CFlatHashMap<int, int> idCounts;
    idCounts.reserve(pRead->GetSize());
    for (int i = 0; i < pRead->GetSize(); ++i)
        ++idCounts[(*pRead)[i]->GetId()];
    for (int i = 0; i < pRead->GetSize(); ++i) {
        CLabelComponent* pLabel = dynamic_cast<CLabelComponent*>((*pRead)[i]);
        CSymbolComponent* pOwner = pLabel != nullptr ? pLabel->GetOwner() : nullptr;
        if (pOwner == nullptr)
            continue;
        // Read when another record than the label itself carries its id.
        const int nOthers = idCounts[pOwner->GetId()] - (pLabel->GetId() == pOwner->GetId() ? 1 : 0);
        if (nOthers <= 0)
            pLabel->SetOwner(nullptr);
    }
    CFlatHashSet<CComponent*> partnerParts;
    for (int p = 0; pPartners != nullptr && p < pPartners->GetSize(); ++p)
        CollectWithDescendants((*pPartners)[p], &partnerParts);
    for (int i = 0; i < pRead->GetSize() && !partnerParts.empty(); ++i) {
        CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>((*pRead)[i]);
        if (pSymbol == nullptr)
            continue;
        CConnectionList deep;
        pSymbol->CollectConnectionsDeep(&deep);
        std::vector<CRefPtr<CConnection>> doomed;
        std::unordered_set<CConnection*> listed;
        for (int c = 0; c < deep.GetSize(); ++c) {
            CSnapPoint* pFar = pSymbol->GetOtherEnd(deep[c]);
            CComponent* pFarOwner = pFar != nullptr ? pFar->GetOwner() : nullptr;
            if (pFarOwner != nullptr && partnerParts.count(pFarOwner) != 0 && listed.insert(deep[c]).second)
                doomed.emplace_back(deep[c]);
        }
        for (const CRefPtr<CConnection>& pConnection : doomed)
            pSymbol->RemoveConnection(pConnection.Get());
    }
    ReleaseReadComponents(pPartners);
}
