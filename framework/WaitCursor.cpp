/*
 * Counts the living wait objects in one counter: the first constructor saves the cursor it
 * replaced, and the destructor that brings the count to zero puts it back.
 */
#include "framework/WaitCursor.h"

#include <windows.h>
#include "framework/ProcessState.h"

namespace {
int g_nWaitCount = 0;
HCURSOR g_hcurRestore = nullptr;

CProcessStateReset g_reset([] {
    g_nWaitCount = 0;
    g_hcurRestore = nullptr;
});

HCURSOR WaitCursor() { return ::LoadCursorA(nullptr, IDC_WAIT); }
} // namespace

CWaitCursor::CWaitCursor()
{
    HCURSOR hcurPrev = ::SetCursor(WaitCursor());
    if (g_nWaitCount++ == 0)
        g_hcurRestore = hcurPrev;
}

CWaitCursor::~CWaitCursor()
{
    // A destructor that runs after a reset finds zero and does nothing.
    if (g_nWaitCount > 0 && --g_nWaitCount == 0) {
        ::SetCursor(g_hcurRestore);
        g_hcurRestore = nullptr;
    }
}

void CWaitCursor::Restore()
{
    if (g_nWaitCount > 0)
        ::SetCursor(WaitCursor());
}

int CWaitCursor::GetWaitCount() { return g_nWaitCount; }
