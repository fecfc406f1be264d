/*
 * Answers questions about the machine: the Windows version, processor, display, memory and, on
 * Windows 9x, free resources. The methods ask the system anew on each call and mostly write the
 * answer through a pointer; a FALSE result leaves the caller's variables as they were. IsNT
 * decides between the NT and 9x sources of an answer. Processor types are plain numbers such as
 * 586, made by GetProcessorType and read by HasMathCoprocessor and GetProcessorName, with -1 for
 * an unknown one.
 */
#include "app/SysInfo.h"

#include <cpuid.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/MemoryDC.h"

namespace {
// Clock speeds in MHz. Keep them ascending: RoundToNominalSpeed settles ties by this order.
const DWORD kNominalSpeeds[] = {16,  20,  25,  33,  40,  50,  60,  66,  75,  80,  90,  100, 120,
                                133, 150, 166, 180, 200, 233, 266, 300, 333, 350, 400, 450};

OSVERSIONINFOA OsVersion()
{
    OSVERSIONINFOA info = {};
    // GetVersionEx rejects a structure whose size is not filled in.
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // If the call fails, the system counts as NT with version and build 0.
    if (!::GetVersionExA(&info))
        info.dwPlatformId = VER_PLATFORM_WIN32_NT;
#pragma GCC diagnostic pop
    return info;
}

// The x86 family from CPUID; bit 15 set for a vendor other than Intel.
int ProcessorFamily()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx))
        return 4; // no CPUID: a 486 or older, taken as a 486
    char szVendor[13] = {};
    // CPUID leaf 0 spreads the vendor's twelve letters over EBX, EDX and ECX, in that order. The
    // thirteenth byte stays zero and ends the string.
    std::memcpy(szVendor, &ebx, 4);
    std::memcpy(szVendor + 4, &edx, 4);
    std::memcpy(szVendor + 8, &ecx, 4);
    int nFamily = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        nFamily = static_cast<int>((eax >> 8) & 0xF);
    // Another vendor's family 6 becomes 0x8006, so it matches neither 5 nor 6 in GetProcessorType.
    if (std::strcmp(szVendor, "GenuineIntel") != 0)
        nFamily |= 0x8000;
    return nFamily;
}

// The EDX feature bits of CPUID leaf 1, or 0 where that leaf is not available. Bit 0 reports the
// floating-point unit.
DWORD FeatureFlags()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) ? edx : 0;
}
} // namespace

CSysInfo::CSysInfo() : m_memory(), m_system() { m_memory.dwLength = sizeof(m_memory); }

BOOL CSysInfo::GetOSVersion(DWORD* pPlatform, DWORD* pMajor, DWORD* pMinor) const
{
    const OSVERSIONINFOA info = OsVersion();
    if (pPlatform)
        *pPlatform = info.dwPlatformId;
    if (pMajor)
        *pMajor = info.dwMajorVersion;
    if (pMinor)
        *pMinor = info.dwMinorVersion;
    return TRUE;
}

BOOL CSysInfo::GetBuildNumber(DWORD* pBuild) const
{
    // On Windows 9x the high word of the build number repeats the version, so only the low word
    // counts: 0x040A08AE gives 0x08AE, which is 2222.
    const OSVERSIONINFOA info = OsVersion();
    *pBuild = info.dwPlatformId == VER_PLATFORM_WIN32_NT ? info.dwBuildNumber : LOWORD(info.dwBuildNumber);
    return TRUE;
}

BOOL CSysInfo::IsNT() const { return OsVersion().dwPlatformId == VER_PLATFORM_WIN32_NT; }

BOOL CSysInfo::IsOSR2() const
{
    const OSVERSIONINFOA info = OsVersion();
    // True for a 9x system with a build above 1000, so 950 fails while 1111 passes, and so do the
    // builds of Windows 98.
    return info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && LOWORD(info.dwBuildNumber) > 1000;
}

// The text is empty when no service pack is installed, and also when the version query failed,
// because the structure starts zeroed.
BOOL CSysInfo::GetServicePack(CString* pText) const
{
    *pText = OsVersion().szCSDVersion;
    return TRUE;
}

