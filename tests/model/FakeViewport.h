// A stand-in for a view's viewport: its mapping and zoom, held in members.
#pragma once

#include "model/IViewportMapping.h"
#include "model/IViewportZoom.h"

// Starts in MM_TEXT with 1 x 1 extents and a zoom of 100 x 100. The members are public, so a test
// can set them directly and bypass the map mode check in SetExt.
class CFakeViewport : public IViewportMapping, public IViewportZoom {
public:
    int GetMapMode() override { return m_nMapMode; }
    SIZE* GetViewportExt(SIZE* pOut) override
    {
        *pOut = m_viewportExt;
        return pOut;
    }
    SIZE* GetWindowExt(SIZE* pOut) override
    {
        *pOut = m_windowExt;
        return pOut;
    }
    int SetMapMode(int nMapMode) override
    {
        const int nOld = m_nMapMode;
        m_nMapMode = nMapMode;
        return nOld;
    }
    SIZE* SetViewportExt(SIZE* pOut, int cx, int cy) override { return SetExt(&m_viewportExt, pOut, cx, cy); }
    SIZE* SetWindowExt(SIZE* pOut, int cx, int cy) override { return SetExt(&m_windowExt, pOut, cx, cy); }
    SIZE* GetZoom(SIZE* pOut) override
    {
        *pOut = m_zoom;
        return pOut;
    }

    int m_nMapMode = MM_TEXT;
    SIZE m_viewportExt = {1, 1};
    SIZE m_windowExt = {1, 1};
    SIZE m_zoom = {100, 100};

private:
    // Reports the old extent in any mode but changes it only in the two scalable modes, as GDI
    // does. Callers must therefore set the map mode before the extents.
    SIZE* SetExt(SIZE* pExt, SIZE* pOut, int cx, int cy)
    {
        *pOut = *pExt;
        if (m_nMapMode == MM_ISOTROPIC || m_nMapMode == MM_ANISOTROPIC) {
            pExt->cx = cx;
            pExt->cy = cy;
        }
        return pOut;
    }
};
