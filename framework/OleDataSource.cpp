/*
 * Offers clipboard and drag data through an embedded IDataObject whose reference count is that of
 * the source itself. Offers collect in m_entries, either as a medium the source owns or as a
 * delayed entry without one. A reader's request goes from XDataObject through GetData to Lookup; a
 * cached entry is then copied or shared by CopyMedium, while a delayed one is produced by the
 * OnRender functions. t_pClipboardSource remembers, for the current thread, which source was put
 * on the clipboard, and SetClipboard, InternalRelease and the destructor keep it up to date.
 * Offers have to be in place before SetClipboard or DoDragDrop shows them to readers.
 */
#include "framework/OleDataSource.h"

#include <algorithm>
#include <cstring>

#include "framework/ComGuard.h"
#include "framework/GlobalBlock.h"
#include "framework/OleDropSource.h"
#include "framework/OleStreamFile.h"
#include "framework/SharedFile.h"
#include "framework/Wnd.h"

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

namespace {
// Holds no reference: it is only a note of the source, so InternalRelease clears it before the
// source it points to is deleted.
thread_local COleDataSource* t_pClipboardSource = nullptr;

// A copy of a cached medium for a reader, who releases it.
HRESULT CopyMedium(CLIPFORMAT cfFormat, const STGMEDIUM& source, STGMEDIUM* pTarget)
{
    // pUnkForRelease stays null in the copy, so the reader's ReleaseStgMedium frees the duplicate
    // itself, or drops the added reference. The target is written only on success.
    STGMEDIUM copy = {};
    copy.tymed = source.tymed;
    switch (source.tymed) {
    case TYMED_HGLOBAL:
        copy.hGlobal = AfxCopyGlobal(source.hGlobal);
        if (copy.hGlobal == nullptr)
            return E_OUTOFMEMORY;
        break;
    case TYMED_ENHMF:
        copy.hEnhMetaFile = ::CopyEnhMetaFileA(source.hEnhMetaFile, nullptr);
        if (copy.hEnhMetaFile == nullptr)
            return E_OUTOFMEMORY;
        break;
    case TYMED_GDI:
    case TYMED_MFPICT:
        copy.hGlobal = static_cast<HGLOBAL>(
            ::OleDuplicateData(source.hGlobal, source.tymed == TYMED_GDI ? CLIPFORMAT(CF_BITMAP) : cfFormat, 0));
        if (copy.hGlobal == nullptr)
            return E_OUTOFMEMORY;
        break;
    case TYMED_ISTREAM: {
        // Readers start at the beginning of the stream.
        LARGE_INTEGER zero = {};
        source.pstm->Seek(zero, STREAM_SEEK_SET, nullptr);
        // The reader gets the same stream with one more reference, not a copy. Its seek pointer is
        // therefore shared with the cached medium, which is why it is rewound before it is handed
        // out.
        copy.pstm = source.pstm;
        copy.pstm->AddRef();
        break;
    }
    case TYMED_ISTORAGE:
        copy.pstg = source.pstg;
        copy.pstg->AddRef();
        break;
    default:
        return DV_E_TYMED;
    }
    *pTarget = copy;
    return S_OK;
}

// Walks a private copy of the format list, so later changes to the source do not disturb a walk in
// progress. The count starts at 1, which is the reference of whoever receives the pointer from
// new; the private destructor leaves Release as the way to destroy it.
class CFormatEnumerator final : public IEnumFORMATETC {
public:
    CFormatEnumerator(std::vector<FORMATETC> formats, size_t nNext) : m_formats(std::move(formats)), m_nNext(nNext) {}
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override
    {
        return AfxQueryInterface<IEnumFORMATETC>(this, IID_IEnumFORMATETC, &riid, ppv);
    }
    STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(::InterlockedIncrement(&m_nRef)); }
    STDMETHOD_(ULONG, Release)() override
    {
        const LONG n = ::InterlockedDecrement(&m_nRef);
        if (n == 0)
            delete this;
        return static_cast<ULONG>(n);
    }
    STDMETHOD(Next)(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched) override
    {
        // COM lets the caller leave out the fetched count only when asking for one element, since
        // the return value then tells it all.
        if (rgelt == nullptr || (celt != 1 && pceltFetched == nullptr))
            return E_POINTER;
        ULONG n = 0;
        while (n < celt && m_nNext < m_formats.size())
            rgelt[n++] = m_formats[m_nNext++];
        if (pceltFetched != nullptr)
            *pceltFetched = n;
        // A short fetch still delivers what was left: with 3 formats and m_nNext at 2, Next(5)
        // copies one, sets the count to 1 and answers S_FALSE.
        return n == celt ? S_OK : S_FALSE;
    }
    STDMETHOD(Skip)(ULONG celt) override
    {
        m_nNext = std::min(m_formats.size(), m_nNext + static_cast<size_t>(celt));
        return m_nNext < m_formats.size() ? S_OK : S_FALSE;
    }
    STDMETHOD(Reset)() override
    {
        m_nNext = 0;
        return S_OK;
    }
    STDMETHOD(Clone)(IEnumFORMATETC** ppEnum) override
    {
        if (ppEnum == nullptr)
            return E_POINTER;
        // The clone starts at the current position, not at the beginning. The guard turns a failed
        // allocation into an HRESULT, as exceptions must not cross a COM call.
        return AfxComGuard(
            [&]() -> HRESULT {
                *ppEnum = new CFormatEnumerator(m_formats, m_nNext);
                return S_OK;
            },
            E_UNEXPECTED);
    }

private:
    ~CFormatEnumerator() = default;
    std::vector<FORMATETC> m_formats;
    size_t m_nNext;
    LONG m_nRef = 1;
};
} // namespace

