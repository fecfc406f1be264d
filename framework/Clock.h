// The program's clock. Everything that stamps or measures time asks here, so
// a test can stop the clock at a known moment and move it on by hand.
#pragma once

#include <windows.h>
#include <ctime>

class CClock {
public:
    static void GetSystemTimeAsFileTime(FILETIME* pTime); // UTC
    static void GetSystemTime(SYSTEMTIME* pTime);         // UTC
    static void GetLocalTime(SYSTEMTIME* pTime);
    static time_t GetTime(); // seconds since 1970, UTC
    static DWORD GetTickCount();

    // Stops the clock at the given UTC time; the tick count stands still too.
    static void SetTestTime(const FILETIME& utc);
    static void SetTestTime(const SYSTEMTIME& utc);
    // Moves a stopped clock and its tick count on.
    static void AdvanceTestTime(DWORD dwMilliseconds);
    // Back to the system's clock.
    static void UseSystemClock();
};
