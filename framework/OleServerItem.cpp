/*
 * Passes an item's notifications on to its document and turns its drawing into metafiles.
 * RenderEnhMetaFile records OnDraw into a metafile DC, and RenderMetaFilePict converts that
 * recording, so both formats come from one drawing routine. With a null document pointer the
 * destructor, OnShow and NotifyChanged do nothing.
 */
#include "framework/OleServerItem.h"

#include <vector>

#include "framework/MetaFileDC.h"
#include "framework/OleServerDoc.h"

IMPLEMENT_DYNAMIC(COleServerItem, CObject)

COleServerItem::COleServerItem(COleServerDoc* pServerDoc, BOOL bAutoDelete)
    : m_pDocument(pServerDoc), m_bAutoDelete(bAutoDelete)
{
}

COleServerItem::~COleServerItem()
{
    if (m_pDocument != nullptr)
        m_pDocument->OnItemDeleted(this);
}

BOOL COleServerItem::OnGetExtent(DVASPECT, SIZE&) { return FALSE; }

void COleServerItem::OnShow()
{
    if (m_pDocument != nullptr)
        m_pDocument->ShowDocument(TRUE);
}

void COleServerItem::NotifyChanged(DVASPECT nDrawAspect)
{
    if (m_pDocument != nullptr)
        m_pDocument->NotifyChanged(nDrawAspect);
}

HENHMETAFILE COleServerItem::RenderEnhMetaFile()
{
    SIZE extent = {0, 0};
    // An extent counts only when both sides are positive: 5000 by 0 is treated as none, and the
    // metafile is then created without a frame.
    const BOOL bExtent = OnGetExtent(DVASPECT_CONTENT, extent) && extent.cx > 0 && extent.cy > 0;
    const RECT frame = {0, 0, extent.cx, extent.cy};
    CMetaFileDC dc;
    if (!dc.CreateEnhanced(nullptr, nullptr, bExtent ? &frame : nullptr, nullptr))
        return nullptr;
    SIZE drawn = extent;
    OnDraw(&dc, drawn);
    return dc.CloseEnhanced();
}

HGLOBAL COleServerItem::RenderMetaFilePict()
{
    HENHMETAFILE hEmf = RenderEnhMetaFile();
    if (hEmf == nullptr)
        return nullptr;
    SIZE extent = {0, 0};
    // Without a usable extent the size comes from the recorded frame, which is in hundredths of a
    // millimetre too: left 100 and right 2600 give a width of 2500.
    if (!OnGetExtent(DVASPECT_CONTENT, extent) || extent.cx <= 0 || extent.cy <= 0) {
        ENHMETAHEADER header = {};
        ::GetEnhMetaFileHeader(hEmf, sizeof(header), &header);
        extent.cx = header.rclFrame.right - header.rclFrame.left;
        extent.cy = header.rclFrame.bottom - header.rclFrame.top;
    }
    // The old metafile is the new one played into an anisotropic mapping,
    // as the system converts it for the clipboard.
    HDC hScreen = ::GetDC(nullptr);
    // The first call, without a buffer, only asks for the size; 0 means failure and leaves hMf
    // null.
    const UINT cb = ::GetWinMetaFileBits(hEmf, 0, nullptr, MM_ANISOTROPIC, hScreen);
    std::vector<BYTE> bits(cb);
    HMETAFILE hMf = nullptr;
    if (cb != 0 && ::GetWinMetaFileBits(hEmf, cb, bits.data(), MM_ANISOTROPIC, hScreen) == cb)
        hMf = ::SetMetaFileBitsEx(cb, bits.data());
    ::ReleaseDC(nullptr, hScreen);
    ::DeleteEnhMetaFile(hEmf);
    if (hMf == nullptr)
        return nullptr;
    HGLOBAL hPict = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    if (hPict == nullptr) {
        ::DeleteMetaFile(hMf);
        return nullptr;
    }
    auto* pPict = static_cast<METAFILEPICT*>(::GlobalLock(hPict));
    pPict->mm = MM_ANISOTROPIC;
    pPict->xExt = extent.cx;
    pPict->yExt = extent.cy;
    // Freeing the global block does not delete the metafile inside it, so the final owner has to
    // release both.
    pPict->hMF = hMf;
    ::GlobalUnlock(hPict);
    return hPict;
}
