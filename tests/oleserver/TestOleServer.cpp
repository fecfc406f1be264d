// The tests' OLE server: "Lorvane Test Shape", an in-process object that
// draws an ellipse in its colour. Its storage holds one stream "ShapeData":
// the magic 'LTSO', the colour, and the number of times it was changed. Its
// verbs open a top-level window "Lorvane Test Shape"; the message WM_APP
// sent to that window changes the colour, as a user's edit would, and the
// object tells its container. The same module serves "Lorvane Test Link",
// the shape as a link to a named source (kept in a stream "LinkSource"), and
// "Lorvane Test Shape Two", a second class that reads the shape's data.
//
// In a container that offers an in-place site, the primary verb and the
// in-place verbs activate the object in place instead: its window is a child
// of the container's window over the object's rectangle, its popup "&Shape"
// (one command, "&Change Colour") joins the container's menu line, and
// Escape in its window ends the activation.
#include <windows.h>
#include <ole2.h>

#include <cstring>
#include <cwchar>
#include <initializer_list>

#include "framework/ComIid.h"

namespace {

// {6C1A2F4E-3B7D-4E55-9A61-0D2B8E7F4A10}
const CLSID CLSID_TestShape = {0x6c1a2f4e, 0x3b7d, 0x4e55, {0x9a, 0x61, 0x0d, 0x2b, 0x8e, 0x7f, 0x4a, 0x10}};
// The same object as a link to a source of its own ("Lorvane Test Link"),
// and a second class that reads the shape's data ("Lorvane Test Shape Two").
const CLSID CLSID_TestLink = {0x6c1a2f4e, 0x3b7d, 0x4e55, {0x9a, 0x61, 0x0d, 0x2b, 0x8e, 0x7f, 0x4a, 0x11}};
const CLSID CLSID_TestShapeTwo = {0x6c1a2f4e, 0x3b7d, 0x4e55, {0x9a, 0x61, 0x0d, 0x2b, 0x8e, 0x7f, 0x4a, 0x12}};
// The value is written as a little-endian DWORD, so the stream starts with the bytes 4C 54 53 4F,
// which read as the text LTSO. Load refuses a stream that starts with anything else.
const DWORD kMagic = 0x4F53544C; // "LTSO"
// Color() picks an entry by the change count modulo 3, so the length of this table and that
// divisor must be changed together.
const COLORREF kColors[] = {RGB(0, 128, 255), RGB(255, 64, 0), RGB(0, 160, 0)};
// Both the top-level window and the in-place child are of this class. ShapeWndProc therefore has
// to look at the window style where the two must behave differently.
const char kWindowClass[] = "LorvaneTestShapeWnd";
const UINT kCmdChangeColour = 100;
// Set by DllMain on process attach. The window class, both kinds of window and the path written to
// the registry depend on it.
HINSTANCE g_hInstance;

// This struct is the stream format itself: Save writes its eight bytes as they lie in memory and
// Load reads them back, so a changed field breaks stored objects. No colour is held here, because
// it follows from nChanges.
struct ShapeData {
    DWORD magic;
    DWORD nChanges;
};

// One class plays all three servers, and m_clsid decides where they differ: the name, whether
// IOleLink is offered, and whether a source is saved. A container first hands over a site, then
// loads or initialises, then runs verbs. Edits from either window, the menu or a link update all
// meet in Change(), which marks the object dirty and tells the view sink. The object may have a
// top-level window and an in-place window, held in separate members with separate teardown.
class CTestShape final : public IOleObject,
                         public IDataObject,
                         public IPersistStorage,
                         public IViewObject2,
                         public IOleInPlaceObject,
                         public IOleInPlaceActiveObject,
                         public IOleLink {
public:
    // If the advise holder cannot be created the pointer stays null and the object still works.
    // That is why each later use of it is guarded.
    explicit CTestShape(REFCLSID clsid) : m_clsid(clsid) { ::CreateOleAdviseHolder(&m_pAdviseHolder); }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riidAt, void** ppv) override
    {
        const IID riid = AfxCopyIid(&riidAt);
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        // The class inherits IUnknown once for each interface, so a bare cast would be ambiguous.
        // IUnknown must also give the same pointer on every query, as COM compares those pointers
        // for identity; here it is the IOleObject one.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleObject))
            *ppv = static_cast<IOleObject*>(this);
        else if (IsEqualIID(riid, IID_IDataObject))
            *ppv = static_cast<IDataObject*>(this);
        else if (IsEqualIID(riid, IID_IPersistStorage) || IsEqualIID(riid, IID_IPersist))
            *ppv = static_cast<IPersistStorage*>(this);
        else if (IsEqualIID(riid, IID_IViewObject) || IsEqualIID(riid, IID_IViewObject2))
            *ppv = static_cast<IViewObject2*>(this);
        else if (IsEqualIID(riid, IID_IOleLink) && IsEqualCLSID(m_clsid, CLSID_TestLink))
            *ppv = static_cast<IOleLink*>(this);
        else if (IsEqualIID(riid, IID_IOleInPlaceObject) || IsEqualIID(riid, IID_IOleWindow))
            *ppv = static_cast<IOleInPlaceObject*>(this);
        else if (IsEqualIID(riid, IID_IOleInPlaceActiveObject))
            *ppv = static_cast<IOleInPlaceActiveObject*>(this);
        else
            return E_NOINTERFACE;
        // The pointer handed out carries a reference of its own, which the caller must release.
        // The E_NOINTERFACE path returns earlier and leaves the count alone.
        AddRef();
        return S_OK;
    }
    // The count is a plain increment, not an interlocked one. The classes are registered with the
    // Apartment threading model, so COM brings calls to an object onto the thread that created it.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The new count is kept in a local because m_nRefs no longer exists once the object has
        // deleted itself.
        const ULONG n = --m_nRefs;
        if (n == 0)
            delete this;
        return n;
    }

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* pSite) override
    {
        // The new site is referenced before the old one is released, so setting the same site
        // again cannot drop its last reference in between. A null site just detaches the object.
        if (pSite)
            pSite->AddRef();
        if (m_pSite)
            m_pSite->Release();
        m_pSite = pSite;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** ppSite) override
    {
        *ppSite = m_pSite;
        // The caller receives a reference of its own. With no site set it gets a null pointer, and
        // still S_OK.
        if (m_pSite)
            m_pSite->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD dwSaveOption) override
    {
        // The steps are ordered: in-place activation ends first, then the container is asked to
        // save while the site is still held, then the window goes, and the close notice is sent
        // last. The object itself survives; only its references decide when it is deleted.
        InPlaceDeactivate();
        if (m_bDirty && m_pSite && dwSaveOption != OLECLOSE_NOSAVE)
            m_pSite->SaveObject();
        if (m_hWnd) {
            // The member is cleared before the window is destroyed, so code reached by messages
            // sent during destruction finds no window to invalidate or close a second time.
            HWND h = m_hWnd;
            m_hWnd = nullptr;
            ::DestroyWindow(h);
            if (m_pSite)
                m_pSite->OnShowWindow(FALSE);
        }
        if (m_pAdviseHolder)
            m_pAdviseHolder->SendOnClose();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG iVerb, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override
    {
        // Hiding touches only the top-level window and keeps it, so a later show or open verb
        // reuses the same handle.
        if (iVerb == OLEIVERB_HIDE) {
            if (m_hWnd)
                ::ShowWindow(m_hWnd, SW_HIDE);
            return S_OK;
        }
        if (iVerb == OLEIVERB_PRIMARY || iVerb == OLEIVERB_INPLACEACTIVATE || iVerb == OLEIVERB_UIACTIVATE) {
            // Only OLEIVERB_INPLACEACTIVATE leaves out the menus and focus; the other two ask for
            // full UI activation.
            const HRESULT hr = ActivateInPlace(iVerb != OLEIVERB_INPLACEACTIVATE);
            // The primary verb falls through to the object's own window when in-place activation
            // gives S_FALSE or an error. The two explicit in-place verbs return that result as it
            // is, so a container without an in-place site gets S_FALSE and no window.
            if (hr == S_OK || iVerb != OLEIVERB_PRIMARY)
                return hr;
        }
        // Verb 1 ("&Open" on the container's menu) opens the object's window.
        if (iVerb != OLEIVERB_PRIMARY && iVerb != OLEIVERB_OPEN && iVerb != OLEIVERB_SHOW && iVerb != 1)
            return OLEOBJ_S_INVALIDVERB;
        // The window is made once and kept until Close. Passing this as the creation parameter is
        // what lets ShapeWndProc find the object.
        if (m_hWnd == nullptr) {
            m_hWnd = ::CreateWindowExA(0, kWindowClass, "Lorvane Test Shape", WS_OVERLAPPEDWINDOW, 40, 40, 240, 160,
                                       nullptr, nullptr, g_hInstance, this);
            if (m_hWnd == nullptr)
                return E_FAIL;
        }
        ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
        if (m_pSite) {
            m_pSite->ShowObject();
            m_pSite->OnShowWindow(TRUE);
        }
        return S_OK;
    }
    // This return code sends the caller to the registry for the verbs, so the list is the one
    // DllRegisterServer writes.
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return OLE_S_USEREG; }
    // The argument selects the IOleLink overload below, which counts as a change when the source
    // can be reached. For the two embedded classes there is nothing to refresh.
    HRESULT STDMETHODCALLTYPE Update() override { return IsEqualCLSID(m_clsid, CLSID_TestLink) ? Update(nullptr) : S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* pClsid) override
    {
        *pClsid = m_clsid;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD dwForm, LPOLESTR* pszUserType) override
    {
        // Only the short form gets the short name; the full name, the application name and any
        // other value get the long one.
        const bool bShort = dwForm == USERCLASSTYPE_SHORT;
        const wchar_t* psz = IsEqualCLSID(m_clsid, CLSID_TestLink)       ? (bShort ? L"Test Link" : L"Lorvane Test Link")
                             : IsEqualCLSID(m_clsid, CLSID_TestShapeTwo) ? (bShort ? L"Test Shape Two" : L"Lorvane Test Shape Two")
                                                                        : (bShort ? L"Test Shape" : L"Lorvane Test Shape");
        // The size is in bytes and includes the terminator: "Test Link" has 9 characters, so (9 +
        // 1) * 2 = 20 bytes. The caller frees the block with CoTaskMemFree.
        const size_t nBytes = (wcslen(psz) + 1) * sizeof(wchar_t);
        *pszUserType = static_cast<LPOLESTR>(::CoTaskMemAlloc(nBytes));
        if (*pszUserType == nullptr)
            return E_OUTOFMEMORY;
        std::memcpy(*pszUserType, psz, nBytes);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL* pSize) override
    {
        // The extent lives in memory only. It is not part of ShapeData, so a newly loaded object
        // starts again at the default size, and setting it does not make the object dirty.
        m_extent = *pSize;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD dwAspect, SIZEL* pSize) override
    {
        if (dwAspect != DVASPECT_CONTENT)
            return E_FAIL;
        *pSize = m_extent;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* pSink, DWORD* pdw) override
    {
        return m_pAdviseHolder ? m_pAdviseHolder->Advise(pSink, pdw) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD dw) override
    {
        return m_pAdviseHolder ? m_pAdviseHolder->Unadvise(dw) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* pdw) override
    {
        *pdw = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IDataObject: nothing but what the container asks of an embedding.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pOut) override
    {
        // OLE requires the target device to be null here even when the call is not implemented,
        // since callers may look at it.
        pOut->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        // Data sinks are refused, so a container learns of a change through the view sink given to
        // SetAdvise.
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

    // IPersistStorage
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* pClsid) override
    {
        *pClsid = m_clsid;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return m_bDirty ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE InitNew(IStorage*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Load(IStorage* pStg) override
    {
        IStream* pStream = nullptr;
        // Child streams of a storage can only be opened with exclusive sharing, so each stream is
        // released before anything else is done with the storage. No pointer to the storage is
        // kept, which is why HandsOffStorage has nothing to let go.
        HRESULT hr = pStg->OpenStream(L"ShapeData", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pStream);
        if (FAILED(hr))
            return hr;
        ShapeData data = {};
        ULONG nRead = 0;
        hr = pStream->Read(&data, sizeof(data), &nRead);
        pStream->Release();
        // A short stream can still report success, so the byte count is checked along with the
        // magic. m_nChanges is assigned only after that, and a failed load leaves the old count in
        // place.
        if (FAILED(hr) || nRead != sizeof(data) || data.magic != kMagic)
            return STG_E_READFAULT;
        m_nChanges = data.nChanges;
        // The stream is optional: only the link class writes it, and without it the current source
        // name stays as it is.
        if (SUCCEEDED(pStg->OpenStream(L"LinkSource", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pStream))) {
            // The read stops one character short of the array, so the last element keeps its
            // initial zero and the name is terminated whatever the stream holds.
            pStream->Read(m_szSource, sizeof(m_szSource) - sizeof(wchar_t), nullptr);
            pStream->Release();
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Save(IStorage* pStg, BOOL) override
    {
        IStream* pStream = nullptr;
        HRESULT hr =
            pStg->CreateStream(L"ShapeData", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &pStream);
        if (FAILED(hr))
            return hr;
        // The class is not recorded here, and Load does not check it, which is how the second
        // shape class can read the first one's data.
        ShapeData data = {kMagic, m_nChanges};
        hr = pStream->Write(&data, sizeof(data), nullptr);
        pStream->Release();
        // hr is assigned inside the condition, so a failure to create the second stream is
        // returned too. For an embedded shape the condition stops at the class test and hr still
        // holds the result of the first write.
        if (SUCCEEDED(hr) && IsEqualCLSID(m_clsid, CLSID_TestLink) &&
            SUCCEEDED(hr = pStg->CreateStream(L"LinkSource", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                              &pStream))) {
            // The whole array is written, not just the name: 260 characters of 2 bytes make 520
            // bytes. A load therefore also overwrites what a longer earlier name left behind the
            // terminator.
            hr = pStream->Write(m_szSource, sizeof(m_szSource), nullptr);
            pStream->Release();
        }
        return hr;
    }
    HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage*) override
    {
        // The dirty flag is cleared here and not in Save, because Save may also write a copy
        // elsewhere, and the object is only clean once the container says the save is complete.
        m_bDirty = false;
        if (m_pAdviseHolder)
            m_pAdviseHolder->SendOnSave();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HandsOffStorage() override { return S_OK; }

    // IViewObject2
    HRESULT STDMETHODCALLTYPE Draw(DWORD dwAspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC hdcDraw,
                                   LPCRECTL lprcBounds, LPCRECTL, BOOL (STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override
    {
        if (dwAspect != DVASPECT_CONTENT || lprcBounds == nullptr)
            return DV_E_DVASPECT;
        // The ellipse is filled with this brush and outlined with the pen already selected in the
        // caller's DC. The old brush goes back before the delete, as a brush must not be deleted
        // while it is selected.
        HBRUSH hBrush = ::CreateSolidBrush(Color());
        HGDIOBJ hOld = ::SelectObject(hdcDraw, hBrush);
        ::Ellipse(hdcDraw, lprcBounds->left, lprcBounds->top, lprcBounds->right, lprcBounds->bottom);
        ::SelectObject(hdcDraw, hOld);
        ::DeleteObject(hBrush);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD, DWORD, IAdviseSink* pSink) override
    {
        // One sink is held at a time and a new one replaces it; null removes it. The new sink is
        // referenced first so that passing the same one again is harmless. Aspect and flags are
        // not kept.
        if (pSink)
            pSink->AddRef();
        if (m_pViewSink)
            m_pViewSink->Release();
        m_pViewSink = pSink;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD*, DWORD*, IAdviseSink** ppSink) override
    {
        *ppSink = m_pViewSink;
        if (m_pViewSink)
            m_pViewSink->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD dwAspect, LONG, DVTARGETDEVICE*, LPSIZEL pSize) override
    {
        // The IViewObject2 form ignores the index and target device and defers to the IOleObject
        // overload, so both interfaces report the same size.
        return GetExtent(dwAspect, pSize);
    }

    // IOleLink: the source is a name only; a source whose name holds
    // "missing" cannot be reached, any other gives a new picture (a change)
    // on each update.
    HRESULT STDMETHODCALLTYPE SetUpdateOptions(DWORD dwUpdateOpt) override
    {
        // The option is only stored and returned. Nothing in this class updates by itself because
        // of it.
        m_dwUpdate = dwUpdateOpt;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetUpdateOptions(DWORD* pdwUpdateOpt) override
    {
        *pdwUpdateOpt = m_dwUpdate;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSourceMoniker(IMoniker*, REFCLSID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSourceMoniker(IMoniker** ppmk) override
    {
        *ppmk = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetSourceDisplayName(LPCOLESTR pszName) override
    {
        // A name that does not fit is refused and not cut: with MAX_PATH at 260, up to 259
        // characters leave room for the terminator in m_szSource.
        if (pszName == nullptr || wcslen(pszName) >= MAX_PATH)
            return E_INVALIDARG;
        wcscpy(m_szSource, pszName);
        m_bDirty = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSourceDisplayName(LPOLESTR* ppszName) override
    {
        const size_t nBytes = (wcslen(m_szSource) + 1) * sizeof(wchar_t);
        *ppszName = static_cast<LPOLESTR>(::CoTaskMemAlloc(nBytes));
        if (*ppszName == nullptr)
            return E_OUTOFMEMORY;
        std::memcpy(*ppszName, m_szSource, nBytes);
        return S_OK;
    }
    // Binding only tests whether the source could be reached. It adds no change, unlike Update.
    HRESULT STDMETHODCALLTYPE BindToSource(DWORD, IBindCtx*) override { return SourceReachable() ? S_OK : MK_E_NOOBJECT; }
    HRESULT STDMETHODCALLTYPE BindIfRunning() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetBoundSource(IUnknown** ppunk) override
    {
        *ppunk = nullptr;
        return E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE UnbindSource() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Update(IBindCtx*) override
    {
        if (!SourceReachable())
            return MK_E_NOOBJECT;
        // A link update goes the same way as a user's edit, so the colour moves on, the object
        // becomes dirty and the view sink is told.
        Change();
        return S_OK;
    }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override
    {
        *phwnd = m_hWndInPlace;
        // Only the in-place window is reported, as IOleWindow is reached here through the in-place
        // interfaces. The top-level window does not count, and the call fails while the object is
        // not active in place.
        return m_hWndInPlace ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return S_OK; }

    // IOleInPlaceObject
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override
    {
        // The site pointer doubles as the "active in place" flag, so Close and the failure paths
        // of ActivateInPlace can call this at any time.
        if (m_pInPlaceSite == nullptr)
            return S_OK;
        // The UI must go first: it needs the frame, the document window and the site, all of which
        // are given up below.
        UIDeactivate();
        IOleInPlaceSite* pSite = m_pInPlaceSite;
        // Cleared before the window is destroyed and the site is called, so a nested call finds
        // the object inactive and returns at once. The local pointer keeps the reference until the
        // site has had its notice.
        m_pInPlaceSite = nullptr;
        if (m_hWndInPlace) {
            HWND h = m_hWndInPlace;
            m_hWndInPlace = nullptr;
            ::DestroyWindow(h);
        }
        if (m_pFrame) {
            m_pFrame->Release();
            m_pFrame = nullptr;
        }
        if (m_pDocWindow) {
            m_pDocWindow->Release();
            m_pDocWindow = nullptr;
        }
        pSite->OnInPlaceDeactivate();
        pSite->Release();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UIDeactivate() override
    {
        if (!m_bUIActive)
            return S_OK;
        // Cleared first so that a container calling back during the steps below does not start
        // them again.
        m_bUIActive = false;
        if (m_pFrame) {
            // The frame stops showing the shared menu before it is taken apart. RemoveMenus then
            // lets the container take out its own popups, because DestroyMenu destroys every
            // submenu still attached; by then that should be just the object's "&Shape".
            m_pFrame->SetMenu(nullptr, nullptr, nullptr);
            if (m_hMenuShared) {
                m_pFrame->RemoveMenus(m_hMenuShared);
                ::DestroyMenu(m_hMenuShared);
                m_hMenuShared = nullptr;
            }
            m_pFrame->SetActiveObject(nullptr, nullptr);
        }
        if (m_hOleMenu) {
            ::OleDestroyMenuDescriptor(m_hOleMenu);
            m_hOleMenu = nullptr;
        }
        if (m_pDocWindow)
            m_pDocWindow->SetActiveObject(nullptr, nullptr);
        // FALSE says there is no undo state to keep, in agreement with ReactivateAndUndo. When
        // InPlaceDeactivate is the caller, the site is still set at this point.
        if (m_pInPlaceSite)
            m_pInPlaceSite->OnUIDeactivate(FALSE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT lprcPosRect, LPCRECT) override
    {
        // The rectangle is in the client coordinates of the container's window, the parent of the
        // child window. MoveWindow wants a size, so left 10 and right 110 give a width of 100. The
        // clip rectangle is not used.
        if (m_hWndInPlace && lprcPosRect)
            ::MoveWindow(m_hWndInPlace, lprcPosRect->left, lprcPosRect->top, lprcPosRect->right - lprcPosRect->left,
                         lprcPosRect->bottom - lprcPosRect->top, TRUE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return INPLACE_E_NOTUNDOABLE; }

    // IOleInPlaceActiveObject
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }

    // A user's edit in the object's window.
    void Change()
    {
        // The count is the object's whole state, and raising it by one moves to the next colour:
        // 0, 1, 2 use the three table entries and 3 returns to the first.
        ++m_nChanges;
        m_bDirty = true;
        if (m_hWnd)
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        if (m_hWndInPlace)
            ::InvalidateRect(m_hWndInPlace, nullptr, TRUE);
        // The container draws its own picture of the object, so it has to be told apart from the
        // windows invalidated above. The index -1 stands for the whole content.
        if (m_pViewSink)
            m_pViewSink->OnViewChange(DVASPECT_CONTENT, -1);
    }
    void PaintWindow(HWND hWnd)
    {
        // BeginPaint also validates the update region; without it Windows would keep sending
        // WM_PAINT.
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(hWnd, &ps);
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        RECTL rcl = {rc.left, rc.top, rc.right, rc.bottom};
        // The windows are painted by the same Draw the container calls, so both show the same
        // picture. The rectangle was copied because Draw takes a RECTL.
        Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, hdc, &rcl, nullptr, nullptr, 0);
        ::EndPaint(hWnd, &ps);
    }
    void WindowClosed() { m_hWnd = nullptr; }
    HWND Window() const { return m_hWnd; }

private:
    // Activates the object in place in its container's window; S_FALSE when
    // the container offers no in-place site or refuses now.
    HRESULT ActivateInPlace(bool bUIActivate)
    {
        // An object already active in place skips the setup and can still be raised to UI active
        // below, for instance when OLEIVERB_INPLACEACTIVATE is followed by OLEIVERB_UIACTIVATE.
        if (m_pInPlaceSite == nullptr) {
            IOleInPlaceSite* pSite = nullptr;
            if (m_pSite == nullptr ||
                FAILED(m_pSite->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&pSite))))
                return S_FALSE;
            if (pSite->CanInPlaceActivate() != S_OK) {
                pSite->Release();
                return S_FALSE;
            }
            // The reference from QueryInterface moves to the member before the site is notified.
            // From here on every failure goes through InPlaceDeactivate, which sends the matching
            // OnInPlaceDeactivate and releases whatever was obtained.
            m_pInPlaceSite = pSite;
            pSite->OnInPlaceActivate();
            HWND hWndParent = nullptr;
            RECT rcPos = {}, rcClip = {};
            OLEINPLACEFRAMEINFO info = {};
            // The caller must fill in the structure size before GetWindowContext.
            info.cb = sizeof(info);
            if (FAILED(pSite->GetWindow(&hWndParent)) ||
                FAILED(pSite->GetWindowContext(&m_pFrame, &m_pDocWindow, &rcPos, &rcClip, &info))) {
                InPlaceDeactivate();
                return E_FAIL;
            }
            m_hWndInPlace = ::CreateWindowExA(0, kWindowClass, "Test Shape In Place",
                                              WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPSIBLINGS, rcPos.left,
                                              rcPos.top, rcPos.right - rcPos.left, rcPos.bottom - rcPos.top,
                                              hWndParent, nullptr, g_hInstance, this);
            if (m_hWndInPlace == nullptr) {
                InPlaceDeactivate();
                return E_FAIL;
            }
            m_pSite->ShowObject();
        }
        if (bUIActivate && !m_bUIActive) {
            // Set before the container is called, so that a UIDeactivate arriving from one of
            // these calls is carried out and not ignored.
            m_bUIActive = true;
            m_pInPlaceSite->OnUIActivate();
            if (m_pFrame) {
                m_pFrame->SetActiveObject(this, L"Test Shape");
                m_hMenuShared = ::CreateMenu();
                OLEMENUGROUPWIDTHS widths = {};
                // The container adds its popups and fills in the widths of its own groups, at
                // indexes 0, 2 and 4. Indexes 1, 3 and 5 belong to the object.
                m_pFrame->InsertMenus(m_hMenuShared, &widths);
                HMENU hPopup = ::CreatePopupMenu();
                ::AppendMenuA(hPopup, MF_STRING, kCmdChangeColour, "&Change Colour");
                ::InsertMenuA(m_hMenuShared, static_cast<UINT>(widths.width[0]), MF_BYPOSITION | MF_POPUP,
                              reinterpret_cast<UINT_PTR>(hPopup), "&Shape");
                // The popup went in right after the container's first group, and this entry
                // records it: if width[0] is 1, "&Shape" stands at position 1. The descriptor is
                // built from these widths to route menu messages, so they must match the menu
                // exactly.
                widths.width[1] = 1;
                m_hOleMenu = ::OleCreateMenuDescriptor(m_hMenuShared, &widths);
                // Naming the in-place window here makes it the target for the object's menu
                // commands, which then arrive in ShapeWndProc as WM_COMMAND.
                m_pFrame->SetMenu(m_hMenuShared, m_hOleMenu, m_hWndInPlace);
            }
            if (m_pDocWindow)
                m_pDocWindow->SetActiveObject(this, L"Test Shape");
            ::SetFocus(m_hWndInPlace);
        }
        return S_OK;
    }

    // Private, so the object can only be deleted through Release and cannot be put on the stack.
    // The windows are destroyed first, while the members their messages may use still exist.
    ~CTestShape()
    {
        if (m_hWnd)
            ::DestroyWindow(m_hWnd);
        if (m_hWndInPlace)
            ::DestroyWindow(m_hWndInPlace);
        // The three interface types are unrelated enough that the list needs the casts to one
        // common type.
        for (IUnknown* p : {static_cast<IUnknown*>(m_pInPlaceSite), static_cast<IUnknown*>(m_pFrame),
                            static_cast<IUnknown*>(m_pDocWindow)})
            if (p)
                p->Release();
        if (m_pSite)
            m_pSite->Release();
        if (m_pViewSink)
            m_pViewSink->Release();
        if (m_pAdviseHolder)
            m_pAdviseHolder->Release();
    }
    COLORREF Color() const { return kColors[m_nChanges % 3]; }
    // The search is case-sensitive: "C:\missing.tst" cannot be reached while "C:\Missing.tst" can.
    // An empty name cannot be reached either.
    bool SourceReachable() const { return m_szSource[0] != L'\0' && wcsstr(m_szSource, L"missing") == nullptr; }

    // The creator owns the first reference and must release it, as CreateInstance does.
    ULONG m_nRefs = 1;
    IOleClientSite* m_pSite = nullptr;
    IOleAdviseHolder* m_pAdviseHolder = nullptr;
    IAdviseSink* m_pViewSink = nullptr;
    HWND m_hWnd = nullptr;
    IOleInPlaceSite* m_pInPlaceSite = nullptr;
    IOleInPlaceFrame* m_pFrame = nullptr;
    IOleInPlaceUIWindow* m_pDocWindow = nullptr;
    HWND m_hWndInPlace = nullptr;
    HMENU m_hMenuShared = nullptr;
    HOLEMENU m_hOleMenu = nullptr;
    bool m_bUIActive = false;
    // Extents are in HIMETRIC units of 0.01 mm, so this is 50.8 mm by 25.4 mm, or 2 by 1 inches.
    SIZEL m_extent = {5080, 2540};
    CLSID m_clsid;
    DWORD m_dwUpdate = OLEUPDATE_ALWAYS;
    wchar_t m_szSource[MAX_PATH] = L"C:\\Lorvane\\source.tst";
    DWORD m_nChanges = 0;
    bool m_bDirty = false;
};

LRESULT CALLBACK ShapeWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The object pointer comes in with the creation data and is stored for all later messages. The
    // message still goes on to DefWindowProc, whose result lets creation continue.
    if (message == WM_NCCREATE) {
        auto* pCreate = reinterpret_cast<CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pCreate->lpCreateParams));
    }
    // Null for messages sent before WM_NCCREATE, such as WM_GETMINMAXINFO for a top-level window,
    // so each use below checks it.
    auto* pShape = reinterpret_cast<CTestShape*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    switch (message) {
    case WM_APP:
    case WM_LBUTTONDOWN:
        if (pShape)
            pShape->Change();
        return 0;
    case WM_COMMAND:
        if (pShape && LOWORD(wParam) == kCmdChangeColour)
            pShape->Change();
        return 0;
    case WM_KEYDOWN:
        // Escape ends the activation in place.
        if (pShape && wParam == VK_ESCAPE && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)) {
            // The deactivation calls into the container, which may drop its last reference to the
            // object. The extra reference keeps it alive until the call has returned. The window
            // is destroyed by then, so the message ends here and does not go to DefWindowProc.
            pShape->AddRef();
            pShape->InPlaceDeactivate();
            pShape->Release();
            return 0;
        }
        break;
    case WM_PAINT:
        if (pShape) {
            pShape->PaintWindow(hWnd);
            return 0;
        }
        break;
    case WM_CLOSE:
        // Closing goes through the object, which saves if dirty, destroys the window itself and
        // notifies the container. The default handling would only destroy the window and leave
        // m_hWnd set.
        if (pShape)
            pShape->Close(OLECLOSE_SAVEIFDIRTY);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// The factories are global objects, so their reference counts are constants and Release never
// deletes. One class serves all three CLSIDs, and the stored one is passed on to each object made.
class CFactory final : public IClassFactory {
public:
    explicit CFactory(REFCLSID clsid) : m_clsid(clsid) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riidAt, void** ppv) override
    {
        const IID riid = AfxCopyIid(&riidAt);
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pOuter, REFIID riidAt, void** ppv) override
    {
        const IID riid = AfxCopyIid(&riidAt);
        // The object has no separate inner IUnknown, so it cannot be aggregated.
        if (pOuter != nullptr)
            return CLASS_E_NOAGGREGATION;
        // Registration is repeated for every object. After the first time it fails because the
        // class exists, which does no harm, so the result is not looked at.
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ShapeWndProc;
        wc.hInstance = g_hInstance;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = kWindowClass;
        ::RegisterClassA(&wc);
        auto* pShape = new CTestShape(m_clsid);
        // The new object starts with one reference. A successful query makes it two and the
        // Release leaves the caller's one; if the interface is not supported, the same Release
        // takes the count to zero and deletes the object.
        const HRESULT hr = pShape->QueryInterface(riid, ppv);
        pShape->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    const CLSID m_clsid;
};

CFactory g_factory(CLSID_TestShape);
CFactory g_linkFactory(CLSID_TestLink);
CFactory g_twoFactory(CLSID_TestShapeTwo);

// A null name sets the key's default value. Missing parent keys are created on the way, and an
// existing key is opened and its value overwritten, so registering twice gives the same result.
bool SetKey(HKEY hRoot, const char* pszKey, const char* pszName, const char* pszValue)
{
    HKEY hKey = nullptr;
    if (::RegCreateKeyExA(hRoot, pszKey, 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr) != ERROR_SUCCESS)
        return false;
    // The size of a REG_SZ value includes the terminator, so even an empty string is written as
    // one byte.
    const LONG r = ::RegSetValueExA(hKey, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszValue),
                                    static_cast<DWORD>(std::strlen(pszValue) + 1));
    ::RegCloseKey(hKey);
    return r == ERROR_SUCCESS;
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH)
        g_hInstance = hInstance;
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID rclsidAt, REFIID riidAt, LPVOID* ppv)
{
    const CLSID rclsid = AfxCopyIid(&rclsidAt);
    const IID riid = AfxCopyIid(&riidAt);
    if (IsEqualCLSID(rclsid, CLSID_TestShape))
        return g_factory.QueryInterface(riid, ppv);
    if (IsEqualCLSID(rclsid, CLSID_TestLink))
        return g_linkFactory.QueryInterface(riid, ppv);
    if (IsEqualCLSID(rclsid, CLSID_TestShapeTwo))
        return g_twoFactory.QueryInterface(riid, ppv);
    *ppv = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

// The module never agrees to be unloaded, so the static factories and the window procedure stay
// valid for the life of the process. LockServer therefore needs no count.
STDAPI DllCanUnloadNow() { return S_FALSE; }

STDAPI DllRegisterServer()
{
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(g_hInstance, szPath, MAX_PATH);
    const char szKey[] = "CLSID\\{6C1A2F4E-3B7D-4E55-9A61-0D2B8E7F4A10}";
    // The longest path built here is a 44-character class key plus "\Conversion\Readable\Main", 69
    // characters in all, so the buffer has room. A longer subkey must be checked against it.
    char szSub[128];
    // Each later step is joined with &&, so after the first failure nothing more is written and
    // the function returns E_FAIL.
    bool bOk = SetKey(HKEY_CLASSES_ROOT, szKey, nullptr, "Lorvane Test Shape");
    std::strcpy(szSub, szKey);
    std::strcat(szSub, "\\InprocServer32");
    bOk = bOk && SetKey(HKEY_CLASSES_ROOT, szSub, nullptr, szPath) &&
          SetKey(HKEY_CLASSES_ROOT, szSub, "ThreadingModel", "Apartment");
    std::strcpy(szSub, szKey);
    std::strcat(szSub, "\\ProgID");
    bOk = bOk && SetKey(HKEY_CLASSES_ROOT, szSub, nullptr, "LorvaneTest.Shape.1");
    std::strcpy(szSub, szKey);
    // The presence of this key is what lists the class in a container's Insert Object dialog. It
    // is written for the first class only, not for the link or the second shape.
    std::strcat(szSub, "\\Insertable");
    bOk = bOk && SetKey(HKEY_CLASSES_ROOT, szSub, nullptr, "");
    std::strcpy(szSub, szKey);
    // Subkey 2 is the short user type, the same number as USERCLASSTYPE_SHORT, and its text
    // matches the short name from GetUserType.
    std::strcat(szSub, "\\AuxUserType\\2");
    bOk = bOk && SetKey(HKEY_CLASSES_ROOT, szSub, nullptr, "Test Shape");
    // Two verbs for the container's menu and one that stays off it.
    const char* const verbs[][2] = {{"0", "&Edit,0,2"}, {"1", "&Open,0,2"}, {"2", "Hidden,0,0"}};
    // The last number of each entry holds the verb attributes, where 2 is
    // OLEVERBATTRIB_ONCONTAINERMENU. The subkey is the number passed to DoVerb: 0 is the primary
    // verb, 1 opens the window, and 2 is answered with OLEOBJ_S_INVALIDVERB.
    for (const auto& verb : verbs) {
        std::strcpy(szSub, szKey);
        std::strcat(szSub, "\\Verb\\");
        std::strcat(szSub, verb[0]);
        bOk = bOk && SetKey(HKEY_CLASSES_ROOT, szSub, nullptr, verb[1]);
    }
    bOk = bOk && SetKey(HKEY_CLASSES_ROOT, "LorvaneTest.Shape.1", nullptr, "Lorvane Test Shape") &&
          SetKey(HKEY_CLASSES_ROOT, "LorvaneTest.Shape.1\\CLSID", nullptr, "{6C1A2F4E-3B7D-4E55-9A61-0D2B8E7F4A10}") &&
          SetKey(HKEY_CLASSES_ROOT, "LorvaneTest.Shape.1\\Insertable", nullptr, "");
    // The link and the second class run in the same module.
    const char szLink[] = "CLSID\\{6C1A2F4E-3B7D-4E55-9A61-0D2B8E7F4A11}";
    const char szTwo[] = "CLSID\\{6C1A2F4E-3B7D-4E55-9A61-0D2B8E7F4A12}";
    // COM finds a class by its own key, so both need the path and threading model even though the
    // DLL is the same.
    for (const char* pszClass : {szLink, szTwo}) {
        std::strcpy(szSub, pszClass);
        std::strcat(szSub, "\\InprocServer32");
        bOk = bOk && SetKey(HKEY_CLASSES_ROOT, szSub, nullptr, szPath) &&
              SetKey(HKEY_CLASSES_ROOT, szSub, "ThreadingModel", "Apartment");
    }
    std::strcpy(szSub, szTwo);
    std::strcat(szSub, "\\ProgID");
    bOk = bOk && SetKey(HKEY_CLASSES_ROOT, szLink, nullptr, "Lorvane Test Link") &&
          SetKey(HKEY_CLASSES_ROOT, szTwo, nullptr, "Lorvane Test Shape Two") &&
          SetKey(HKEY_CLASSES_ROOT, szSub, nullptr, "LorvaneTest.Shape.2");
    std::strcpy(szSub, szTwo);
    // This lists the formats the class can read when an object is converted to it. It names the
    // first class's ProgID, which holds because both share the ShapeData stream.
    std::strcat(szSub, "\\Conversion\\Readable\\Main");
    bOk = bOk && SetKey(HKEY_CLASSES_ROOT, szSub, nullptr, "LorvaneTest.Shape.1") &&
          SetKey(HKEY_CLASSES_ROOT, "LorvaneTest.Shape.2", nullptr, "Lorvane Test Shape Two") &&
          SetKey(HKEY_CLASSES_ROOT, "LorvaneTest.Shape.2\\CLSID", nullptr, "{6C1A2F4E-3B7D-4E55-9A61-0D2B8E7F4A12}");
    return bOk ? S_OK : E_FAIL;
}