BOOL CSysInfo::IsServer(BOOL* pServer) const
{
    // Windows 9x has no server edition, so the registry is not asked.
    if (!IsNT()) {
        *pServer = FALSE;
        return TRUE;
    }
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 0, KEY_READ,
                        &hKey) != ERROR_SUCCESS)
        return FALSE;
    char szType[64] = "";
    // One byte is held back so that the zeroed last byte always ends the string; registry text may
    // come without its own terminator.
    DWORD cb = sizeof(szType) - 1, dwType = 0;
    const LONG nResult = ::RegQueryValueExA(hKey, "ProductType", nullptr, &dwType, reinterpret_cast<BYTE*>(szType), &cb);
    ::RegCloseKey(hKey);
    if (nResult != ERROR_SUCCESS)
        return FALSE;
    if (std::strcmp(szType, "WinNT") == 0) {
        *pServer = FALSE;
        return TRUE;
    }
    // LanmanNT marks a domain controller and ServerNT any other server. An unknown word is
    // reported as a failure, not taken for a workstation.
    if (std::strcmp(szType, "LanmanNT") == 0 || std::strcmp(szType, "ServerNT") == 0) {
        *pServer = TRUE;
        return TRUE;
    }
    return FALSE;
}

BOOL CSysInfo::GetProcessorCount(DWORD* pCount)
{
    ::GetSystemInfo(&m_system);
    *pCount = m_system.dwNumberOfProcessors;
    return TRUE;
}

// Works in two stages. What the system reports settles the clear cases at once; 586 and -1 go on
// to CPUID at the end. The call returns TRUE even when the type comes out as -1.
BOOL CSysInfo::GetProcessorType(int* pType)
{
    ::GetSystemInfo(&m_system);
    int nType = -1;
    if (IsNT()) {
        const WORD wLevel = m_system.wProcessorLevel;
        switch (m_system.wProcessorArchitecture) {
        case PROCESSOR_ARCHITECTURE_INTEL:
        case PROCESSOR_ARCHITECTURE_AMD64: // the same family of processors
            if (wLevel == 3 || wLevel == 4) {
                *pType = wLevel == 3 ? 386 : 486;
                return TRUE;
            }
            // Level 6 and above leave -1 here. An Intel processor of family 6 still becomes 686
            // through CPUID below.
            nType = wLevel == 5 ? 586 : -1;
            break;
        case PROCESSOR_ARCHITECTURE_MIPS:
            *pType = 4000;
            return TRUE;
        case PROCESSOR_ARCHITECTURE_ALPHA:
            // On Alpha the level is itself the type number, for example 21064.
            nType = wLevel;
            if (nType != 586 && nType != -1) {
                *pType = nType;
                return TRUE;
            }
            break;
        case PROCESSOR_ARCHITECTURE_PPC: {
            static const struct {
                WORD level;
                int type;
            } kPowerPc[] = {{1, 601}, {3, 603}, {4, 604}, {6, 606}, {9, 609}, {20, 620}};
            for (const auto& p : kPowerPc)
                if (p.level == wLevel) {
                    *pType = p.type;
                    return TRUE;
                }
            break;
        }
        default:
            break;
        }
    } else {
        // On 9x this field already holds numbers such as 486. Only 586 needs a closer look, since
        // later processors may report it too.
        nType = static_cast<int>(m_system.dwProcessorType);
        if (nType != 586 && nType != -1) {
            *pType = nType;
            return TRUE;
        }
    }
    // Family 5 keeps the type found above, family 6 gives 686, and everything else, including
    // other vendors with bit 15 set, gives -1.
    const int nFamily = ProcessorFamily();
    if (nFamily == 5)
        *pType = nType;
    else if (nFamily == 6)
        *pType = 686;
    else
        *pType = -1;
    return TRUE;
}

BOOL CSysInfo::HasMathCoprocessor(BOOL* pPresent)
{
    int nType = -1;
    GetProcessorType(&nType);
    // Any other type, even the unknown -1, is taken to have a floating-point unit built in.
    if (nType != 386 && nType != 486 && nType != 586) {
        *pPresent = TRUE;
        return TRUE;
    }
    if (IsNT()) {
        // On NT the mere existence of the key is the answer; its contents are not read.
        HKEY hKey = nullptr;
        *pPresent = ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\FloatingPointProcessor", 0,
                                    KEY_READ, &hKey) == ERROR_SUCCESS;
        if (hKey)
            ::RegCloseKey(hKey);
    } else {
        *pPresent = (FeatureFlags() & 1) != 0;
    }
    return TRUE;
}

