// The zoom of a view's viewport: a pair of percentages (x, y).
#pragma once

#include <windows.h>

class IViewportZoom {
public:
    virtual SIZE* GetZoom(SIZE* pOut) = 0;

protected:
    ~IViewportZoom() = default;
};
