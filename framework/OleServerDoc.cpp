/*
 * Lets a container hold a document as one COM object. GetObjectInterface makes the CServerObject
 * on demand; the container's calls enter there and go on to the document, while SaveEmbedding and
 * the Notify methods go the other way, through the site and the advise holders kept in that
 * object. Object and document point at each other without a reference, so whichever ends first
 * clears both pointers: Release when the last reference goes, the document's destructor when the
 * document is closed first. Each document also holds a lock on the program for as long as it
 * lives.
 */
#include "framework/OleServerDoc.h"

#include "framework/ComGuard.h"
#include "framework/MsgMap.h"
#include "framework/FrameworkIds.h"
#include "framework/FrameWnd.h"
#include "framework/OleServerItem.h"
#include "framework/View.h"
#include "framework/WinApp.h"

IMPLEMENT_DYNAMIC(COleServerDoc, COleDocument)

namespace {

// Each COleServerDoc adds one in its constructor and takes it back in its destructor.
LONG g_nOleLocks = 0;
// While this is TRUE, as it is at the start, running out of locks does not close the program.
BOOL g_bOleUserCtrl = TRUE;

// Holds an interface pointer of the document's object, released with it.
template <class I>
void ReleaseInterface(I*& p)
{
    // The caller's pointer is cleared before Release, so code that runs inside Release cannot come
    // back to the old one, and a second call does nothing.
    if (p != nullptr) {
        I* pOld = p;
        p = nullptr;
        pOld->Release();
    }
}

} // namespace

void AfxOleLockApp() { ++g_nOleLocks; }

