// The item's link to its source and its object's class: breaking a link,
// converting the object to another class, or running it as another class.
#include "framework/OleClientItem.h"

#include <algorithm>

#include "framework/OleDataSource.h"

namespace {

// A storage of its own in memory holding a copy of lpSource; null when the
// system failed.
LPSTORAGE CopyStorage(LPSTORAGE lpSource)
{
    LPLOCKBYTES lpBytes = nullptr;
    LPSTORAGE lpCopy = nullptr;
    if (FAILED(::CreateILockBytesOnHGlobal(nullptr, TRUE, &lpBytes)))
        return nullptr;
    HRESULT hr =
        ::StgCreateDocfileOnILockBytes(lpBytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &lpCopy);
    lpBytes->Release();
    if (SUCCEEDED(hr))
        hr = lpSource->CopyTo(0, nullptr, nullptr, lpCopy);
    if (FAILED(hr) && lpCopy != nullptr) {
        lpCopy->Release();
        lpCopy = nullptr;
    }
    return lpCopy;
}

// The object's presentation drawn into an enhanced metafile whose frame is
// the object's extent; null when it has nothing to draw.
HENHMETAFILE DrawPresentation(LPOLEOBJECT lpObject, DVASPECT nAspect, SIZE extent)
{
    HDC hdcScreen = ::GetDC(nullptr);
    const int nPixelsX = ::GetDeviceCaps(hdcScreen, HORZRES), nPixelsY = ::GetDeviceCaps(hdcScreen, VERTRES);
    const int nMmX = ::GetDeviceCaps(hdcScreen, HORZSIZE), nMmY = ::GetDeviceCaps(hdcScreen, VERTSIZE);
    const RECT frame = {0, 0, extent.cx, extent.cy};
    HDC hdc = ::CreateEnhMetaFileA(hdcScreen, nullptr, &frame, nullptr);
    ::ReleaseDC(nullptr, hdcScreen);
    if (hdc == nullptr)
        return nullptr;
    // The frame in the reference device's pixels.
    RECT bounds = {0, 0, nMmX > 0 ? ::MulDiv(extent.cx, nPixelsX, nMmX * 100) : extent.cx / 26,
                   nMmY > 0 ? ::MulDiv(extent.cy, nPixelsY, nMmY * 100) : extent.cy / 26};
    const HRESULT hr = ::OleDraw(lpObject, nAspect, hdc, &bounds);
    HENHMETAFILE hPicture = ::CloseEnhMetaFile(hdc);
    if (FAILED(hr) && hPicture != nullptr) {
        ::DeleteEnhMetaFile(hPicture);
        hPicture = nullptr;
    }
    return hPicture;
}

} // namespace

LPOLELINK COleClientItem::GetLinkInterface() const
{
    LPOLELINK lpLink = nullptr;
    if (m_lpObject == nullptr ||
        FAILED(m_lpObject->QueryInterface(IID_IOleLink, reinterpret_cast<void**>(&lpLink))))
        return nullptr;
    return lpLink;
}

BOOL COleClientItem::GetClassID(CLSID* pClsid) const
{
    if (pClsid == nullptr)
        return FALSE;
    *pClsid = CLSID_NULL;
    if (m_lpStorage != nullptr && SUCCEEDED(::ReadClassStg(m_lpStorage, pClsid)) && !IsEqualCLSID(*pClsid, CLSID_NULL))
        return TRUE;
    LPPERSIST lpPersist = nullptr;
    if (m_lpObject == nullptr ||
        FAILED(m_lpObject->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&lpPersist))))
        return FALSE;
    const HRESULT hr = lpPersist->GetClassID(pClsid);
    lpPersist->Release();
    return SUCCEEDED(hr);
}

UINT COleClientItem::GetType() const
{
    if (m_bLinked)
        return OT_LINK;
    // The system's still pictures: metafile, bitmap and enhanced metafile.
    static const CLSID kStillClasses[] = {{0x00000315, 0, 0, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}},
                                          {0x00000316, 0, 0, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}},
                                          {0x00000319, 0, 0, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}}};
    CLSID clsid;
    if (GetClassID(&clsid))
        for (const CLSID& still : kStillClasses)
            if (IsEqualCLSID(clsid, still))
                return OT_STATIC;
    DWORD dwStatus = 0;
    if (m_lpObject != nullptr && SUCCEEDED(m_lpObject->GetMiscStatus(DVASPECT_CONTENT, &dwStatus)) &&
        (dwStatus & OLEMISC_STATIC) != 0)
        return OT_STATIC;
    return OT_EMBEDDED;
}

