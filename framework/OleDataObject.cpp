/*
 * Wraps a data object and fetches its data in forms the caller can own. The data pointer and its
 * format enumerator are shared state: Attach and Release both go through Detach, which drops the
 * enumerator along with the object it came from. Requests are built by MakeFormatEtc, and
 * GetGlobalData and GetFileData rest on GetData. To list the formats, call BeginEnumFormats, then
 * GetNextFormat until it answers FALSE.
 */
#include "framework/OleDataObject.h"

#include <cstring>
#include <memory>

#include "framework/GlobalBlock.h"
#include "framework/OleStreamFile.h"
#include "framework/SharedFile.h"

COleDataObject::~COleDataObject() { Release(); }

// Adds no reference: with bAutoRelease the caller's own passes to the wrapper, without it the
// caller must keep the data object alive while it is attached.
void COleDataObject::Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease)
{
    Release();
    m_lpDataObject = lpDataObject;
    m_bAutoRelease = bAutoRelease;
}

LPDATAOBJECT COleDataObject::Detach()
{
    if (m_lpEnumerator != nullptr) {
        m_lpEnumerator->Release();
        m_lpEnumerator = nullptr;
    }
    LPDATAOBJECT lpDataObject = m_lpDataObject;
    m_lpDataObject = nullptr;
    return lpDataObject;
}

void COleDataObject::Release()
{
    // Detach clears the pointer, so a second Release, such as the destructor's, finds nothing to
    // do.
    LPDATAOBJECT lpDataObject = Detach();
    if (lpDataObject != nullptr && m_bAutoRelease)
        lpDataObject->Release();
}

BOOL COleDataObject::AttachClipboard()
{
    LPDATAOBJECT lpDataObject = nullptr;
    if (FAILED(::OleGetClipboard(&lpDataObject)) || lpDataObject == nullptr)
        return FALSE;
    // OleGetClipboard hands over a reference, hence TRUE. When it fails, whatever was attached
    // before stays.
    Attach(lpDataObject, TRUE);
    return TRUE;
}

LPDATAOBJECT COleDataObject::GetIDataObject(BOOL bAddRef)
{
    if (bAddRef && m_lpDataObject != nullptr)
        m_lpDataObject->AddRef();
    return m_lpDataObject;
}

void COleDataObject::BeginEnumFormats()
{
    if (m_lpEnumerator != nullptr) {
        m_lpEnumerator->Release();
        m_lpEnumerator = nullptr;
    }
    if (m_lpDataObject != nullptr && FAILED(m_lpDataObject->EnumFormatEtc(DATADIR_GET, &m_lpEnumerator)))
        m_lpEnumerator = nullptr;
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC lpFormatEtc)
{
    if (m_lpEnumerator == nullptr)
        return FALSE;
    ULONG nFetched = 0;
    FORMATETC fe = {};
    // Next reports the end with S_FALSE, which is a success code, so FAILED would miss it.
    if (m_lpEnumerator->Next(1, &fe, &nFetched) != S_OK || nFetched != 1)
        return FALSE;
    // The target device is the enumerator's to give away; nobody here uses it.
    if (fe.ptd != nullptr) {
        ::CoTaskMemFree(fe.ptd);
        fe.ptd = nullptr;
    }
    *lpFormatEtc = fe;
    return TRUE;
}

FORMATETC COleDataObject::MakeFormatEtc(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc, DWORD tymed)
{
    if (lpFormatEtc != nullptr) {
        FORMATETC fe = *lpFormatEtc;
        fe.cfFormat = cfFormat;
        // The caller's description keeps its own tymed; the argument counts just when there is no
        // description.
        return fe;
    }
    FORMATETC fe = {cfFormat, nullptr, DVASPECT_CONTENT, -1, tymed};
    return fe;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    if (m_lpDataObject == nullptr)
        return FALSE;
    FORMATETC fe = MakeFormatEtc(cfFormat, lpFormatEtc,
                                 TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_ENHMF | TYMED_GDI | TYMED_MFPICT |
                                     TYMED_ISTORAGE | TYMED_FILE);
    return m_lpDataObject->QueryGetData(&fe) == S_OK;
}