void AfxOleUnlockApp()
{
    // The count stops at zero, so a surplus unlock cannot make it negative. With two documents and
    // user control off, the first unlock goes from 2 to 1 and returns; the second reaches 0 and
    // closes the main window.
    if (g_nOleLocks > 0)
        --g_nOleLocks;
    if (g_nOleLocks != 0 || g_bOleUserCtrl)
        return;
    // Started for containers and none needs us now.
    CWinApp* pApp = AfxGetApp();
    // Posted, not sent: the document's destructor calls this function and has to finish before the
    // window starts to close.
    if (pApp != nullptr && pApp->m_pMainWnd != nullptr && pApp->m_pMainWnd->m_hWnd != nullptr)
        ::PostMessageA(pApp->m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
}

LONG AfxOleGetLockCount() { return g_nOleLocks; }
// Changing the flag closes nothing by itself; the next AfxOleUnlockApp looks at it.
void AfxOleSetUserCtrl(BOOL bUserCtrl) { g_bOleUserCtrl = bUserCtrl; }
BOOL AfxOleGetUserCtrl() { return g_bOleUserCtrl; }

// ---- The document's OLE object ----

class COleServerDoc::CServerObject : public IOleObject, public IDataObject, public IPersistStorage {
public:
    virtual ~CServerObject() = default;
    explicit CServerObject(COleServerDoc* pDocument) : m_pDocument(pDocument) {}

    // Carries no reference. Methods that need the document test it first, because the container
    // may still call after the document is gone.
    COleServerDoc* m_pDocument; // null once the document went
    LPOLECLIENTSITE m_lpClientSite = nullptr;
    // Both advise holders are made on demand, by the first Advise and the first DAdvise, and stay
    // null until then.
    LPOLEADVISEHOLDER m_lpOleAdvise = nullptr;
    LPDATAADVISEHOLDER m_lpDataAdvise = nullptr;
    LPSTORAGE m_lpStorage = nullptr; // the container's, between Load/InitNew and HandsOff
    BOOL m_bInClose = FALSE;

    void ReleaseAll()
    {
        ReleaseInterface(m_lpClientSite);
        ReleaseInterface(m_lpOleAdvise);
        ReleaseInterface(m_lpDataAdvise);
        ReleaseInterface(m_lpStorage);
    }

    // ---- IUnknown ----
    STDMETHODIMP QueryInterface(REFIID riidAt, void** ppv) override
    {
        const IID riid = AfxCopyIid(&riidAt);
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        // COM tells objects apart by their IUnknown pointer, so it has to be the same one each
        // time. With three interface bases, the cast to IOleObject settles which.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleObject))
            *ppv = static_cast<IOleObject*>(this);
        else if (IsEqualIID(riid, IID_IDataObject))
            *ppv = static_cast<IDataObject*>(this);
        else if (IsEqualIID(riid, IID_IPersistStorage) || IsEqualIID(riid, IID_IPersist))
            *ppv = static_cast<IPersistStorage*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_nRef)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG nRef = ::InterlockedDecrement(&m_nRef);
        if (nRef != 0)
            return static_cast<ULONG>(nRef);
        ReleaseAll();
        // Both pointers are cut before OnFinalRelease, which may close and delete the document:
        // its destructor then finds no object to let go of. If the document went first,
        // m_pDocument is null and only the object is deleted.
        if (COleServerDoc* pDocument = m_pDocument) {
            m_pDocument = nullptr;
            pDocument->m_pObject = nullptr;
            AfxComGuard(
                [&] {
                    pDocument->OnFinalRelease();
                    return 0;
                },
                0);
        }
        delete this;
        return 0;
    }

    // ---- IOleObject ----
    STDMETHODIMP SetClientSite(LPOLECLIENTSITE pClientSite) override
    {
        // The new site gets its reference before the old one loses its own, so setting the same
        // site again cannot destroy it in between.
        if (pClientSite != nullptr)
            pClientSite->AddRef();
        ReleaseInterface(m_lpClientSite);
        m_lpClientSite = pClientSite;
        return S_OK;
    }
    STDMETHODIMP GetClientSite(LPOLECLIENTSITE* ppClientSite) override
    {
        if (ppClientSite == nullptr)
            return E_POINTER;
        *ppClientSite = m_lpClientSite;
        if (m_lpClientSite != nullptr)
            m_lpClientSite->AddRef();
        return S_OK;
    }
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return m_pDocument ? S_OK : E_UNEXPECTED; }
    STDMETHODIMP Close(DWORD dwSaveOption) override
    {
        COleServerDoc* pDocument = m_pDocument;
        // A Close from within a Close, or one after the document went, succeeds and does nothing.
        if (pDocument == nullptr || m_bInClose)
            return S_OK;
        AddRef(); // the container may let go of us while we close
        // The flag also keeps the document's destructor from disconnecting the object while this
        // call still has to be answered.
        m_bInClose = TRUE;
        const HRESULT hr = AfxComGuard(
            [&]() -> HRESULT {
                // OLECLOSE_PROMPTSAVE saves without a question, just like OLECLOSE_SAVEIFDIRTY.
                // When the save fails, the window stays and no close notice goes out.
                if (dwSaveOption != OLECLOSE_NOSAVE && pDocument->IsModified() && !pDocument->SaveEmbedding())
                    return OLE_E_PROMPTSAVECANCELLED;
                // The windows go at once; the document itself closes when
                // the container lets go of the object. Closing it here could
                // end the program before the answer to this call is out.
                if (pDocument->IsEmbedded())
                    pDocument->ShowDocument(FALSE);
                pDocument->NotifyClosed();
                return S_OK;
            },
            E_UNEXPECTED);
        m_bInClose = FALSE;
        // This may drop the last reference and delete the object, so no member is touched
        // afterwards and the result is kept in a local.
        Release();
        return hr;
    }
    STDMETHODIMP SetMoniker(DWORD, LPMONIKER) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, LPMONIKER* ppmk) override
    {
        if (ppmk != nullptr)
            *ppmk = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP InitFromData(LPDATAOBJECT, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, LPDATAOBJECT* ppDataObject) override
    {
        if (ppDataObject != nullptr)
            *ppDataObject = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP DoVerb(LONG iVerb, LPMSG, LPOLECLIENTSITE, LONG, HWND, LPCRECT) override
    {
        COleServerDoc* pDocument = m_pDocument;
        if (pDocument == nullptr)
            return OLE_E_NOTRUNNING;
        return AfxComGuard(
            [&]() -> HRESULT {
                switch (iVerb) {
                case OLEIVERB_HIDE:
                    pDocument->ShowDocument(FALSE);
                    return S_OK;
                case OLEIVERB_PRIMARY:
                case OLEIVERB_SHOW:
                case OLEIVERB_OPEN:
                    break;
                case OLEIVERB_UIACTIVATE:
                case OLEIVERB_INPLACEACTIVATE:
                    // The diagram always opens in its own window.
                    return OLEOBJ_S_CANNOT_DOVERB_NOW;
                default:
                    // Verb -6 ends here and shows nothing. Verb 1 opens the document and returns
                    // S_OK; verb 2 opens it too but returns OLEOBJ_S_INVALIDVERB, which is a
                    // success code.
                    if (iVerb < 0)
                        return E_NOTIMPL;
                    break;
                }
                COleServerItem* pItem = pDocument->GetEmbeddedItem();
                if (pItem == nullptr)
                    return E_UNEXPECTED;
                pItem->OnShow();
                // A verb of our own list beyond the primary one opens too.
                return iVerb > 1 ? OLEOBJ_S_INVALIDVERB : S_OK;
            },
            E_UNEXPECTED);
    }
    STDMETHODIMP EnumVerbs(LPENUMOLEVERB* ppEnum) override
    {
        if (ppEnum != nullptr)
            *ppEnum = nullptr;
        // OLE_S_USEREG sends OLE's default handler to the registry entries of the class for the
        // answer. GetUserType, GetMiscStatus and EnumFormatEtc answer in the same way.
        return OLE_S_USEREG;
    }
    STDMETHODIMP Update() override { return m_pDocument ? S_OK : OLE_E_NOTRUNNING; }
    STDMETHODIMP IsUpToDate() override { return m_pDocument ? S_OK : OLE_E_NOTRUNNING; }
    STDMETHODIMP GetUserClassID(CLSID* pClsid) override { return GetClassID(pClsid); }
    STDMETHODIMP GetUserType(DWORD, LPOLESTR* ppszUserType) override
    {
        if (ppszUserType != nullptr)
            *ppszUserType = nullptr;
        return OLE_S_USEREG;
    }
    STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return E_FAIL; }
    STDMETHODIMP GetExtent(DWORD dwDrawAspect, SIZEL* pSizel) override
    {
        if (pSizel == nullptr)
            return E_POINTER;
        COleServerDoc* pDocument = m_pDocument;
        if (pDocument == nullptr)
            return OLE_E_NOTRUNNING;
        return AfxComGuard(
            [&]() -> HRESULT {
                COleServerItem* pItem = pDocument->GetEmbeddedItem();
                SIZE size = {0, 0};
                // The item fills a local first, so the caller's size is written only on success.
                if (pItem == nullptr || !pItem->OnGetExtent(static_cast<DVASPECT>(dwDrawAspect), size))
                    return E_FAIL;
                pSizel->cx = size.cx;
                pSizel->cy = size.cy;
                return S_OK;
            },
            E_UNEXPECTED);
    }
    STDMETHODIMP Advise(LPADVISESINK pAdvSink, DWORD* pdwConnection) override
    {
        if (m_lpOleAdvise == nullptr && FAILED(::CreateOleAdviseHolder(&m_lpOleAdvise)))
            return E_OUTOFMEMORY;
        return m_lpOleAdvise->Advise(pAdvSink, pdwConnection);
    }
    STDMETHODIMP Unadvise(DWORD dwConnection) override
    {
        // Without a holder no connection was ever given out, so there is none to end.
        return m_lpOleAdvise != nullptr ? m_lpOleAdvise->Unadvise(dwConnection) : OLE_E_NOCONNECTION;
    }
    STDMETHODIMP EnumAdvise(LPENUMSTATDATA* ppEnum) override
    {
        if (ppEnum == nullptr)
            return E_POINTER;
        *ppEnum = nullptr;
        return m_lpOleAdvise != nullptr ? m_lpOleAdvise->EnumAdvise(ppEnum) : S_OK;
    }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* pdwStatus) override
    {
        if (pdwStatus != nullptr)
            *pdwStatus = 0;
        return OLE_S_USEREG;
    }
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // ---- IDataObject: the presentation ----
    static BOOL IsPresentation(const FORMATETC* pFormat)
    {
        if (pFormat == nullptr || (pFormat->dwAspect & DVASPECT_CONTENT) == 0)
            return FALSE;
        // Format and medium have to match. CF_ENHMETAFILE with TYMED_ENHMF | TYMED_MFPICT is
        // accepted, since one fitting bit is enough; with TYMED_MFPICT alone it is refused.
        return (pFormat->cfFormat == CF_ENHMETAFILE && (pFormat->tymed & TYMED_ENHMF) != 0) ||
               (pFormat->cfFormat == CF_METAFILEPICT && (pFormat->tymed & TYMED_MFPICT) != 0);
    }
    STDMETHODIMP GetData(FORMATETC* pFormat, STGMEDIUM* pMedium) override
    {
        if (pFormat == nullptr || pMedium == nullptr)
            return E_POINTER;
        COleServerDoc* pDocument = m_pDocument;
        if (pDocument == nullptr)
            return OLE_E_NOTRUNNING;
        // Past this test cfFormat has one of two values, so whatever is not an enhanced metafile
        // below is a metafile picture.
        if (!IsPresentation(pFormat))
            return DV_E_FORMATETC;
        return AfxComGuard(
            [&]() -> HRESULT {
                COleServerItem* pItem = pDocument->GetEmbeddedItem();
                if (pItem == nullptr)
                    return E_UNEXPECTED;
                *pMedium = STGMEDIUM{};
                // The medium has just been zeroed. Its pUnkForRelease is therefore null, which
                // makes the receiver the owner of the handle, to be freed with ReleaseStgMedium.
                if (pFormat->cfFormat == CF_ENHMETAFILE) {
                    pMedium->hEnhMetaFile = pItem->RenderEnhMetaFile();
                    pMedium->tymed = TYMED_ENHMF;
                    return pMedium->hEnhMetaFile != nullptr ? S_OK : E_OUTOFMEMORY;
                }
                pMedium->hMetaFilePict = pItem->RenderMetaFilePict();
                pMedium->tymed = TYMED_MFPICT;
                return pMedium->hMetaFilePict != nullptr ? S_OK : E_OUTOFMEMORY;
            },
            E_UNEXPECTED);
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    STDMETHODIMP QueryGetData(FORMATETC* pFormat) override
    {
        if (m_pDocument == nullptr)
            return OLE_E_NOTRUNNING;
        return IsPresentation(pFormat) ? S_OK : DV_E_FORMATETC;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pFormatOut) override
    {
        // The return value says that the format given is already the canonical one; the target
        // device in the output must be null even so.
        if (pFormatOut != nullptr)
            pFormatOut->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, LPENUMFORMATETC* ppEnum) override
    {
        if (ppEnum != nullptr)
            *ppEnum = nullptr;
        return OLE_S_USEREG;
    }
    STDMETHODIMP DAdvise(FORMATETC* pFormat, DWORD advf, LPADVISESINK pAdvSink, DWORD* pdwConnection) override
    {
        if (m_lpDataAdvise == nullptr && FAILED(::CreateDataAdviseHolder(&m_lpDataAdvise)))
            return E_OUTOFMEMORY;
        // The holder needs our IDataObject because a sink that asks for ADVF_PRIMEFIRST is sent
        // the data at once.
        return m_lpDataAdvise->Advise(static_cast<IDataObject*>(this), pFormat, advf, pAdvSink, pdwConnection);
    }
    STDMETHODIMP DUnadvise(DWORD dwConnection) override
    {
        return m_lpDataAdvise != nullptr ? m_lpDataAdvise->Unadvise(dwConnection) : OLE_E_NOCONNECTION;
    }
    STDMETHODIMP EnumDAdvise(LPENUMSTATDATA* ppEnum) override
    {
        if (ppEnum == nullptr)
            return E_POINTER;
        *ppEnum = nullptr;
        return m_lpDataAdvise != nullptr ? m_lpDataAdvise->EnumAdvise(ppEnum) : OLE_E_ADVISENOTSUPPORTED;
    }

    // ---- IPersistStorage ----
    STDMETHODIMP GetClassID(CLSID* pClsid) override
    {
        // Once the document is gone the answer is CLSID_NULL, still with S_OK. GetUserClassID
        // comes here too.
        if (pClsid == nullptr)
            return E_POINTER;
        *pClsid = m_pDocument != nullptr ? m_pDocument->m_clsid : CLSID_NULL;
        return S_OK;
    }
    STDMETHODIMP IsDirty() override { return m_pDocument != nullptr && m_pDocument->IsModified() ? S_OK : S_FALSE; }
    STDMETHODIMP InitNew(LPSTORAGE pStg) override
    {
        if (pStg == nullptr)
            return E_POINTER;
        HoldStorage(pStg);
        return m_pDocument != nullptr ? S_OK : E_UNEXPECTED;
    }
    STDMETHODIMP Load(LPSTORAGE pStg) override
    {
        if (pStg == nullptr)
            return E_POINTER;
        COleServerDoc* pDocument = m_pDocument;
        if (pDocument == nullptr)
            return E_UNEXPECTED;
        const HRESULT hr = AfxComGuard(
            [&]() -> HRESULT {
                pDocument->OnLoadEmbedding(pStg);
                return S_OK;
            },
            STG_E_READFAULT);
        // Kept only after a successful read, so a failed Load leaves the storage held before.
        // During the read the document reaches the new one through m_lpRootStg.
        if (SUCCEEDED(hr))
            HoldStorage(pStg);
        return hr;
    }
    STDMETHODIMP Save(LPSTORAGE pStg, BOOL fSameAsLoad) override
    {
        if (pStg == nullptr)
            return E_POINTER;
        COleServerDoc* pDocument = m_pDocument;
        if (pDocument == nullptr)
            return E_UNEXPECTED;
        return AfxComGuard(
            [&]() -> HRESULT {
                // The storage is only lent to the document for the time of the save. Save does not
                // hold on to it; a new storage to keep arrives through SaveCompleted.
                pDocument->m_lpRootStg = pStg;
                // m_lpRootStg has no reference of its own here, so it must be cleared on failure
                // as well, or it would still point at the container's storage after this call. The
                // exception then goes on to AfxComGuard.
                try {
                    pDocument->SaveToStorage(pStg);
                } catch (...) {
                    pDocument->m_lpRootStg = nullptr;
                    throw;
                }
                pDocument->m_lpRootStg = nullptr;
                // A save into another storage leaves the document modified until SaveCompleted
                // passes a storage.
                if (fSameAsLoad)
                    pDocument->SetModifiedFlag(FALSE);
                return S_OK;
            },
            STG_E_WRITEFAULT);
    }
    STDMETHODIMP SaveCompleted(LPSTORAGE pStgNew) override
    {
        // A null pStgNew leaves both the held storage and the modified flag as they are.
        if (pStgNew != nullptr) {
            HoldStorage(pStgNew);
            if (m_pDocument != nullptr)
                m_pDocument->SetModifiedFlag(FALSE);
        }
        return S_OK;
    }
    STDMETHODIMP HandsOffStorage() override
    {
        // From here on no storage is held until SaveCompleted, Load or InitNew brings one. Save
        // can still run, as it works on the storage it is given.
        ReleaseInterface(m_lpStorage);
        return S_OK;
    }

private:
    void HoldStorage(LPSTORAGE pStg)
    {
        // Referenced first because the container may pass the storage already held; releasing that
        // one first could destroy it.
        pStg->AddRef();
        ReleaseInterface(m_lpStorage);
        m_lpStorage = pStg;
    }

    // Starts at 0, so whoever makes the object has to take a reference before anything else can
    // release one.
    LONG m_nRef = 0;
};

