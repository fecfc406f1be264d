/*
 * Ties image list handles to wrapper objects through one handle map and passes image calls on to
 * the common controls. Both ways of creating a list end in Attach, which enters the wrapper in the
 * permanent map, and destruction goes through Detach, which takes it out. A handle without a
 * registered owner gets a temporary wrapper from the map instead.
 */
#include "framework/ImageList.h"

#include "framework/Bitmap.h"
#include "framework/DC.h"
#include "framework/GdiObject.h"
#include "framework/Resource.h"

IMPLEMENT_DYNAMIC(CImageList, CObject)

namespace {
using ImageListMap = afx_detail::CHandleMap<HIMAGELIST, CImageList>;

HBITMAP BitmapOf(const CBitmap* pBitmap) { return static_cast<HBITMAP>(AfxGetSafeHandle(pBitmap)); }
} // namespace

// Destroys nothing for a temporary wrapper, because the map has set its handle to null by then.
CImageList::~CImageList() { DeleteImageList(); }

CImageList* PASCAL CImageList::FromHandle(HIMAGELIST hImageList)
{
    return ImageListMap::Instance().FromHandle(hImageList);
}

CImageList* PASCAL CImageList::FromHandlePermanent(HIMAGELIST hImageList)
{
    return ImageListMap::Instance().LookupPermanent(hImageList);
}

// Pointers to temporary wrappers obtained from FromHandle are dead after this call.
void PASCAL CImageList::DeleteTempMap() { ImageListMap::Instance().ClearTemporary(); }

CImageList* CImageList::CreateTempObject(HIMAGELIST hImageList)
{
    CImageList* p = new CImageList;
    // Set directly rather than through Attach, which would register this wrapper as the owner.
    p->m_hImageList = hImageList;
    return p;
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    // Refusing null lets Create hand over the result of a failed creation unchecked and answer
    // FALSE.
    if (hImageList == nullptr || m_hImageList != nullptr)
        return FALSE;
    m_hImageList = hImageList;
    ImageListMap::Instance().SetPermanent(hImageList, this);
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST hImageList = m_hImageList;
    if (hImageList != nullptr)
        ImageListMap::Instance().RemovePermanent(hImageList, this);
    m_hImageList = nullptr;
    return hImageList;
}

BOOL CImageList::DeleteImageList()
{
    if (m_hImageList == nullptr)
        return FALSE;
    // Detach comes first, so the map no longer names the handle once the list is destroyed.
    return ImageList_Destroy(Detach());
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    // Checked before the list is made: Attach would refuse it later and leave the new list without
    // an owner.
    if (m_hImageList != nullptr)
        return FALSE;
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return Create(MAKEINTRESOURCEA(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask)
{
    if (m_hImageList != nullptr)
        return FALSE;
    HINSTANCE hInst = AfxFindResourceHandle(lpszBitmapID, RT_BITMAP);
    return Attach(ImageList_LoadImageA(hInst, lpszBitmapID, cx, nGrow, crMask, IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ImageList_Add(m_hImageList, BitmapOf(pbmImage), BitmapOf(pbmMask));
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    return ImageList_AddMasked(m_hImageList, BitmapOf(pbmImage), crMask);
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ImageList_Replace(m_hImageList, nImage, BitmapOf(pbmImage), BitmapOf(pbmMask));
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    return ImageList_Draw(m_hImageList, nImage, AfxGetSafeHdc(pDC), pt.x, pt.y, nStyle);
}
