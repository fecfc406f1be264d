// CSysInfo: what the crash report tells of the machine: the operating
// system, the processors, the display and the memory. Every query answers
// TRUE with its results, or FALSE leaving its outputs untouched.
#pragma once

#include <windows.h>

#include <cstdint>

#include "framework/Object.h"
#include "framework/String.h"

class CSysInfo : public CObject {
public:
    CSysInfo();

    BOOL GetOSVersion(DWORD* pPlatform, DWORD* pMajor, DWORD* pMinor) const;
    BOOL GetBuildNumber(DWORD* pBuild) const;
    BOOL IsNT() const;
    BOOL IsOSR2() const;
    BOOL GetServicePack(CString* pText) const;
    // On NT: FALSE for a workstation, TRUE for a server; fails on an
    // unknown product type.
    BOOL IsServer(BOOL* pServer) const;
    BOOL GetProcessorCount(DWORD* pCount);
    BOOL GetProcessorType(int* pType);
    BOOL HasMathCoprocessor(BOOL* pPresent);
    BOOL GetCPUSpeed(int nProcessor, DWORD* pMHz);
    BOOL GetResolution(int* pWidth, int* pHeight) const;
    BOOL GetColorDepth(int* pBits, uint64_t* pColors) const;
    BOOL IsSmallFonts(BOOL* pSmall) const;
    BOOL GetMaxResolution(int* pWidth, int* pHeight) const;
    BOOL GetTotalPhys(SIZE_T* p);
    BOOL GetAvailPhys(SIZE_T* p);
    BOOL GetTotalPageFile(SIZE_T* p);
    BOOL GetAvailPageFile(SIZE_T* p);
    BOOL GetTotalVirtual(SIZE_T* p);
    BOOL GetAvailVirtual(SIZE_T* p);
    // Windows 9x only: free system (0), GDI (1) or USER (2) resources in
    // percent.
    BOOL GetFreeResources(int nKind, DWORD* pPercent) const;

    // The readable name of a processor number of GetProcessorType
    // ("UNKNOWN" for any other).
    static LPCSTR GetProcessorName(int nType);
    // The nominal speed nearest to a measured one (the first of two equally
    // near ones).
    static DWORD RoundToNominalSpeed(DWORD nMHz);
    // Of display modes (bits, width, height): the one of the largest area
    // after sorting by width, bits and refresh and dropping repeats.
    struct DisplayMode {
        DWORD bits;
        DWORD width;
        DWORD height;
        DWORD frequency;
    };
    static BOOL PickMaxResolution(DisplayMode* pModes, int nCount, int* pWidth, int* pHeight);

private:
    void RefreshMemory();
    MEMORYSTATUSEX m_memory;
    SYSTEM_INFO m_system;
};
