// CImageResource: the picture of image components, counted by its holders
// and shared through the image resource pool. Besides the picture it keeps
// where the picture came from (a group-icon resource or a file), which is
// what makes two resources the same. Stored inside the image component's
// record as the identifier, the path and the picture's BMP file image.
#pragma once

#include "framework/Object.h"
#include "framework/String.h"
#include "images/PictureDib.h"
#include "model/RefCount.h"

class CArchive;
class CBitmap;
class CDC;

class CImageResource : public CObject, public IRefCount {
    DECLARE_SERIAL(CImageResource)
public:
    // Empty, from nowhere, with no holder.
    CImageResource();
    ~CImageResource() override;

    void Serialize(CArchive& ar) override;

    // Both answer the new count; the last Release deletes the resource.
    LONG AddRef() override;
    LONG Release() override;
    LONG GetRefCount() const { return refCount; }

    // The picture of a device bitmap, read through the DC or, without one,
    // through a memory DC like the screen's; the resource then comes from
    // nowhere and is never shared.
    BOOL LoadFromBitmap(CBitmap* pBitmap, CDC* pDC = nullptr);

    CPictureDib picture;
    // The group-icon resource the picture was made from; 0 when none.
    UINT resourceId;
    // The file the picture was made from; empty when none.
    CString sourcePath;

private:
    LONG refCount;
};
