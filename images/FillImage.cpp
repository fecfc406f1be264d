/*
 * Counts a picture's holders and makes fill bitmaps from it, null when it is empty.
 */
#include "images/FillImage.h"

IMPLEMENT_SERIAL_NAMED(CFillImage, CDib, 1, FILL_PICTURE_CLASS_NAME)

CFillImage::CFillImage() : m_nRefCount(0) {}

CFillImage::~CFillImage() = default;

LONG CFillImage::AddRef() { return ++m_nRefCount; }

LONG CFillImage::Release()
{
    // Kept in a local, since the member is gone after the delete.
    const LONG nCount = --m_nRefCount;
    if (nCount == 0)
        delete this;
    return nCount;
}

CBitmap* CFillImage::CreateFillBitmap(CDC* pDC) { return IsEmpty() ? nullptr : this->CreateBitmap(pDC); }
