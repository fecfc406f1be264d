// Symbols for the tests: ports added at a point, and texts read back.
#pragma once

#include <gtest/gtest.h>

#include "framework/String.h"
#include "model/Component.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"
#include "common/PropertyAccess.h"

// A port at (x, y) added to the symbol, which holds the only reference.
inline CSymbolSnapPoint* AddPortAt(CSymbolComponent* pSymbol, int x, int y)
{
    CSymbolSnapPoint* pPort = new CSymbolSnapPoint;
    pPort->Create(x, y, 3);
    EXPECT_TRUE(pSymbol->AddPort(pPort));
    return pPort;
}