BOOL COleClientItem::FreezeLink()
{
    LPOLELINK lpLink = GetLinkInterface();
    if (lpLink == nullptr)
        return FALSE;
    lpLink->Release();
    SIZE extent = {0, 0};
    if (!GetExtent(&extent) || extent.cx <= 0 || extent.cy <= 0)
        extent = SIZE{2540, 2540};
    HENHMETAFILE hPicture = DrawPresentation(m_lpObject, m_nDrawAspect, extent);
    if (hPicture == nullptr)
        return FALSE;
    COleDataSource source;
    STGMEDIUM medium = {};
    medium.tymed = TYMED_ENHMF;
    medium.hEnhMetaFile = hPicture;
    source.CacheData(CF_ENHMETAFILE, &medium);
    LPDATAOBJECT lpData = source.GetDataObject();
    // The link goes with the old storage; a still object takes its place.
    if (lpData == nullptr || !CreateStorage()) {
        if (lpData != nullptr)
            lpData->Release();
        return FALSE;
    }
    FORMATETC format = {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
    m_bLinked = FALSE;
    m_nDrawAspect = DVASPECT_CONTENT;
    const HRESULT hr = ::OleCreateStaticFromData(lpData, IID_IOleObject, OLERENDER_FORMAT, &format, nullptr,
                                                 m_lpStorage, reinterpret_cast<void**>(&m_lpObject));
    lpData->Release();
    if (!FinishCreate(hr))
        return FALSE;
    OnChange(OLE_CHANGED, DVASPECT_CONTENT);
    return TRUE;
}

BOOL COleClientItem::ReloadObject()
{
    if (m_lpStorage == nullptr)
        return FALSE;
    SaveObject();
    LPSTORAGE lpCopy = CopyStorage(m_lpStorage);
    if (lpCopy == nullptr)
        return FALSE;
    const BOOL bLinked = m_bLinked;
    const DVASPECT nAspect = m_nDrawAspect;
    BOOL bLoaded = FALSE;
    if (CreateStorage() && SUCCEEDED(lpCopy->CopyTo(0, nullptr, nullptr, m_lpStorage))) {
        m_bLinked = bLinked;
        m_nDrawAspect = nAspect;
        m_nItemState = loadedState;
        LoadObject();
        bLoaded = m_lpObject != nullptr;
    }
    lpCopy->Release();
    OnChange(OLE_CHANGED_STATE, m_nItemState);
    return bLoaded;
}

BOOL COleClientItem::ConvertTo(REFCLSID clsidNew)
{
    if (m_lpStorage == nullptr)
        return FALSE;
    SaveObject();
    // The data stays in the format it has; the new class reads it and, told
    // by the convert mark, writes its own at the next save.
    CLIPFORMAT cfFormat = 0;
    LPOLESTR lpszOldType = nullptr;
    ::ReadFmtUserTypeStg(m_lpStorage, &cfFormat, &lpszOldType);
    if (lpszOldType != nullptr)
        ::CoTaskMemFree(lpszOldType);
    LPOLESTR lpszNewType = nullptr;
    ::OleRegGetUserType(clsidNew, USERCLASSTYPE_FULL, &lpszNewType);
    CLSID clsidOld = CLSID_NULL;
    GetClassID(&clsidOld);
    HRESULT hr = ::WriteClassStg(m_lpStorage, clsidNew);
    if (SUCCEEDED(hr))
        hr = ::WriteFmtUserTypeStg(m_lpStorage, cfFormat, lpszNewType != nullptr ? lpszNewType : const_cast<LPOLESTR>(L""));
    if (SUCCEEDED(hr))
        hr = ::SetConvertStg(m_lpStorage, TRUE);
    if (lpszNewType != nullptr)
        ::CoTaskMemFree(lpszNewType);
    if (SUCCEEDED(hr) && ReloadObject()) {
        OnChange(OLE_CHANGED, DVASPECT_CONTENT);
        return TRUE;
    }
    // The new class could not take the object: it stays what it was.
    ::WriteClassStg(m_lpStorage, clsidOld);
    ::SetConvertStg(m_lpStorage, FALSE);
    ReloadObject();
    return FALSE;
}

BOOL COleClientItem::ActivateAs(REFCLSID clsidNew)
{
    CLSID clsidOld = CLSID_NULL;
    if (!GetClassID(&clsidOld) || FAILED(::CoTreatAsClass(clsidOld, clsidNew)))
        return FALSE;
    if (ReloadObject()) {
        // The other objects of the class that are loaded now run as the new
        // class too; one open in a window or in place keeps running until it
        // is loaded again. The list is copied: a reload may tell a document,
        // which may make or drop items.
        const std::vector<COleClientItem*> items = LiveItems();
        for (COleClientItem* pItem : items) {
            CLSID clsid = CLSID_NULL;
            if (pItem != this && pItem->m_pDocument != nullptr && pItem->m_lpObject != nullptr &&
                pItem->m_nItemState == loadedState && pItem->GetClassID(&clsid) && IsEqualCLSID(clsid, clsidOld)) {
                const auto& live = LiveItems();
                if (std::find(live.begin(), live.end(), pItem) != live.end())
                    pItem->ReloadObject();
            }
        }
        return TRUE;
    }
    // Nothing runs as the new class: the old one is taken back.
    ::CoTreatAsClass(clsidOld, CLSID_NULL);
    ReloadObject();
    return FALSE;
}