// ---- The document ----

COleServerDoc::COleServerDoc() { AfxOleLockApp(); }

COleServerDoc::~COleServerDoc()
{
    if (CServerObject* pObject = m_pObject) {
        // The container keeps its pointer; every call from now on fails.
        pObject->AddRef();
        // Has to come while m_pObject is still set, because NotifyClosed finds the sinks through
        // it.
        NotifyClosed();
        // With this null, the Release below cannot call OnFinalRelease on a document that is
        // already being destroyed.
        pObject->m_pDocument = nullptr;
        m_pObject = nullptr;
        // Cuts the connections of containers in other processes. During Close this is left out,
        // since the answer to that call still has to travel over them.
        if (!pObject->m_bInClose)
            ::CoDisconnectObject(static_cast<IOleObject*>(pObject), 0);
        pObject->Release();
    }
    if (m_pEmbeddedItem != nullptr) {
        // The links in both directions are cut before the deletion, so neither side can follow a
        // pointer to the other. An item that is not auto-delete is left alive, without a document.
        COleServerItem* pItem = m_pEmbeddedItem;
        m_pEmbeddedItem = nullptr;
        pItem->m_pDocument = nullptr;
        if (pItem->IsAutoDelete())
            delete pItem;
    }
    AfxOleUnlockApp();
}