// Picks the nearest table entry: 140 is 7 from 133 and 10 from 150, so it gives 133. On a tie the
// strict comparison keeps the lower speed, so 55 gives 50. Anything above 450 gives 450.
DWORD CSysInfo::RoundToNominalSpeed(DWORD nMHz)
{
    DWORD best = kNominalSpeeds[0];
    for (DWORD speed : kNominalSpeeds) {
        // Subtracting the smaller from the larger keeps the unsigned difference from wrapping.
        const DWORD d = speed > nMHz ? speed - nMHz : nMHz - speed;
        const DWORD dBest = best > nMHz ? best - nMHz : nMHz - best;
        if (d < dBest)
            best = speed;
    }
    return best;
}

BOOL CSysInfo::GetCPUSpeed(int nProcessor, DWORD* pMHz)
{
    // The measured clock of Windows 9x is not needed: every system this
    // program runs on keeps the speed in the registry.
    if (!IsNT())
        return FALSE;
    char szKey[96];
    // The fixed part has 45 characters and an int prints as at most 11, so 96 bytes are enough.
    wsprintfA(szKey, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\%d", nProcessor);
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, szKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return FALSE;
    DWORD dwMHz = 0, cb = sizeof(dwMHz), dwType = 0;
    const LONG nResult = ::RegQueryValueExA(hKey, "~MHz", nullptr, &dwType, reinterpret_cast<BYTE*>(&dwMHz), &cb);
    ::RegCloseKey(hKey);
    if (nResult != ERROR_SUCCESS || dwType != REG_DWORD)
        return FALSE;
    *pMHz = RoundToNominalSpeed(dwMHz);
    return TRUE;
}

BOOL CSysInfo::GetResolution(int* pWidth, int* pHeight) const
{
    CDC display;
    // An information context is enough to ask for capabilities; nothing is drawn.
    if (!display.CreateIC("DISPLAY", nullptr, nullptr, nullptr))
        return FALSE;
    const int cx = ::GetDeviceCaps(display.m_hDC, HORZRES), cy = ::GetDeviceCaps(display.m_hDC, VERTRES);
    if (cx == -1 || cy == -1)
        return FALSE;
    *pWidth = cx;
    *pHeight = cy;
    return TRUE;
}

BOOL CSysInfo::GetColorDepth(int* pBits, uint64_t* pColors) const
{
    CDC display;
    if (!display.CreateIC("DISPLAY", nullptr, nullptr, nullptr))
        return FALSE;
    const int nBits = ::GetDeviceCaps(display.m_hDC, BITSPIXEL);
    *pBits = nBits;
    // pColors may be null, pBits may not. A depth of 24 gives 16777216 colours; from 64 bits on
    // the shift would be undefined, so the count is 0.
    if (pColors)
        *pColors = nBits >= 64 ? 0 : (uint64_t{1} << nBits);
    return TRUE;
}

BOOL CSysInfo::IsSmallFonts(BOOL* pSmall) const
{
    // Measures the font selected by default in a screen DC; a height of exactly 16 still counts as
    // small.
    ClientAreaDC desktop(::GetDesktopWindow());
    if (!desktop.hdc)
        return FALSE;
    TEXTMETRICA tm = {};
    const BOOL bOk = ::GetTextMetricsA(desktop.hdc, &tm);
    if (!bOk)
        return FALSE;
    *pSmall = tm.tmHeight <= 16;
    return TRUE;
}

// Sorts the caller's array in place, then takes the mode with the largest area, not the widest:
// 1600 x 1200 (1920000) beats 1680 x 1050 (1764000).
BOOL CSysInfo::PickMaxResolution(DisplayMode* pModes, int nCount, int* pWidth, int* pHeight)
{
    if (nCount <= 0)
        return FALSE;
    std::stable_sort(pModes, pModes + nCount, [](const DisplayMode& a, const DisplayMode& b) {
        if (a.width != b.width)
            return a.width < b.width;
        if (a.bits != b.bits)
            return a.bits < b.bits;
        return a.frequency < b.frequency;
    });
    const DisplayMode* pBest = nullptr;
    for (int i = 0; i < nCount; ++i) {
        // Modes that differ from their neighbour only in frequency are skipped. A repeat that is
        // not adjacent does no harm, as only a strictly larger area replaces the best.
        if (i > 0 && pModes[i].bits == pModes[i - 1].bits && pModes[i].width == pModes[i - 1].width &&
            pModes[i].height == pModes[i - 1].height)
            continue;
        // The product is taken in 64 bits so it cannot overflow. The first mode always becomes
        // pBest, so it is not null after the loop.
        if (!pBest || uint64_t{pModes[i].width} * pModes[i].height > uint64_t{pBest->width} * pBest->height)
            pBest = &pModes[i];
    }
    *pWidth = static_cast<int>(pBest->width);
    *pHeight = static_cast<int>(pBest->height);
    return TRUE;
}

BOOL CSysInfo::GetMaxResolution(int* pWidth, int* pHeight) const
{
    std::vector<DisplayMode> modes;
    DEVMODEA dm = {};
    dm.dmSize = sizeof(dm);
    // The limit of 1024 ends the loop even if the driver never stops answering. With no modes at
    // all, PickMaxResolution returns FALSE.
    for (DWORD i = 0; i < 1024 && ::EnumDisplaySettingsA(nullptr, i, &dm); ++i)
        modes.push_back(DisplayMode{dm.dmBitsPerPel, dm.dmPelsWidth, dm.dmPelsHeight, dm.dmDisplayFrequency});
    return PickMaxResolution(modes.data(), static_cast<int>(modes.size()), pWidth, pHeight);
}

// Each memory getter calls this first, so two getters called in turn read two separate snapshots.
void CSysInfo::RefreshMemory()
{
    m_memory.dwLength = sizeof(m_memory);
    ::GlobalMemoryStatusEx(&m_memory);
}

BOOL CSysInfo::GetTotalPhys(SIZE_T* p)
{
    RefreshMemory();
    *p = static_cast<SIZE_T>(m_memory.ullTotalPhys);
    return TRUE;
}

BOOL CSysInfo::GetAvailPhys(SIZE_T* p)
{
    RefreshMemory();
    *p = static_cast<SIZE_T>(m_memory.ullAvailPhys);
    return TRUE;
}

// Windows reports here the limit of committed memory, physical memory included, not the size of
// the paging file alone.
BOOL CSysInfo::GetTotalPageFile(SIZE_T* p)
{
    RefreshMemory();
    *p = static_cast<SIZE_T>(m_memory.ullTotalPageFile);
    return TRUE;
}

BOOL CSysInfo::GetAvailPageFile(SIZE_T* p)
{
    RefreshMemory();
    *p = static_cast<SIZE_T>(m_memory.ullAvailPageFile);
    return TRUE;
}

// This is the size of the process's own address space, which does not depend on the memory
// installed.
BOOL CSysInfo::GetTotalVirtual(SIZE_T* p)
{
    RefreshMemory();
    *p = static_cast<SIZE_T>(m_memory.ullTotalVirtual);
    return TRUE;
}

BOOL CSysInfo::GetAvailVirtual(SIZE_T* p)
{
    RefreshMemory();
    *p = static_cast<SIZE_T>(m_memory.ullAvailVirtual);
    return TRUE;
}

BOOL CSysInfo::GetFreeResources(int nKind, DWORD* pPercent) const
{
    // The helper library belongs to Windows 9x, so NT gets FALSE at once.
    if (IsNT())
        return FALSE;
    HMODULE hLib = ::LoadLibraryA("RSRC32.dll");
    if (!hLib)
        return FALSE;
    using Proc = DWORD(WINAPI*)(int);
    // The suffix @4 of a stdcall name counts the bytes of arguments, which matches the single int
    // of Proc.
    auto pProc = reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(::GetProcAddress(hLib, "_MyGetFreeSystemResources32@4")));
    BOOL bOk = FALSE;
    // Without the export the result stays FALSE, and the library is released either way.
    if (pProc) {
        *pPercent = pProc(nKind);
        bOk = TRUE;
    }
    ::FreeLibrary(hLib);
    return bOk;
}

// Never returns null: a type not in the table, such as -1, gives "UNKNOWN". The strings are static
// and must not be freed.
LPCSTR CSysInfo::GetProcessorName(int nType)
{
    static const struct {
        int type;
        const char* name;
    } kNames[] = {
        {386, "Intel 386"},         {486, "Intel 486"},         {586, "Intel Pentium"},     {601, "PowerPC 601"},
        {603, "PowerPC 603"},       {604, "PowerPC 604"},       {606, "PowerPC 603+"},      {609, "PowerPC 604+"},
        {620, "PowerPC 620"},       {686, "Intel Pentium II"},  {4000, "MIPS R4000"},       {21064, "Alpha 21064"},
        {21066, "Alpha 21066"},     {21164, "Alpha 21164"},
    };
    for (const auto& n : kNames)
        if (n.type == nType)
            return n.name;
    return "UNKNOWN";
}
