// CViewportGraphic: the lowest level of a viewport, a graphic whose bounds
// rectangle is the drawing area (pixels of the host window's client area)
// and which forwards invalidation to an owner graphic. The view's viewport
// has no owner.
//
// A viewport is not counted: every AddRef and Release answers 1 and changes
// nothing, since it lives exactly as long as the view that embeds it.
#pragma once

#include "model/GraphicBase.h"

class CViewportGraphic : public CGraphicBase {
public:
    CViewportGraphic() = default;
    CViewportGraphic(const CViewportGraphic&) = delete;
    CViewportGraphic& operator=(const CViewportGraphic&) = delete;
    ~CViewportGraphic() override = default;

    LONG AddRef() override { return 1; }
    LONG Release() override { return 1; }

    // SetOwner, then Initialize; answers Initialize's result.
    virtual BOOL SetOwnerAndInitialize(CViewportGraphic* pOwner);
    virtual void SetOwner(CViewportGraphic* pOwner);
    // pLogical is a rectangle of the model's logical coordinates.
    virtual void InvalidateRect(const RECT* pLogical, BOOL bErase, BOOL bUpdateNow);
    virtual void ValidateRect(const RECT* pLogical);
    // InvalidateObject(this, ...).
    virtual void InvalidateAll(BOOL bErase, BOOL bUpdateNow);
    // The object's bounds when it answers IBounds; the mapping levels
    // invalidate the visible rectangle for the viewport itself.
    virtual void InvalidateObject(IEngineObject* pObject, BOOL bErase, BOOL bUpdateNow);
    // TRUE here; the host level creates and attaches the controller.
    virtual BOOL Initialize();
    // The bands of the client area around the drawing area; none here.
    virtual void GetMargins(RECT* pOut);
    // The first display of the view; nothing here.
    virtual void OnInitialUpdate() {}

    CViewportGraphic* GetOwner() const { return m_pOwner; }

protected:
    CViewportGraphic* m_pOwner = nullptr;
};