HRESULT AfxCreateFormatEnumerator(const std::vector<FORMATETC>& formats, IEnumFORMATETC** ppEnum)
{
    if (ppEnum == nullptr)
        return E_POINTER;
    *ppEnum = nullptr;
    return AfxComGuard(
        [&]() -> HRESULT {
            *ppEnum = new CFormatEnumerator(formats, 0);
            return S_OK;
        },
        E_UNEXPECTED);
}

COleDataSource::COleDataSource() { m_xDataObject.m_pThis = this; }

COleDataSource::~COleDataSource()
{
    // A source on the stack that went on the clipboard leaves it first.
    if (t_pClipboardSource == this) {
        t_pClipboardSource = nullptr;
        ::OleSetClipboard(nullptr);
    }
    Empty();
}

ULONG COleDataSource::InternalAddRef() { return static_cast<ULONG>(::InterlockedIncrement(&m_dwRef)); }

ULONG COleDataSource::InternalRelease()
{
    const LONG n = ::InterlockedDecrement(&m_dwRef);
    if (n == 0) {
        // Cleared before the delete so that the destructor does not take this source for one still
        // on the clipboard and call OleSetClipboard again.
        if (t_pClipboardSource == this)
            t_pClipboardSource = nullptr;
        delete this;
    }
    // The count was kept in a local because the members are gone once the source has deleted
    // itself.
    return static_cast<ULONG>(n);
}

LPDATAOBJECT COleDataSource::GetDataObject()
{
    InternalAddRef();
    return &m_xDataObject;
}

FORMATETC COleDataSource::MakeFormatEtc(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc, DWORD tymed)
{
    // A given lpFormatEtc supplies aspect, index and tymed, and the tymed argument is then
    // ignored. That is why the Cache functions set tymed again afterwards, to match the medium
    // they really hold.
    if (lpFormatEtc != nullptr) {
        FORMATETC fe = *lpFormatEtc;
        fe.cfFormat = cfFormat;
        fe.ptd = nullptr; // target devices are not kept
        return fe;
    }
    FORMATETC fe = {cfFormat, nullptr, DVASPECT_CONTENT, -1, tymed};
    return fe;
}