BOOL COleDataObject::GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc)
{
    if (m_lpDataObject == nullptr || lpStgMedium == nullptr)
        return FALSE;
    FORMATETC fe = MakeFormatEtc(cfFormat, lpFormatEtc,
                                 TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_ENHMF | TYMED_GDI | TYMED_MFPICT |
                                     TYMED_ISTORAGE | TYMED_FILE);
    // Fields the giver leaves unset then read as null, above all pUnkForRelease, which tells who
    // frees the medium.
    std::memset(lpStgMedium, 0, sizeof(*lpStgMedium));
    if (FAILED(m_lpDataObject->GetData(&fe, lpStgMedium)))
        return FALSE;
    // A giver that answered with a medium it was not asked for is not
    // believed.
    if ((lpStgMedium->tymed & fe.tymed) == 0) {
        ::ReleaseStgMedium(lpStgMedium);
        // An empty medium (TYMED_NULL, 0) ends here too, as 0 shares no bit with the request.
        return FALSE;
    }
    return TRUE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    FORMATETC fe = MakeFormatEtc(cfFormat, lpFormatEtc, TYMED_HGLOBAL);
    // MakeFormatEtc leaves a caller's tymed as it is, so it is forced here.
    fe.tymed = TYMED_HGLOBAL;
    STGMEDIUM medium;
    if (!GetData(cfFormat, &medium, &fe))
        return nullptr;
    if (medium.hGlobal == nullptr || ::GlobalSize(medium.hGlobal) == 0) {
        ::ReleaseStgMedium(&medium);
        return nullptr;
    }
    // A block the giver keeps is copied, so that the caller can free it.
    if (medium.pUnkForRelease == nullptr)
        return medium.hGlobal;
    // The copy comes first, because ReleaseStgMedium may let the giver free the block.
    HGLOBAL hCopy = AfxCopyGlobal(medium.hGlobal);
    ::ReleaseStgMedium(&medium);
    return hCopy;
}

CFile* COleDataObject::GetFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    FORMATETC fe = MakeFormatEtc(cfFormat, lpFormatEtc, TYMED_HGLOBAL | TYMED_ISTREAM);
    // Narrows a caller's wider request: 65 (TYMED_HGLOBAL 1 with TYMED_ENHMF 64) becomes 1, while
    // TYMED_ENHMF alone becomes 0 and is refused.
    fe.tymed &= TYMED_HGLOBAL | TYMED_ISTREAM;
    if (fe.tymed == 0)
        return nullptr;
    STGMEDIUM medium;
    if (!GetData(cfFormat, &medium, &fe))
        return nullptr;
    if (medium.tymed == TYMED_ISTREAM) {
        if (medium.pstm == nullptr) {
            ::ReleaseStgMedium(&medium);
            return nullptr;
        }
        auto pFile = std::make_unique<COleStreamFile>();
        LPSTREAM lpStream = medium.pstm;
        // ReleaseStgMedium gives up the medium's reference to the stream, so the file needs this
        // one.
        lpStream->AddRef();
        ::ReleaseStgMedium(&medium);
        pFile->Attach(lpStream);
        return pFile.release();
    }
    // The file owns a block of its own: the giver's is copied when the
    // giver keeps it. Its length is the block's size, and it cannot grow.
    HGLOBAL hGlobal = medium.pUnkForRelease == nullptr ? medium.hGlobal : AfxCopyGlobal(medium.hGlobal);
    // A medium without pUnkForRelease is not released, since its block itself goes to the file.
    if (medium.pUnkForRelease != nullptr)
        ::ReleaseStgMedium(&medium);
    if (hGlobal == nullptr)
        return nullptr;
    auto pFile = std::make_unique<CSharedFile>();
    pFile->SetHandle(hGlobal, FALSE);
    return pFile.release();
}