COleServerItem* COleServerDoc::GetEmbeddedItem()
{
    // A null from OnGetEmbeddedItem is not remembered; the next call asks again.
    if (m_pEmbeddedItem == nullptr)
        m_pEmbeddedItem = OnGetEmbeddedItem();
    return m_pEmbeddedItem;
}

void COleServerDoc::OnItemDeleted(COleServerItem* pItem)
{
    // Once the cached item is forgotten, GetEmbeddedItem makes a new one when it is next asked.
    // Other items leave the cache alone.
    if (m_pEmbeddedItem == pItem)
        m_pEmbeddedItem = nullptr;
}

HRESULT COleServerDoc::GetObjectInterface(REFIID riid, void** ppv)
{
    if (m_pObject == nullptr)
        m_pObject = new CServerObject(this);
    CServerObject* pObject = m_pObject;
    // A new object counts 0. This makes it 1, a successful query 2, and the Release below 1 again,
    // which is the caller's. After a failed query the Release reaches 0 and may even close the
    // document, so only locals are used from there on.
    pObject->AddRef();
    const HRESULT hr = pObject->QueryInterface(riid, ppv);
    pObject->Release(); // a failed query of a new object lets the document go
    return hr;
}

LPOLECLIENTSITE COleServerDoc::GetClientSite() const { return m_pObject ? m_pObject->m_lpClientSite : nullptr; }

void COleServerDoc::NotifyChanged(DVASPECT)
{
    // The holder passes the notice to its sinks and fetches the picture through GetData for those
    // that want data with it.
    if (m_pObject != nullptr && m_pObject->m_lpDataAdvise != nullptr)
        m_pObject->m_lpDataAdvise->SendOnDataChange(static_cast<IDataObject*>(m_pObject), 0, 0);
}

void COleServerDoc::NotifySaved()
{
    if (m_pObject != nullptr && m_pObject->m_lpOleAdvise != nullptr)
        m_pObject->m_lpOleAdvise->SendOnSave();
}

void COleServerDoc::NotifyClosed()
{
    if (m_pObject != nullptr && m_pObject->m_lpOleAdvise != nullptr)
        m_pObject->m_lpOleAdvise->SendOnClose();
}

BOOL COleServerDoc::SaveEmbedding()
{
    LPOLECLIENTSITE lpSite = GetClientSite();
    if (lpSite == nullptr)
        return FALSE;
    // Held until SaveObject returns, because the container calls back into the object meanwhile
    // and could set another site.
    lpSite->AddRef();
    // The container's cache takes the new picture before it saves.
    NotifyChanged(DVASPECT_CONTENT);
    // The modified flag is cleared in the calls this brings about, Save or SaveCompleted, and not
    // here.
    const HRESULT hr = lpSite->SaveObject();
    lpSite->Release();
    if (FAILED(hr))
        return FALSE;
    // Sent only after the container accepted the save, so sinks never hear of one that failed.
    NotifySaved();
    return TRUE;
}

void COleServerDoc::ShowDocument(BOOL bShow)
{
    POSITION pos = GetFirstViewPosition();
    CView* pView = pos != nullptr ? GetNextView(pos) : nullptr;
    // The first view's frame stands for the document. Without a view, or with one that has no
    // window yet, only the main window and the site are dealt with.
    CFrameWnd* pFrame = pView != nullptr && pView->m_hWnd != nullptr ? pView->GetParentFrame() : nullptr;
    CWinApp* pApp = AfxGetApp();
    HWND hMain = pApp != nullptr && pApp->m_pMainWnd != nullptr ? pApp->m_pMainWnd->m_hWnd : nullptr;
    if (bShow) {
        // The main window comes first, since a frame inside it cannot be seen while it is hidden.
        if (hMain != nullptr && !::IsWindowVisible(hMain))
            ::ShowWindow(hMain, SW_SHOW);
        if (pFrame != nullptr)
            pFrame->ActivateFrame(SW_SHOW);
        if (hMain != nullptr)
            ::SetForegroundWindow(hMain);
    } else {
        // A frame that is itself the main window is passed over here; whether that one is hidden
        // depends on the user control test below.
        if (pFrame != nullptr && pFrame->m_hWnd != hMain)
            ::ShowWindow(pFrame->m_hWnd, SW_HIDE);
        // A program started for containers keeps its window only for them.
        if (hMain != nullptr && !AfxOleGetUserCtrl())
            ::ShowWindow(hMain, SW_HIDE);
    }
    // ShowObject asks the container to bring the object into view, so it is sent only when
    // showing. OnShowWindow goes out both ways and lets the container mark the object while its
    // window is open.
    if (LPOLECLIENTSITE lpSite = GetClientSite()) {
        lpSite->AddRef();
        if (bShow)
            lpSite->ShowObject();
        lpSite->OnShowWindow(bShow);
        lpSite->Release();
    }
}

BEGIN_MESSAGE_MAP(COleServerDoc, COleDocument)
ON_COMMAND(ID_FILE_UPDATE, &COleServerDoc::OnUpdateDocument)
ON_COMMAND(ID_FILE_SAVE_COPY_AS, &COleServerDoc::OnFileSaveCopyAs)
END_MESSAGE_MAP()

void COleServerDoc::OnUpdateDocument()
{
    if (IsEmbedded())
        SaveEmbedding();
    else
        DoFileSave();
}

void COleServerDoc::OnFileSaveCopyAs()
{
    // Read before the save and put back after it, so that writing a copy does not make unsaved
    // changes count as saved.
    const BOOL bModified = IsModified();
    DoSave(nullptr, FALSE);
    SetModifiedFlag(bModified);
}

BOOL COleServerDoc::DoFileSave()
{
    if (!IsEmbedded())
        return COleDocument::DoFileSave();
    return SaveEmbedding();
}

BOOL COleServerDoc::SaveModified()
{
    if (!IsEmbedded())
        return COleDocument::SaveModified();
    // An embedded document asks the user nothing here: its changes go straight to the container.
    if (IsModified())
        SaveEmbedding();
    return TRUE;
}

void COleServerDoc::OnLoadEmbedding(LPSTORAGE lpStorage)
{
    // The old contents go before the read, so they are already lost when the read fails.
    DeleteContents();
    m_lpRootStg = lpStorage;
    try {
        LoadFromStorage(lpStorage);
    } catch (...) {
        m_lpRootStg = nullptr;
        throw;
    }
    m_lpRootStg = nullptr;
    // Comes after the read, whose steps may set the flag, so that IsDirty answers S_FALSE for a
    // freshly loaded object.
    SetModifiedFlag(FALSE);
    UpdateAllViews(nullptr);
}

void COleServerDoc::OnFinalRelease()
{
    // Release has already unlinked the object. A document that is not embedded stays open, and the
    // next GetObjectInterface makes a new object for it.
    if (IsEmbedded())
        OnCloseDocument();
}
