/*
 * Answers the time either from Windows or, once a test time is set, from a stored moment and tick
 * count. UTC file time is the base form: the other stopped readings are converted from it, while
 * ticks are kept separately. The state is shared by the whole process and has no locking.
 */
#include "framework/Clock.h"

#include "framework/ProcessState.h"

namespace {
bool g_bStopped = false;
ULONGLONG g_nTime = 0; // 100-ns units since 1601, UTC
DWORD g_dwTicks = 0;

CProcessStateReset g_reset([] { CClock::UseSystemClock(); });

ULONGLONG ToUnits(const FILETIME& ft) { return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }

FILETIME ToFileTime(ULONGLONG n)
{
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(n);
    ft.dwHighDateTime = static_cast<DWORD>(n >> 32);
    return ft;
}

const ULONGLONG kUnitsTo1970 = 116444736000000000ULL;
} // namespace

void CClock::GetSystemTimeAsFileTime(FILETIME* pTime)
{
    if (g_bStopped)
        *pTime = ToFileTime(g_nTime);
    else
        ::GetSystemTimeAsFileTime(pTime);
}

void CClock::GetSystemTime(SYSTEMTIME* pTime)
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    ::FileTimeToSystemTime(&ft, pTime);
}

void CClock::GetLocalTime(SYSTEMTIME* pTime)
{
    if (!g_bStopped) {
        ::GetLocalTime(pTime);
        return;
    }
    SYSTEMTIME utc;
    GetSystemTime(&utc);
    // The null argument selects the current time zone; if the conversion fails, UTC is given.
    if (!::SystemTimeToTzSpecificLocalTime(nullptr, &utc, pTime))
        *pTime = utc;
}

time_t CClock::GetTime()
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    ULONGLONG n = ToUnits(ft);
    // Earlier times give 0 instead of wrapping around, and fractions of a second are dropped.
    return n < kUnitsTo1970 ? 0 : static_cast<time_t>((n - kUnitsTo1970) / 10000000ULL);
}

DWORD CClock::GetTickCount() { return g_bStopped ? g_dwTicks : ::GetTickCount(); }

void CClock::SetTestTime(const FILETIME& utc)
{
    // Ticks are captured when the clock first stops; setting another time while stopped leaves
    // them, so measured intervals do not jump.
    if (!g_bStopped)
        g_dwTicks = ::GetTickCount();
    g_bStopped = true;
    g_nTime = ToUnits(utc);
}

void CClock::SetTestTime(const SYSTEMTIME& utc)
{
    FILETIME ft = {};
    ::SystemTimeToFileTime(&utc, &ft);
    SetTestTime(ft);
}

void CClock::AdvanceTestTime(DWORD dwMilliseconds)
{
    if (!g_bStopped)
        return;
    // A millisecond is 10000 units: 1500 adds 15000000 here and 1500 ticks.
    g_nTime += static_cast<ULONGLONG>(dwMilliseconds) * 10000ULL;
    g_dwTicks += dwMilliseconds;
}

void CClock::UseSystemClock() { g_bStopped = false; }
