/*
 * Keeps a picture together with its source and a count of holders. Storing and loading share one
 * method, whose two branches must keep the same field order.
 */
#include "images/ImageResource.h"

#include "framework/Archive.h"
#include "framework/Bitmap.h"
#include "framework/DC.h"

IMPLEMENT_SERIAL_NAMED(CImageResource, CObject, 1, "c2a")

CImageResource::CImageResource() : resourceId(0), refCount(0) {}

CImageResource::~CImageResource() = default;

LONG CImageResource::AddRef() { return ++refCount; }

LONG CImageResource::Release()
{
    const LONG count = --refCount;
    if (count == 0)
        delete this;
    return count;
}

// The record has no schema of its own: the image component's schema covers it.
void CImageResource::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << static_cast<DWORD>(resourceId) << sourcePath;
    else {
        // The identifier is stored as a DWORD, so it is read into one before it goes to the UINT
        // member.
        DWORD id;
        ar >> id >> sourcePath;
        resourceId = id;
    }
    picture.Serialize(ar);
}

BOOL CImageResource::LoadFromBitmap(CBitmap* pBitmap, CDC* pDC)
{
    // Cleared before the conversion, so the old source is gone even if that fails.
    resourceId = 0;
    sourcePath.Empty();
    if (pDC)
        return picture.FromBitmap(pDC, pBitmap);
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    return picture.FromBitmap(&memory, pBitmap);
}