void COleDataSource::AddEntry(Entry entry)
{
    // A format offered again replaces the earlier offer.
    for (Entry& old : m_entries)
        if (old.formatEtc.cfFormat == entry.formatEtc.cfFormat && old.formatEtc.dwAspect == entry.formatEtc.dwAspect &&
            old.formatEtc.lindex == entry.formatEtc.lindex && (old.formatEtc.tymed & entry.formatEtc.tymed) != 0) {
            if (!old.bDelayed)
                ::ReleaseStgMedium(&old.medium);
            old = entry;
            return;
        }
    m_entries.push_back(entry);
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc)
{
    Entry entry;
    entry.formatEtc = MakeFormatEtc(cfFormat, lpFormatEtc, TYMED_HGLOBAL);
    entry.formatEtc.tymed = TYMED_HGLOBAL;
    entry.medium.tymed = TYMED_HGLOBAL;
    entry.medium.hGlobal = hGlobal;
    AddEntry(entry);
}

void COleDataSource::CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc)
{
    Entry entry;
    entry.formatEtc = MakeFormatEtc(cfFormat, lpFormatEtc, lpStgMedium->tymed);
    entry.formatEtc.tymed = lpStgMedium->tymed;
    // The structure is taken over as it is, including pUnkForRelease, so the caller must not
    // release the medium after this.
    entry.medium = *lpStgMedium;
    AddEntry(entry);
}

void COleDataSource::DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    Entry entry;
    entry.formatEtc = MakeFormatEtc(cfFormat, lpFormatEtc, TYMED_HGLOBAL);
    entry.bDelayed = TRUE;
    AddEntry(entry);
}

void COleDataSource::DelayRenderFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    Entry entry;
    entry.formatEtc = MakeFormatEtc(cfFormat, lpFormatEtc, TYMED_HGLOBAL | TYMED_ISTREAM);
    entry.bDelayed = TRUE;
    entry.bFile = TRUE;
    AddEntry(entry);
}

void COleDataSource::Empty()
{
    // Delayed entries own no medium, so there is nothing of theirs to release.
    for (Entry& entry : m_entries)
        if (!entry.bDelayed)
            ::ReleaseStgMedium(&entry.medium);
    m_entries.clear();
}

BOOL COleDataSource::SetClipboard()
{
    // OleSetClipboard takes its own reference, so the count is above 1 when the maker's is dropped
    // below. On failure the maker still holds its reference and has to let the source go itself.
    if (FAILED(::OleSetClipboard(&m_xDataObject)))
        return FALSE;
    t_pClipboardSource = this;
    // The clipboard holds the source now: the maker's reference goes.
    InternalRelease();
    return TRUE;
}

void PASCAL COleDataSource::FlushClipboard()
{
    // Flushing renders the offered formats and then releases the data object, which can delete the
    // source; a caller should not use its pointer to it afterwards.
    if (t_pClipboardSource != nullptr)
        ::OleFlushClipboard();
}

COleDataSource* PASCAL COleDataSource::GetClipboardOwner()
{
    // Another program may have replaced the clipboard contents since SetClipboard, so the
    // remembered pointer counts only while OLE confirms it.
    if (t_pClipboardSource != nullptr && ::OleIsCurrentClipboard(&t_pClipboardSource->m_xDataObject) != S_OK)
        return nullptr;
    return t_pClipboardSource;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT lpRectStartDrag, COleDropSource* pDropSource)
{
    COleDropSource defaultSource;
    if (pDropSource == nullptr)
        pDropSource = &defaultSource;
    // Without a rectangle to leave first, the drag begins at once.
    pDropSource->m_bDragStarted = TRUE;
    if (lpRectStartDrag != nullptr) {
        pDropSource->m_rectStartDrag = *lpRectStartDrag;
        if (!pDropSource->OnBeginDrag(CWnd::FromHandle(::GetCapture())))
            return DROPEFFECT_NONE;
    }
    DWORD dwResult = DROPEFFECT_NONE;
    const HRESULT hr = ::DoDragDrop(&m_xDataObject, pDropSource->GetDropSource(), dwEffects, &dwResult);
    // The effect is meaningful only after a completed drop; a cancelled drag or an error reports
    // DROPEFFECT_NONE whatever dwResult holds.
    return hr == DRAGDROP_S_DROP ? dwResult : DROPEFFECT_NONE;
}

