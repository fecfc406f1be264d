// Symbols for the tests of connectors and their paths: a symbol framed by one
// rectangle, and ports on it that may ask paths to stop at that frame.
#pragma once

#include <gtest/gtest.h>

#include "ShapeTestSupport.h"
#include "SymbolTestSupport.h"
#include "model/ComponentTestSupport.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"

inline bool operator!=(const POINT& a, const POINT& b) { return !(a == b); }

// A symbol whose only child is the frame, with one reference held by the
// caller and its bounds computed.
inline CSymbolComponent* NewFramedSymbol(const RECT& frame)
{
    CSymbolComponent* pSymbol = NewHeld<CSymbolComponent>();
    pSymbol->Create();
    pSymbol->AppendChild(new CTestShape(frame));
    pSymbol->UpdateBounds(nullptr, FALSE);
    return pSymbol;
}

// A port at (x, y) added to the symbol, which holds the only reference;
// with bClip paths that end at it stop at the symbol's frame.
inline CSymbolSnapPoint* AddPortAt(CSymbolComponent* pSymbol, int x, int y, bool bClip)
{
    CSymbolSnapPoint* pPort = AddPortAt(pSymbol, x, y);
    pPort->SetClipToOwnerOutline(bClip ? TRUE : FALSE);
    pSymbol->UpdateBounds(nullptr, FALSE);
    return pPort;
}
