// What the page setup asks of the system's printers, behind one seam so that
// tests can stand in a printer of their own (or none). Blocks are movable
// global memory: DEVMODE and DEVNAMES as the common dialogs use them.
#pragma once

#include <windows.h>

class IPrinterAccess {
public:
    // Copies of the application's default printer blocks (the caller frees
    // them); FALSE and nulls when there is no printer.
    virtual BOOL GetDefaultPrinter(HGLOBAL* phDevMode, HGLOBAL* phDevNames) = 0;
    // The application's current printer becomes copies of the blocks; the
    // blocks stay the caller's.
    virtual void SelectPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode) = 0;
    // A new DEVMODE block of the named printer as its driver fills it, or
    // null when the printer cannot be opened.
    virtual HGLOBAL GetPrinterDevMode(LPCSTR pszDevice) = 0;
    // A device context of the printer, or null.
    virtual HDC CreatePrinterDC(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszOutput, const DEVMODEA* pDevMode) = 0;

protected:
    ~IPrinterAccess() = default;
};

// The system's printers unless a stand-in has been installed.
IPrinterAccess* GetPrinterAccess();
// Installs a stand-in (null puts the system's back); answers the previous one.
IPrinterAccess* SetPrinterAccess(IPrinterAccess* pAccess);