BOOL COleDataSource::OnRenderGlobalData(LPFORMATETC, HGLOBAL*) { return FALSE; }

BOOL COleDataSource::OnRenderFileData(LPFORMATETC, CFile*) { return FALSE; }

BOOL COleDataSource::OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium)
{
    // The global form comes first, so a reader that accepts both a block and a stream gets a block
    // if one can be made. If the file form fails here and streams are also accepted,
    // OnRenderFileData is called a second time with a stream file.
    if (lpFormatEtc->tymed & TYMED_HGLOBAL) {
        HGLOBAL hGlobal = lpStgMedium->tymed == TYMED_HGLOBAL ? lpStgMedium->hGlobal : nullptr;
        if (OnRenderGlobalData(lpFormatEtc, &hGlobal)) {
            lpStgMedium->tymed = TYMED_HGLOBAL;
            lpStgMedium->hGlobal = hGlobal;
            return TRUE;
        }
        // The file form into a memory file.
        if (hGlobal == nullptr) {
            CSharedFile file;
            if (OnRenderFileData(lpFormatEtc, &file)) {
                lpStgMedium->tymed = TYMED_HGLOBAL;
                // Detach takes the block out of the file before the file is destroyed, and the
                // reader then owns it.
                lpStgMedium->hGlobal = file.Detach();
                return lpStgMedium->hGlobal != nullptr;
            }
        }
    }
    if ((lpFormatEtc->tymed & TYMED_ISTREAM) && lpStgMedium->tymed == TYMED_NULL) {
        LPSTREAM lpStream = nullptr;
        if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &lpStream)))
            return FALSE;
        COleStreamFile file(lpStream); // takes the stream over
        if (!OnRenderFileData(lpFormatEtc, &file))
            return FALSE;
        // Writing left the position at the end; without the rewind the reader would find nothing
        // to read.
        file.SeekToBegin();
        lpStgMedium->tymed = TYMED_ISTREAM;
        lpStgMedium->pstm = file.Detach();
        return TRUE;
    }
    return FALSE;
}

COleDataSource::Entry* COleDataSource::Lookup(const FORMATETC* lpFormatEtc, BOOL)
{
    for (Entry& entry : m_entries) {
        const FORMATETC& fe = entry.formatEtc;
        // The first match in order of offering wins. A reader's lindex of -1 accepts any index,
        // but an entry stored with -1 does not answer a request for index 0. The target device is
        // not compared.
        if (fe.cfFormat == lpFormatEtc->cfFormat && (fe.tymed & lpFormatEtc->tymed) != 0 &&
            fe.dwAspect == lpFormatEtc->dwAspect && (lpFormatEtc->lindex == -1 || fe.lindex == lpFormatEtc->lindex))
            return &entry;
    }
    return nullptr;
}

