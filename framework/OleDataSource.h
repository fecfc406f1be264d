// COleDataSource: data the program offers to the clipboard or to a drag, as
// an IDataObject. Data is either cached (a global block, or any storage
// medium, handed over to the source) or rendered when asked for (delayed
// rendering through the OnRender functions). A source made with new and put
// on the clipboard belongs to the clipboard from then on and deletes itself
// when the clipboard lets it go; one on the stack serves a drag.
#pragma once

#include "framework/DropEffect.h"

#include <vector>

#include "framework/CmdTarget.h"

class CFile;
class COleDropSource;

class COleDataSource : public CCmdTarget {
    DECLARE_DYNAMIC(COleDataSource)
public:
    COleDataSource();
    ~COleDataSource() override;
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Offers hGlobal (the source owns it from now on) under cfFormat, or
    // under lpFormatEtc (its tymed must include TYMED_HGLOBAL).
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = nullptr);
    // Offers a storage medium (the source owns it and releases it).
    void CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = nullptr);
    // Offers cfFormat, rendered by OnRenderData when a reader asks.
    void DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    // As DelayRenderData, rendered through OnRenderFileData into a memory
    // file or the reader's stream.
    void DelayRenderFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    // Forgets every format offered.
    void Empty();

    // Puts the source on the clipboard, which owns it from then on (a
    // source made with new). FALSE when the clipboard refused it.
    BOOL SetClipboard();
    // Makes the clipboard keep its own copies of the data when the source
    // that is on it goes (at the end of the program).
    static void PASCAL FlushClipboard();
    // The source of this thread that is on the clipboard, or null.
    static COleDataSource* PASCAL GetClipboardOwner();

    // Runs the drag loop with this data; answers the drop effect the target
    // chose (DROPEFFECT_NONE when the drag was cancelled or refused). When
    // lpRectStartDrag is given, the drag begins only once the mouse leaves
    // that rectangle (screen coordinates) with the button down.
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          LPCRECT lpRectStartDrag = nullptr, COleDropSource* pDropSource = nullptr);

    // The COM face of the source, with a reference for the caller.
    LPDATAOBJECT GetDataObject();

    // Delayed rendering. The global form: *phGlobal is null, or a block of
    // the reader's to fill (GetDataHere); answer TRUE when rendered.
    virtual BOOL OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal);
    // Writes the data into pFile; answer TRUE when rendered.
    virtual BOOL OnRenderFileData(LPFORMATETC lpFormatEtc, CFile* pFile);
    // Any medium; the default tries the global and the file forms.
    virtual BOOL OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium);

    // Reference counting of the COM face. The maker holds the first
    // reference (never released for a source on the stack); when the last
    // one goes, the source deletes itself.
    ULONG InternalAddRef();
    ULONG InternalRelease();

private:
    struct Entry {
        FORMATETC formatEtc{};
        STGMEDIUM medium{};
        BOOL bDelayed = FALSE;
        BOOL bFile = FALSE;
    };
    Entry* Lookup(const FORMATETC* lpFormatEtc, BOOL bForGetDataHere);
    static FORMATETC MakeFormatEtc(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc, DWORD tymed);
    void AddEntry(Entry entry);
    HRESULT GetData(const FORMATETC* lpFormatEtc, STGMEDIUM* lpStgMedium, BOOL bHere);

    // The IDataObject readers see. Every call is answered without letting
    // an exception out to the caller.
    struct XDataObject : public IDataObject {
        COleDataSource* m_pThis = nullptr;
        STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
        STDMETHOD_(ULONG, AddRef)() override;
        STDMETHOD_(ULONG, Release)() override;
        STDMETHOD(GetData)(FORMATETC* pFormatEtc, STGMEDIUM* pMedium) override;
        STDMETHOD(GetDataHere)(FORMATETC* pFormatEtc, STGMEDIUM* pMedium) override;
        STDMETHOD(QueryGetData)(FORMATETC* pFormatEtc) override;
        STDMETHOD(GetCanonicalFormatEtc)(FORMATETC* pFormatEtcIn, FORMATETC* pFormatEtcOut) override;
        STDMETHOD(SetData)(FORMATETC* pFormatEtc, STGMEDIUM* pMedium, BOOL fRelease) override;
        STDMETHOD(EnumFormatEtc)(DWORD dwDirection, IEnumFORMATETC** ppEnum) override;
        STDMETHOD(DAdvise)(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override;
        STDMETHOD(DUnadvise)(DWORD) override;
        STDMETHOD(EnumDAdvise)(IEnumSTATDATA**) override;
    } m_xDataObject;

    std::vector<Entry> m_entries;
    LONG m_dwRef = 1;
};

// An enumerator over a list of formats, for data objects of our own.
HRESULT AfxCreateFormatEnumerator(const std::vector<FORMATETC>& formats, IEnumFORMATETC** ppEnum);
