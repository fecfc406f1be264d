/*
 * Ties each GDI handle to one owning wrapper through a shared handle map. Attach enters a handle
 * as permanent and Detach removes it; DeleteObject, which the destructor also runs, goes through
 * Detach. Looking up a handle without an owner yields a temporary wrapper, dropped when the
 * registered cleaners run.
 */
#include "framework/GdiObject.h"

#include <vector>
#include "framework/Bitmap.h"
#include "framework/Brush.h"
#include "framework/Font.h"
#include "framework/Palette.h"
#include "framework/Pen.h"
#include "framework/Rgn.h"

namespace afx_detail {
namespace {
std::vector<void (*)()>& TempMapCleaners()
{
    // Allocated on first use and never freed, so registration works during static initialization,
    // whatever the order of the source files.
    static std::vector<void (*)()>* cleaners = new std::vector<void (*)()>;
    return *cleaners;
}
} // namespace

void RegisterTempMapCleaner(void (*clear)()) { TempMapCleaners().push_back(clear); }
} // namespace afx_detail

void AfxDeleteTempMaps()
{
    for (auto clear : afx_detail::TempMapCleaners())
        clear();
}

IMPLEMENT_DYNAMIC(CGdiObject, CObject)

namespace {
using GdiMap = afx_detail::CHandleMap<HGDIOBJ, CGdiObject>;
}

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject) { return GdiMap::Instance().FromHandle(hObject); }

void PASCAL CGdiObject::DeleteTempMap() { GdiMap::Instance().ClearTemporary(); }

// The temporary wrapper has the class of the object, so that a pen handed
// back by a DC is a real CPen.
CGdiObject* CGdiObject::CreateTempObject(HGDIOBJ hObject)
{
    CGdiObject* p = nullptr;
    switch (::GetObjectType(hObject)) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        p = new CPen;
        break;
    case OBJ_BRUSH:
        p = new CBrush;
        break;
    case OBJ_FONT:
        p = new CFont;
        break;
    case OBJ_BITMAP:
        p = new CBitmap;
        break;
    case OBJ_PAL:
        p = new CPalette;
        break;
    case OBJ_REGION:
        p = new CRgn;
        break;
    default:
        p = new CGdiObject;
        break;
    }
    // Set directly, not through Attach, which would enter the wrapper in the map as the handle's
    // permanent owner.
    p->m_hObject = hObject;
    return p;
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (hObject == nullptr)
        return FALSE;
    // Without this test, attaching the same handle again would delete the very object being
    // attached.
    if (hObject == m_hObject)
        return TRUE;
    // A wrapper owns one object at a time: creating again replaces it.
    DeleteObject();
    m_hObject = hObject;
    GdiMap::Instance().SetPermanent(hObject, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    if (hObject != nullptr)
        GdiMap::Instance().RemovePermanent(hObject, this);
    m_hObject = nullptr;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    // Detach comes first, so the map no longer names this wrapper when GDI frees the handle value
    // for reuse.
    return ::DeleteObject(Detach());
}
