// CRegKey: an open key of the registry that its owner closes when it goes.
// The predefined roots (HKEY_CURRENT_USER...) are never held by one.
#pragma once

#include <windows.h>
#include "framework/OwnedHandle.h"

struct RegKeyKind {
    using Handle = HKEY;
    static Handle None() { return nullptr; }
    static void Free(Handle h) { ::RegCloseKey(h); }
};

using CRegKey = COwnedHandle<RegKeyKind>;
