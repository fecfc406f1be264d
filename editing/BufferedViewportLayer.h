// CBufferedViewportLayer: the viewport level that paints the window from an
// off-screen bitmap. A small area that the viewport invalidates is rendered
// into the bitmap at once, that rectangle alone, and remembered until the
// next paint; most of the view is only recorded, so that naming it many times
// renders it once. The paint renders what of the window's update region
// nothing rendered since the last paint (an area the system or the window
// itself invalidated, or one recorded) and copies the rest, so many small
// changes cost what they change, not the area that they add up to. Printing
// and print preview bypass the bitmap and draw directly. The bitmap covers
// the client area from its top-left corner, rulers included, with an
// allowance so that a window growing by small steps does not rebuild it, and
// it never shrinks.
#pragma once

#include <memory>
#include <vector>

#include "editing/RulerViewportLayer.h"
#include "framework/Rgn.h"

class CBitmap;
class CPalette;

class CBufferedViewportLayer : public CRulerViewportLayer {
public:
    CBufferedViewportLayer();
    ~CBufferedViewportLayer() override;

    // ---- Operations of the buffered level ----
    // Renders what is owed of the host's update region (what nothing
    // rendered since the last paint), or the whole covered area when the
    // window has no update region; 0 when it rendered or buffering is off, 1
    // without a bitmap.
    virtual int RenderBackBuffer();
    // Copies the device rectangle from the bitmap to the target.
    virtual void BlitBackBuffer(CDC* pTarget, const RECT* pDevice);
    // The whole client area the viewport covers.
    virtual void BlitAll(CDC* pTarget);
    virtual void EraseBackground(CDC* pDC, RECT logical);

    // ---- Not virtual ----
    BOOL CreateBackBuffer();
    void FreeBackBuffer();
    BOOL NeedsBiggerBuffer();
    // Gives the viewport its own copy of the palette (NULL drops it).
    void SetPalette(CPalette* pSource);
    // The drawing area extended by the margins: the client area this
    // viewport paints.
    RECT GetCoveredRect();
    // The bitmap's recorded size; (0, 0) without one.
    SIZE GetBackBufferSize() const;
    // The memory DC holding the bitmap, or NULL.
    CDC* GetBackBufferDC() const { return m_pMemDC.get(); }
    // The device rectangle being rendered; empty between renderings.
    const RECT& GetPendingRect() const { return m_rcPending; }
    int GetAllowance() const { return m_nAllowance; }

    // ---- Overrides ----
    void Draw(CDC* pDC) override;
    void InvalidateRect(const RECT* pLogical, BOOL bErase, BOOL bUpdateNow) override;
    BOOL GetUpdateRect(RECT* pOut, BOOL bErase) override;
    BOOL HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    SIZE* SetSize(SIZE* pOut, int cx, int cy) override;
    void OnInitialUpdate() override;
    // While a batch is open, rectangles invalidated without an update now
    // are held; the last end invalidates them as one would each, but renders
    // many small ones once, as their bounding box.
    void BeginInvalidationBatch() override;
    void EndInvalidationBatch() override;

protected:
    BOOL m_bBuffering = TRUE;

private:
    // Renders the device rectangle, cut to the covered area, into the bitmap
    // and remembers it as rendered.
    void RenderDeviceRect(const RECT& device);
    // Renders the part of the region that nothing rendered since the last
    // paint.
    void RenderOwed(HRGN hArea);
    // The host's update region rendered where it is owed.
    void RenderOwedUpdate();
    void NoteRendered(const RECT& device);
    void ForgetRendered();
    // The rectangle counts as not rendered any more.
    void ForgetRendered(const RECT& device);
    // Half the covered area or more: rendered at the paint, not at once.
    BOOL IsMostOfTheView(const RECT& device);
    // The device rectangle invalidated on the host and rendered now, or at
    // the paint when it is most of the view.
    void InvalidateDevice(const RECT& device, BOOL bErase);
    // The held rectangles invalidated.
    void ReleaseHeld();

    std::unique_ptr<CDC> m_pMemDC;
    std::unique_ptr<CBitmap> m_pBitmap;
    std::unique_ptr<CPalette> m_pPalette;
    HGDIOBJ m_hPrevBitmap = nullptr;
    HPALETTE m_hPrevPalette = nullptr;
    int m_nAllowance = 100;
    RECT m_rcPending = {0, 0, 0, 0};
    // Device pixels rendered since the last paint: the paint copies them
    // without drawing them again.
    CRgn m_rendered;
    int m_nBatch = 0;
    // Logical rectangles held by the open batch, and whether any asked for
    // the background to be erased.
    std::vector<RECT> m_held;
    BOOL m_bHeldErase = FALSE;
};