HRESULT COleDataSource::GetData(const FORMATETC* lpFormatEtc, STGMEDIUM* lpStgMedium, BOOL bHere)
{
    if (lpFormatEtc == nullptr || lpStgMedium == nullptr)
        return E_POINTER;
    Entry* pEntry = Lookup(lpFormatEtc, bHere);
    if (pEntry == nullptr)
        return DV_E_FORMATETC;
    if (!bHere) {
        std::memset(lpStgMedium, 0, sizeof(*lpStgMedium));
        if (!pEntry->bDelayed)
            return CopyMedium(pEntry->formatEtc.cfFormat, pEntry->medium, lpStgMedium);
        FORMATETC fe = *lpFormatEtc;
        // Rendering is limited to media that both sides accept: a request for TYMED_HGLOBAL |
        // TYMED_ISTREAM against an entry with TYMED_HGLOBAL becomes TYMED_HGLOBAL alone. Lookup
        // has made sure that at least one bit remains.
        fe.tymed &= pEntry->formatEtc.tymed;
        return OnRenderData(&fe, lpStgMedium) ? S_OK : DV_E_FORMATETC;
    }
    // Into the reader's own global block, which must be large enough.
    if (lpStgMedium->tymed != TYMED_HGLOBAL || lpStgMedium->hGlobal == nullptr)
        return DV_E_TYMED;
    if (pEntry->bDelayed) {
        FORMATETC fe = *lpFormatEtc;
        fe.tymed = TYMED_HGLOBAL;
        HGLOBAL hGlobal = lpStgMedium->hGlobal;
        if (!OnRenderGlobalData(&fe, &hGlobal))
            return DV_E_FORMATETC;
        // The renderer has to fill the reader's block in place; a different handle would never
        // reach the reader, so it counts as an error.
        return hGlobal == lpStgMedium->hGlobal ? S_OK : E_UNEXPECTED;
    }
    if (pEntry->medium.tymed != TYMED_HGLOBAL)
        return DV_E_TYMED;
    CGlobalLock source(pEntry->medium.hGlobal);
    CGlobalLock target(lpStgMedium->hGlobal);
    if (source.Data() == nullptr || target.Data() == nullptr)
        return E_OUTOFMEMORY;
    // A 300-byte cached block does not go into a 200-byte target and nothing is copied. A larger
    // target is accepted, and its bytes beyond the source size stay as they were.
    if (target.Size() < source.Size())
        return STG_E_MEDIUMFULL;
    std::memcpy(target.Data(), source.Data(), source.Size());
    return S_OK;
}

STDMETHODIMP COleDataSource::XDataObject::QueryInterface(REFIID riid, void** ppv)
{
    return AfxQueryInterface<IDataObject>(this, IID_IDataObject, &riid, ppv);
}

STDMETHODIMP_(ULONG) COleDataSource::XDataObject::AddRef() { return m_pThis->InternalAddRef(); }

STDMETHODIMP_(ULONG) COleDataSource::XDataObject::Release() { return m_pThis->InternalRelease(); }

STDMETHODIMP COleDataSource::XDataObject::GetData(FORMATETC* pFormatEtc, STGMEDIUM* pMedium)
{
    return AfxComGuard([&]() -> HRESULT { return m_pThis->GetData(pFormatEtc, pMedium, FALSE); }, E_UNEXPECTED);
}

STDMETHODIMP COleDataSource::XDataObject::GetDataHere(FORMATETC* pFormatEtc, STGMEDIUM* pMedium)
{
    return AfxComGuard([&]() -> HRESULT { return m_pThis->GetData(pFormatEtc, pMedium, TRUE); }, E_UNEXPECTED);
}

STDMETHODIMP COleDataSource::XDataObject::QueryGetData(FORMATETC* pFormatEtc)
{
    if (pFormatEtc == nullptr)
        return E_POINTER;
    // Answers from the list alone without rendering, so GetData can still fail later for a delayed
    // format that this reports as available.
    return m_pThis->Lookup(pFormatEtc, FALSE) != nullptr ? S_OK : DV_E_FORMATETC;
}

STDMETHODIMP COleDataSource::XDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pFormatEtcOut)
{
    if (pFormatEtcOut != nullptr)
        pFormatEtcOut->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

STDMETHODIMP COleDataSource::XDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

STDMETHODIMP COleDataSource::XDataObject::EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppEnum)
{
    if (ppEnum == nullptr)
        return E_POINTER;
    *ppEnum = nullptr;
    if (dwDirection != DATADIR_GET)
        return E_NOTIMPL;
    return AfxComGuard(
        [&]() -> HRESULT {
            std::vector<FORMATETC> formats;
            // Delayed formats are listed along with cached ones, in the order of m_entries, and
            // nothing is rendered for it.
            for (const Entry& entry : m_pThis->m_entries)
                formats.push_back(entry.formatEtc);
            return AfxCreateFormatEnumerator(formats, ppEnum);
        },
        E_UNEXPECTED);
}

STDMETHODIMP COleDataSource::XDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP COleDataSource::XDataObject::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }

STDMETHODIMP COleDataSource::XDataObject::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }
