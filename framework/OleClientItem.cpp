/*
 * Keeps an embedded or linked OLE object for a container document: a private in-memory compound
 * file holds the object's bytes, and a COM site receives the object's callbacks. The creation
 * routes first make a fresh storage and site, let OLE build the object into them, then finish with
 * one shared step that hooks up notifications or cleans up. Callbacks reach the item through the
 * site until it is detached, and a change of view marks the document modified. Serialization
 * copies the private storage to a sub-storage of the document's root storage, or writes its bytes
 * into the archive when there is no root. Loading copies the bytes back into a new private storage
 * before the object is loaded from it. A separate helper walks the COM classes registered on the
 * machine.
 */
#include "framework/OleClientItem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/ArchiveGrowingRead.h"
#include "framework/ComGuard.h"
#include "framework/DC.h"
#include "framework/GlobalBlock.h"
#include "framework/OleDataObject.h"
#include "framework/OleDocument.h"

IMPLEMENT_DYNAMIC(COleClientItem, CObject)

namespace {

// Where an item record says its storage is.
enum : DWORD { kStorageNone = 0, kStorageEmbedding = 1, kStorageInline = 2 };

// A compound file is made of whole sectors; inline bytes that are not are
// refused before the system's reader sees them.
const DWORD kClientSector = 512;

// The name of an item's sub-storage in its document's root storage.
void EmbeddingName(DWORD dwItemNumber, OLECHAR* pszName, size_t nChars)
{
    // The longest result is 10 characters of prefix, 10 digits and the terminator, 21 in all. That
    // fits both this buffer and the 32-character limit, terminator included, on element names in a
    // compound file.
    char sz[32];
    std::snprintf(sz, sizeof(sz), "Embedding %lu", static_cast<unsigned long>(dwItemNumber));
    ::MultiByteToWideChar(CP_ACP, 0, sz, -1, pszName, static_cast<int>(nChars));
}

void ThrowStorageFailure(CArchive& ar) { AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName); }

} // namespace

// The pointers are not owned: the constructor adds each item and the destructor takes it out. The
// vector is a function-local static, so it exists by the first call even if an item is constructed
// during static initialization.
std::vector<COleClientItem*>& COleClientItem::LiveItems()
{
    static std::vector<COleClientItem*> items;
    return items;
}

// The item's client site, in-place site and advise sink in one COM object.
// It lives as long as the object holds it; the item detaches it when it lets
// the object go.
class COleClientItem::CSite final : public IOleClientSite, public IAdviseSink, public IOleInPlaceSite {
public:
    explicit CSite(COleClientItem* pItem) : m_pItem(pItem) {}
    // After this the site may live on, because the object can still hold references to it. The
    // callbacks that need the item therefore test m_pItem first.
    void Detach() { m_pItem = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riidAt, void** ppv) override
    {
        const IID riid = AfxCopyIid(&riidAt);
        if (ppv == nullptr)
            return E_POINTER;
        // Each of the three bases carries its own IUnknown, so IUnknown is answered through the
        // client-site base every time. COM compares that pointer to decide whether two interfaces
        // belong to the same object.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite))
            *ppv = static_cast<IOleClientSite*>(this);
        else if (IsEqualIID(riid, IID_IAdviseSink))
            *ppv = static_cast<IAdviseSink*>(this);
        else if (IsEqualIID(riid, IID_IOleInPlaceSite) || IsEqualIID(riid, IID_IOleWindow))
            *ppv = static_cast<IOleInPlaceSite*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_nRefs)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG n = ::InterlockedDecrement(&m_nRefs);
        if (n == 0)
            delete this;
        return static_cast<ULONG>(n);
    }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override
    {
        // The object calls this when it wants its container to save it. The item writes the object
        // into its private storage, not into the document's file.
        return AfxComGuard(
            [&] {
                if (m_pItem == nullptr)
                    return E_FAIL;
                m_pItem->SaveObject();
                m_pItem->OnChange(OLE_SAVED, 0);
                return S_OK;
            },
            E_FAIL);
    }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** ppmk) override
    {
        if (ppmk)
            *ppmk = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** ppContainer) override
    {
        if (ppContainer)
            *ppContainer = nullptr;
        // With no container to hand out, an object cannot reach its neighbours through this site.
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL fShow) override
    {
        return AfxComGuard(
            [&] {
                if (m_pItem != nullptr)
                    m_pItem->SetItemState(fShow ? openState : loadedState);
                return S_OK;
            },
            S_OK);
    }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override
    {
        if (phwnd == nullptr)
            return E_POINTER;
        *phwnd = m_pItem != nullptr ? m_pItem->SiteWindow() : nullptr;
        return *phwnd != nullptr ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return S_OK; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override
    {
        // S_FALSE is the polite refusal here: the object then opens in its own window instead of
        // in place.
        return AfxComGuard([&] { return m_pItem != nullptr && m_pItem->CanActivate() ? S_OK : S_FALSE; }, S_FALSE);
    }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return ItemCall([](COleClientItem* p) { p->SiteActivated(); }); }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return ItemCall([](COleClientItem* p) { p->OnActivateUI(); }); }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                               LPRECT lprcPosRect, LPRECT lprcClipRect,
                                               LPOLEINPLACEFRAMEINFO lpFrameInfo) override
    {
        return AfxComGuard(
            [&] {
                if (m_pItem == nullptr)
                    return E_FAIL;
                return m_pItem->SiteGetWindowContext(ppFrame, ppDoc, lprcPosRect, lprcClipRect, lpFrameInfo);
            },
            E_FAIL);
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL fUndoable) override
    {
        return ItemCall([=](COleClientItem* p) { p->OnDeactivateUI(fUndoable); });
    }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override
    {
        return ItemCall([](COleClientItem* p) { p->SiteDeactivated(); });
    }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override
    {
        return ItemCall([](COleClientItem* p) { p->Deactivate(); });
    }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT lprcPosRect) override
    {
        return AfxComGuard(
            [&] { return m_pItem != nullptr && m_pItem->OnChangeItemPosition(lprcPosRect) ? S_OK : E_FAIL; }, E_FAIL);
    }

    // IAdviseSink
    void STDMETHODCALLTYPE OnDataChange(FORMATETC*, STGMEDIUM*) override {}
    // Arrives through the view advise set up in FinishCreate. It is reported as OLE_CHANGED, the
    // one code for which the item's OnChange marks the document modified.
    void STDMETHODCALLTYPE OnViewChange(DWORD dwAspect, LONG) override
    {
        AfxComGuard(
            [&] {
                if (m_pItem != nullptr)
                    m_pItem->OnChange(OLE_CHANGED, dwAspect);
                return 0;
            },
            0);
    }
    void STDMETHODCALLTYPE OnRename(IMoniker*) override
    {
        AfxComGuard(
            [&] {
                if (m_pItem != nullptr)
                    m_pItem->OnChange(OLE_RENAMED, 0);
                return 0;
            },
            0);
    }
    void STDMETHODCALLTYPE OnSave() override
    {
        AfxComGuard(
            [&] {
                if (m_pItem != nullptr)
                    m_pItem->OnChange(OLE_SAVED, 0);
                return 0;
            },
            0);
    }
    void STDMETHODCALLTYPE OnClose() override
    {
        AfxComGuard(
            [&] {
                if (m_pItem != nullptr) {
                    // SetItemState comes first so that whoever handles OLE_CLOSED already sees the
                    // item as loaded and no longer open.
                    m_pItem->SetItemState(loadedState);
                    m_pItem->OnChange(OLE_CLOSED, 0);
                }
                return 0;
            },
            0);
    }

private:
    // Private, so the site cannot sit on the stack or be deleted from outside: only the last
    // Release destroys it.
    virtual ~CSite() = default;
    // Shared path for the callbacks that merely forward to the item. A detached site answers
    // E_FAIL without running the work; otherwise the result is S_OK, whatever the item's method
    // did.
    template <class F>
    HRESULT ItemCall(F work)
    {
        return AfxComGuard(
            [&] {
                if (m_pItem == nullptr)
                    return E_FAIL;
                work(m_pItem);
                return S_OK;
            },
            E_FAIL);
    }
    COleClientItem* m_pItem;
    // Starts at 1 for the item's own reference, which ReleaseAll gives back. Wrapping a new site
    // in another AddRef would keep it alive for good.
    LONG m_nRefs = 1;
};

COleClientItem::COleClientItem(COleDocument* pContainerDoc) : m_pDocument(pContainerDoc)
{
    // An item made without a document gets no number here; Serialize assigns one when it stores an
    // item whose number is 0.
    if (m_pDocument != nullptr)
        m_dwItemNumber = m_pDocument->GetNewItemNumber();
    LiveItems().push_back(this);
}

COleClientItem::~COleClientItem()
{
    auto& items = LiveItems();
    // The item leaves the list before it is torn down, so code walking the list during the
    // callbacks of ReleaseAll does not meet a half-destroyed item.
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
    ReleaseAll();
}

// Returns the item to the empty state and may be called on one that is already empty, since each
// part is tested and then cleared. The order matters: the object goes first because it uses the
// site and the storage, then the site, then the storage, and last the lock bytes beneath it.
void COleClientItem::ReleaseAll()
{
    // Deactivation runs while m_lpObject is still set, before the pointer is cleared below.
    if (IsInPlaceActive())
        Deactivate();
    ReleaseInPlace();
    if (m_lpObject != nullptr) {
        LPOLEOBJECT lpObject = m_lpObject;
        // The member is cleared before the calls below, because closing can call back into the
        // site, and the item should by then report no object.
        m_lpObject = nullptr;
        if (m_dwConnection != 0)
            lpObject->Unadvise(m_dwConnection);
        m_dwConnection = 0;
        LPVIEWOBJECT lpView = nullptr;
        if (SUCCEEDED(lpObject->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&lpView)))) {
            // A null sink ends the view advise made in FinishCreate. Without it the view could go
            // on holding a reference to the site.
            lpView->SetAdvise(m_nDrawAspect, 0, nullptr);
            lpView->Release();
        }
        lpObject->Close(OLECLOSE_NOSAVE);
        // Makes the object drop its reference to the site, which breaks the cycle between the two.
        lpObject->SetClientSite(nullptr);
        lpObject->Release();
    }
    if (m_pSite != nullptr) {
        m_pSite->Detach();
        m_pSite->Release();
        m_pSite = nullptr;
    }
    if (m_lpStorage != nullptr) {
        m_lpStorage->Release();
        m_lpStorage = nullptr;
    }
    if (m_lpLockBytes != nullptr) {
        m_lpLockBytes->Release();
        m_lpLockBytes = nullptr;
    }
    // Set directly and not through SetItemState, so emptying an item sends no OLE_CHANGED_STATE.
    m_nItemState = emptyState;
}

// Whatever the item held before is released first, so a creation that fails later leaves the item
// empty instead of restoring the old object.
BOOL COleClientItem::CreateStorage()
{
    ReleaseAll();
    // TRUE ties the global memory block to the lock bytes: it is freed with their last reference.
    if (FAILED(::CreateILockBytesOnHGlobal(nullptr, TRUE, &m_lpLockBytes)))
        return FALSE;
    if (FAILED(::StgCreateDocfileOnILockBytes(m_lpLockBytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                              &m_lpStorage))) {
        ReleaseAll();
        return FALSE;
    }
    m_pSite = new CSite(this);
    return TRUE;
}

// Common end of every creation route. On failure it releases what there is and leaves the item
// empty; on success it connects the notifications and marks the item loaded. Passing a failure
// code is also the way to undo CreateStorage.
BOOL COleClientItem::FinishCreate(HRESULT hr)
{
    if (FAILED(hr) || m_lpObject == nullptr) {
        // An object that comes with a failure code is released here, before ReleaseAll, so it is
        // neither closed nor unadvised: no connection was made to it yet.
        if (m_lpObject != nullptr) {
            m_lpObject->Release();
            m_lpObject = nullptr;
        }
        ReleaseAll();
        return FALSE;
    }
    m_lpObject->SetHostNames(L"Lorvane", L"Diagram");
    // This connection brings renames, saves and closes; changes of appearance come only through
    // the view advise below. The cookie is kept so that ReleaseAll can end it.
    m_lpObject->Advise(m_pSite, &m_dwConnection);
    LPVIEWOBJECT lpView = nullptr;
    if (SUCCEEDED(m_lpObject->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&lpView)))) {
        // Registered for the current m_nDrawAspect, so the aspect has to be settled before
        // FinishCreate runs.
        lpView->SetAdvise(m_nDrawAspect, 0, m_pSite);
        lpView->Release();
    }
    ::OleSetContainedObject(m_lpObject, TRUE);
    m_nItemState = loadedState;
    return TRUE;
}

BOOL COleClientItem::CreateNewItem(REFCLSID clsid)
{
    if (!CreateStorage())
        return FALSE;
    m_bLinked = FALSE;
    const HRESULT hr = ::OleCreate(clsid, IID_IOleObject, OLERENDER_DRAW, nullptr, m_pSite, m_lpStorage,
                                   reinterpret_cast<void**>(&m_lpObject));
    return FinishCreate(hr);
}

BOOL COleClientItem::CreateFromData(COleDataObject* pDataObject)
{
    LPDATAOBJECT lpData = pDataObject != nullptr ? pDataObject->GetIDataObject(FALSE) : nullptr;
    // The data object is checked before CreateStorage, so a null one returns FALSE and leaves the
    // present contents untouched.
    if (lpData == nullptr || !CreateStorage())
        return FALSE;
    m_bLinked = FALSE;
    const HRESULT hr = ::OleCreateFromData(lpData, IID_IOleObject, OLERENDER_DRAW, nullptr, m_pSite, m_lpStorage,
                                           reinterpret_cast<void**>(&m_lpObject));
    return FinishCreate(hr);
}

BOOL COleClientItem::CreateLinkFromData(COleDataObject* pDataObject)
{
    LPDATAOBJECT lpData = pDataObject != nullptr ? pDataObject->GetIDataObject(FALSE) : nullptr;
    if (lpData == nullptr || !CreateStorage())
        return FALSE;
    m_bLinked = TRUE;
    const HRESULT hr = ::OleCreateLinkFromData(lpData, IID_IOleObject, OLERENDER_DRAW, nullptr, m_pSite,
                                               m_lpStorage, reinterpret_cast<void**>(&m_lpObject));
    return FinishCreate(hr);
}

BOOL COleClientItem::CreateFromFile(LPCSTR lpszFileName, BOOL bLink)
{
    if (lpszFileName == nullptr || !CreateStorage())
        return FALSE;
    WCHAR wszFile[MAX_PATH];
    // The new storage exists by now, so a name that does not convert, such as one longer than
    // MAX_PATH allows, goes through FinishCreate to have it released.
    if (::MultiByteToWideChar(CP_ACP, 0, lpszFileName, -1, wszFile, MAX_PATH) == 0)
        return FinishCreate(E_INVALIDARG);
    m_bLinked = bLink;
    const HRESULT hr = bLink ? ::OleCreateLinkToFile(wszFile, IID_IOleObject, OLERENDER_DRAW, nullptr, m_pSite,
                                                     m_lpStorage, reinterpret_cast<void**>(&m_lpObject))
                             : ::OleCreateFromFile(CLSID_NULL, wszFile, IID_IOleObject, OLERENDER_DRAW, nullptr,
                                                   m_pSite, m_lpStorage, reinterpret_cast<void**>(&m_lpObject));
    return FinishCreate(hr);
}

BOOL COleClientItem::CreateCloneFrom(COleClientItem* pSrcItem)
{
    if (pSrcItem == nullptr || pSrcItem->m_lpStorage == nullptr)
        return FALSE;
    // Writes the source's unsaved edits into its storage first; the copy below reads the storage
    // and not the running object.
    pSrcItem->SaveObject();
    if (!CreateStorage())
        return FALSE;
    if (FAILED(pSrcItem->m_lpStorage->CopyTo(0, nullptr, nullptr, m_lpStorage))) {
        ReleaseAll();
        return FALSE;
    }
    // Copied before LoadObject, which registers the view advise for this aspect.
    m_nDrawAspect = pSrcItem->m_nDrawAspect;
    m_bLinked = pSrcItem->m_bLinked;
    LoadObject();
    // If the object cannot be loaded the result is FALSE, yet the copied storage stays in the
    // item.
    return m_lpObject != nullptr;
}

BOOL COleClientItem::CanPaste()
{
    // Registering a name that is already known returns the same number, so this matches formats
    // put there by other programs. A failed registration gives 0 and is skipped in the loop.
    const UINT formats[] = {::RegisterClipboardFormatA("Embedded Object"), ::RegisterClipboardFormatA("Embed Source"),
                            ::RegisterClipboardFormatA("Link Source"), CF_METAFILEPICT, CF_ENHMETAFILE, CF_DIB,
                            CF_BITMAP};
    for (UINT cf : formats)
        if (cf != 0 && ::IsClipboardFormatAvailable(cf))
            return TRUE;
    return FALSE;
}

// Does nothing when there is no object, so the storage of an item whose object could not be loaded
// keeps its bytes as read.
void COleClientItem::SaveObject()
{
    if (m_lpObject == nullptr || m_lpStorage == nullptr)
        return;
    LPPERSISTSTORAGE lpPersist = nullptr;
    if (FAILED(m_lpObject->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&lpPersist))))
        return;
    // TRUE says the target is the storage the object was loaded from, so it may write only what
    // changed. SaveCompleted with null then lets it write to that same storage again.
    if (SUCCEEDED(::OleSave(lpPersist, m_lpStorage, TRUE)))
        lpPersist->SaveCompleted(nullptr);
    lpPersist->Release();
    m_lpStorage->Commit(STGC_DEFAULT);
}

void COleClientItem::LoadObject()
{
    if (m_lpStorage == nullptr || m_pSite == nullptr)
        return;
    LPOLEOBJECT lpObject = nullptr;
    const HRESULT hr =
        ::OleLoad(m_lpStorage, IID_IOleObject, m_pSite, reinterpret_cast<void**>(&lpObject));
    if (FAILED(hr) || lpObject == nullptr) {
        // The object's program is not there, or the storage does not hold an
        // object it can read: the storage is kept as it came.
        if (lpObject != nullptr)
            lpObject->Release();
        return;
    }
    m_lpObject = lpObject;
    // m_lpObject is set just above because FinishCreate treats a null object as a failure even
    // with S_OK.
    FinishCreate(S_OK);
}

BOOL COleClientItem::Draw(CDC* pDC, LPCRECT lpBounds)
{
    if (m_lpObject == nullptr || pDC == nullptr || pDC->m_hDC == nullptr || lpBounds == nullptr)
        return FALSE;
    return SUCCEEDED(::OleDraw(m_lpObject, m_nDrawAspect, pDC->m_hDC, lpBounds));
}

BOOL COleClientItem::DoVerb(LONG nVerb, HWND hWndParent, LPCRECT lpRect)
{
    if (m_lpObject == nullptr)
        return FALSE;
    RECT rc = {0, 0, 0, 0};
    if (lpRect != nullptr)
        rc = *lpRect;
    // Stored before the call, because the object can call back into the site while DoVerb is still
    // running.
    m_hWndVerbParent = hWndParent;
    return SUCCEEDED(m_lpObject->DoVerb(nVerb, nullptr, m_pSite, 0, hWndParent, &rc));
}

BOOL COleClientItem::GetUserType(USERCLASSTYPE nType, CString& rString)
{
    rString.Empty();
    LPOLESTR lpsz = nullptr;
    HRESULT hr = E_FAIL;
    if (m_lpObject != nullptr)
        hr = m_lpObject->GetUserType(nType, &lpsz);
    // Without a running object, the class recorded in the storage is looked up in the registry, so
    // an item whose program is missing can still be named. Both sources return a string from the
    // task allocator, freed once below.
    if (FAILED(hr) || lpsz == nullptr) {
        CLSID clsid;
        if (m_lpStorage == nullptr || FAILED(::ReadClassStg(m_lpStorage, &clsid)) ||
            FAILED(::OleRegGetUserType(clsid, nType, &lpsz)) || lpsz == nullptr)
            return FALSE;
    }
    char sz[256] = {};
    ::WideCharToMultiByte(CP_ACP, 0, lpsz, -1, sz, sizeof(sz) - 1, nullptr, nullptr);
    ::CoTaskMemFree(lpsz);
    rString = sz;
    return TRUE;
}

// The size is in HIMETRIC units, hundredths of a millimetre, so 2540 is one inch. It is measured
// for the current draw aspect.
BOOL COleClientItem::GetExtent(LPSIZE lpSize)
{
    if (m_lpObject == nullptr || lpSize == nullptr)
        return FALSE;
    SIZEL size = {0, 0};
    if (FAILED(m_lpObject->GetExtent(m_nDrawAspect, &size)))
        return FALSE;
    lpSize->cx = size.cx;
    lpSize->cy = size.cy;
    return TRUE;
}

void COleClientItem::Close(OLECLOSE dwCloseOption)
{
    if (IsInPlaceActive())
        Deactivate();
    if (m_lpObject != nullptr)
        m_lpObject->Close(dwCloseOption);
    SetItemState(m_lpObject != nullptr ? loadedState : emptyState);
}

void COleClientItem::SetItemState(UINT nState)
{
    // Repeated reports of one state are dropped: if closing makes the site set loadedState, the
    // SetItemState at the end of Close sends no second notification.
    if (m_nItemState == nState)
        return;
    m_nItemState = nState;
    OnChange(OLE_CHANGED_STATE, nState);
}

void COleClientItem::OnChange(OLE_NOTIFICATION nCode, DWORD)
{
    if (nCode == OLE_CHANGED && m_pDocument != nullptr)
        m_pDocument->SetModifiedFlag(TRUE);
}

// The record is four values in fixed order: number, aspect, linked flag and place of the storage.
// Item 3, embedded and drawn as content in a document with a root storage, writes 3, 1, 0, 1 and
// its bytes go to "Embedding 3". Reading must keep the same order.
void COleClientItem::Serialize(CArchive& ar)
{
    COleDocument* pDocument = dynamic_cast<COleDocument*>(ar.m_pDocument);
    // An archive without a COleDocument, or whose document has no root storage, leaves this null,
    // which selects the inline form when storing.
    LPSTORAGE lpRoot = pDocument != nullptr ? pDocument->m_lpRootStg : nullptr;
    if (ar.IsStoring()) {
        SaveObject();
        // An item made without its document takes its number now.
        if (m_dwItemNumber == 0 && pDocument != nullptr)
            m_dwItemNumber = pDocument->GetNewItemNumber();
        DWORD dwWhere = m_lpStorage == nullptr ? kStorageNone : lpRoot != nullptr ? kStorageEmbedding : kStorageInline;
        ar << m_dwItemNumber << static_cast<DWORD>(m_nDrawAspect) << static_cast<DWORD>(m_bLinked) << dwWhere;
        if (dwWhere == kStorageEmbedding) {
            OLECHAR szName[32];
            EmbeddingName(m_dwItemNumber, szName, 32);
            LPSTORAGE lpSub = nullptr;
            if (FAILED(lpRoot->CreateStorage(szName, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                             &lpSub)))
                ThrowStorageFailure(ar);
            const HRESULT hr = m_lpStorage->CopyTo(0, nullptr, nullptr, lpSub);
            const HRESULT hrCommit = SUCCEEDED(hr) ? lpSub->Commit(STGC_DEFAULT) : hr;
            // The sub-storage is released before the result is tested, so the throw below leaks
            // nothing.
            lpSub->Release();
            if (FAILED(hrCommit))
                ThrowStorageFailure(ar);
        } else if (dwWhere == kStorageInline) {
            // Pushes what is pending down to the lock bytes, whose size and memory are read next.
            m_lpStorage->Commit(STGC_DEFAULT);
            STATSTG stat = {};
            HGLOBAL hBytes = nullptr;
            if (FAILED(m_lpLockBytes->Stat(&stat, STATFLAG_NONAME)) ||
                FAILED(::GetHGlobalFromILockBytes(m_lpLockBytes, &hBytes)) || stat.cbSize.QuadPart > 0x7FFFFFFF)
                ThrowStorageFailure(ar);
            // The size comes from the lock bytes and not from the memory block, which may be
            // larger than the data in it. The check above keeps it within 31 bits, so the cast
            // loses nothing.
            const DWORD nBytes = static_cast<DWORD>(stat.cbSize.QuadPart);
            CGlobalLock lock(hBytes);
            if (lock.Data() == nullptr || lock.Size() < nBytes)
                ThrowStorageFailure(ar);
            ar << nBytes;
            ar.Write(lock.Data(), nBytes);
        }
        return;
    }
    // The old contents go before anything is read, so an archive that ends early leaves no stale
    // object behind.
    ReleaseAll();
    DWORD dwNumber = 0, dwAspect = 0, dwLinked = 0, dwWhere = 0;
    ar >> dwNumber >> dwAspect >> dwLinked >> dwWhere;
    m_dwItemNumber = dwNumber;
    // Inline bytes come from another document (the clipboard): the item is
    // a new one of this document, whose number may be taken already.
    if (pDocument != nullptr && dwWhere == kStorageInline)
        m_dwItemNumber = pDocument->GetNewItemNumber();
    // Only the aspects a container draws in; anything else draws the content.
    m_nDrawAspect = dwAspect == DVASPECT_ICON ? DVASPECT_ICON : DVASPECT_CONTENT;
    m_bLinked = dwLinked != 0;
    // The number is kept for an embedded item, because the name of its sub-storage is built from
    // it.
    if (pDocument != nullptr && dwWhere != kStorageInline)
        pDocument->NoteItemNumber(dwNumber);
    if (dwWhere == kStorageNone)
        return;
    if (dwWhere != kStorageEmbedding && dwWhere != kStorageInline)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    // Comes after the place value is checked, so a record of an unknown kind throws without
    // building a storage.
    if (!CreateStorage())
        ThrowStorageFailure(ar);
    if (dwWhere == kStorageEmbedding) {
        OLECHAR szName[32];
        EmbeddingName(dwNumber, szName, 32);
        LPSTORAGE lpSub = nullptr;
        if (lpRoot == nullptr ||
            FAILED(lpRoot->OpenStorage(szName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &lpSub))) {
            ReleaseAll();
            ThrowStorageFailure(ar);
        }
        // The item works on its own copy, so later edits do not reach the document's storage until
        // the item is stored again.
        const HRESULT hr = lpSub->CopyTo(0, nullptr, nullptr, m_lpStorage);
        lpSub->Release();
        if (FAILED(hr)) {
            ReleaseAll();
            ThrowStorageFailure(ar);
        }
    } else {
        DWORD nBytes = 0;
        ar >> nBytes;
        // For example, 1536 bytes are three sectors and pass, while 1000 bytes or none are refused
        // before any memory is allocated.
        if (nBytes == 0 || nBytes % kClientSector != 0) {
            ReleaseAll();
            ThrowStorageFailure(ar);
        }
        HGLOBAL hBytes = nullptr;
        try {
            AfxReadGrowing(ar, nBytes, [&](DWORD n) -> BYTE* {
                HGLOBAL hNew = hBytes == nullptr ? ::GlobalAlloc(GMEM_MOVEABLE, n)
                                                 : ::GlobalReAlloc(hBytes, n, GMEM_MOVEABLE);
                // hBytes is replaced only after this test. A failed GlobalReAlloc leaves the old
                // block valid, and the handler below still has to free it.
                if (hNew == nullptr)
                    AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
                hBytes = hNew;
                // The block stays locked only while the chunk is read into it.
                BYTE* p = static_cast<BYTE*>(::GlobalLock(hBytes));
                ::GlobalUnlock(hBytes);
                return p;
            });
        } catch (...) {
            // No lock bytes own the block yet, so it is freed by hand before the exception goes
            // on.
            if (hBytes != nullptr)
                ::GlobalFree(hBytes);
            ReleaseAll();
            throw;
        }
        LPLOCKBYTES lpBytes = nullptr;
        LPSTORAGE lpSource = nullptr;
        HRESULT hr = ::CreateILockBytesOnHGlobal(hBytes, TRUE, &lpBytes);
        // Ownership passes to the lock bytes only if they were created. After that, releasing them
        // frees the block, and freeing it here as well would be a double free.
        if (FAILED(hr))
            ::GlobalFree(hBytes);
        // Compared with S_OK on purpose: bytes that are no compound file give S_FALSE, which
        // SUCCEEDED would accept.
        if (SUCCEEDED(hr))
            hr = ::StgIsStorageILockBytes(lpBytes) == S_OK ? S_OK : STG_E_FILENOTFOUND;
        if (SUCCEEDED(hr))
            hr = ::StgOpenStorageOnILockBytes(lpBytes, nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                                              &lpSource);
        if (SUCCEEDED(hr))
            hr = lpSource->CopyTo(0, nullptr, nullptr, m_lpStorage);
        // The source storage is released before the lock bytes it reads from, on success and
        // failure alike.
        if (lpSource != nullptr)
            lpSource->Release();
        if (lpBytes != nullptr)
            lpBytes->Release();
        if (FAILED(hr)) {
            ReleaseAll();
            ThrowStorageFailure(ar);
        }
    }
    m_lpStorage->Commit(STGC_DEFAULT);
    // Set even if LoadObject then finds no usable object: the item still holds its bytes and can
    // be stored again unchanged.
    m_nItemState = loadedState;
    LoadObject();
}

// Calls fn for each registered class that has a non-empty display name and a key name that
// converts to a CLSID; others are skipped. The key and the name passed to fn are good only during
// the call, and fn must not close the key.
void AfxEnumRegisteredClasses(const std::function<void(REFCLSID clsid, HKEY hClass, LPCSTR pszUserType)>& fn)
{
    HKEY hClasses = nullptr;
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &hClasses) != ERROR_SUCCESS)
        return;
    char szName[128];
    for (DWORD i = 0;; ++i) {
        // Reset on every round, because the call overwrites it with the length of the name it
        // returned.
        DWORD cch = sizeof(szName);
        if (::RegEnumKeyExA(hClasses, i, szName, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY hClass = nullptr;
        if (::RegOpenKeyExA(hClasses, szName, 0, KEY_READ, &hClass) != ERROR_SUCCESS)
            continue;
        char szType[128] = {};
        // One byte less than the zeroed buffer, so the text stays terminated. A longer name makes
        // the query fail, and that class is skipped.
        LONG cbType = sizeof(szType) - 1;
        WCHAR wszClsid[64];
        CLSID clsid;
        if (::RegQueryValueA(hClass, nullptr, szType, &cbType) == ERROR_SUCCESS && szType[0] != '\0' &&
            ::MultiByteToWideChar(CP_ACP, 0, szName, -1, wszClsid, 64) != 0 &&
            SUCCEEDED(::CLSIDFromString(wszClsid, &clsid)))
            fn(clsid, hClass, szType);
        ::RegCloseKey(hClass);
    }
    ::RegCloseKey(hClasses);
}
