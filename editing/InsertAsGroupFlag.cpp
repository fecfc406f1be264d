/*
 * Holds the flag value set last; it starts at 0.
 */
#include "editing/InsertAsGroupFlag.h"

namespace {
DWORD g_dwInsertAsGroup = 0;
}

DWORD GetInsertAsGroupFlag() { return g_dwInsertAsGroup; }

void SetInsertAsGroupFlag(DWORD dwFlag) { g_dwInsertAsGroup = dwFlag; }
