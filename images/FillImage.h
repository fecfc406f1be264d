// The picture of a picture fill: a CDib stored under its own class in the
// archive, shared by reference count between the fills that use it.
#pragma once
#include "images/Dib.h"
#include "model/FillPicture.h"

class CFillImage : public CDib, public IFillPicture {
    DECLARE_SERIAL(CFillImage)

public:
    CFillImage();
    ~CFillImage() override;

    // A new picture starts with no reference; the last Release deletes it.
    LONG AddRef() override;
    LONG Release() override;
    LONG GetRefCount() const { return m_nRefCount; }
    // An archive that read the object holds one reference until it closes.
    BOOL AddArchiveRef() override
    {
        AddRef();
        return TRUE;
    }
    void ReleaseArchiveRef() override { Release(); }

    CBitmap* CreateFillBitmap(CDC* pDC) override;

private:
    LONG m_nRefCount;
};
