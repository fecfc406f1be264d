// The mapping of a view's viewport, as the unit scale reads and sets it. The
// editing views implement it.
#pragma once

#include <windows.h>

class IViewportMapping {
public:
    virtual int GetMapMode() = 0;
    virtual SIZE* GetViewportExt(SIZE* pOut) = 0;
    virtual SIZE* GetWindowExt(SIZE* pOut) = 0;
    // Answers the previous mode.
    virtual int SetMapMode(int nMapMode) = 0;
    // Store the extent unless the mapping mode is a fixed one (anything but
    // MM_ISOTROPIC and MM_ANISOTROPIC); *pOut receives the old extent.
    virtual SIZE* SetViewportExt(SIZE* pOut, int cx, int cy) = 0;
    virtual SIZE* SetWindowExt(SIZE* pOut, int cx, int cy) = 0;

protected:
    ~IViewportMapping() = default;
};
