// CViewportDC: a client DC of a viewport's host window (the screen's when
// it has none), made on the stack for one conversion, invalidation or piece
// of direct drawing and given back when it goes.
#pragma once

#include "framework/WindowDC.h"

class CMappingViewportLayer;

class CViewportDC : public CClientDC {
public:
    // With nPrepare = 1 the viewport prepares the DC (PrepareDC); with 0 it
    // stays in MM_TEXT. Throws CResourceException when there is no DC.
    CViewportDC(CMappingViewportLayer* pViewport, int nPrepare);
    CViewportDC(const CViewportDC&) = delete;
    CViewportDC& operator=(const CViewportDC&) = delete;
};
