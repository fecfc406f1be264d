// Printer blocks as a printer driver hands them out, built for the tests.
#pragma once

#include <cstring>
#include <string>

#include <windows.h>
#include <commdlg.h>

#include "framework/GlobalBlock.h"

// A DEVMODE of the fixed size followed by nExtra driver bytes counting up
// from nFirstExtra.
inline HGLOBAL MakeDevModeBlock(DWORD dwFields, short nPaper, short nOrientation, short nWidth = 0, short nLength = 0,
                                WORD nExtra = 0, BYTE nFirstExtra = 0)
{
    // Zeroed, so members that aren't set below read as 0.
    HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA) + nExtra);
    CGlobalLock lock(hBlock);
    DEVMODEA* pMode = static_cast<DEVMODEA*>(lock.Data());
    pMode->dmSize = sizeof(DEVMODEA);
    pMode->dmDriverExtra = nExtra;
    pMode->dmFields = dwFields;
    pMode->dmPaperSize = nPaper;
    pMode->dmOrientation = nOrientation;
    pMode->dmPaperWidth = nWidth;
    pMode->dmPaperLength = nLength;
    // Driver data begins right after the fixed part, at the distance dmSize gives.
    BYTE* pExtra = static_cast<BYTE*>(lock.Data()) + sizeof(DEVMODEA);
    for (WORD i = 0; i < nExtra; ++i)
        pExtra[i] = static_cast<BYTE>(nFirstExtra + i);
    // The lock ends as the function returns, so the caller gets an unlocked block and has to free
    // it.
    return hBlock;
}

// Lays out the header and then driver, device and output name, each with its terminating zero. For
// "Office" they start at 8, 17 and 24.
inline HGLOBAL MakeDevNamesBlock(const char* pszDevice)
{
    const std::string driver = "winspool", device = pszDevice, output = "FILE:";
    // The 3 is for the terminating zeros: 8 + 8 + 6 + 5 + 3 makes 30 bytes for "Office". Without
    // them the last strcpy would write past the requested size.
    const size_t nSize = sizeof(DEVNAMES) + driver.size() + device.size() + output.size() + 3;
    HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nSize);
    CGlobalLock lock(hBlock);
    DEVNAMES* pNames = static_cast<DEVNAMES*>(lock.Data());
    char* pText = static_cast<char*>(lock.Data());
    pNames->wDriverOffset = sizeof(DEVNAMES);
    pNames->wDeviceOffset = static_cast<WORD>(pNames->wDriverOffset + driver.size() + 1);
    pNames->wOutputOffset = static_cast<WORD>(pNames->wDeviceOffset + device.size() + 1);
    std::strcpy(pText + pNames->wDriverOffset, driver.c_str());
    std::strcpy(pText + pNames->wDeviceOffset, device.c_str());
    std::strcpy(pText + pNames->wOutputOffset, output.c_str());
    return hBlock;
}
