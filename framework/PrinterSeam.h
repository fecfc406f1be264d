// CPrinterSeam: a printer a test can look at. While one is installed, every
// printer DC the framework makes (the default printer, a printer named on the
// command line, the one the print dialog chose) is a memory DC with a bitmap
// of the seam's page size; the DC's CDC answers the seam's page size and
// resolution, and each finished page is kept as pixels. The print dialogs
// answer as if the user took the defaults unless a print dialog hook is
// installed. Only the CDC wrapper knows the seam: raw GDI calls on the DC see
// a memory DC of the screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "framework/String.h"

class CPrinterSeam {
public:
    // A printer whose printable area is cxPage x cyPage device pixels at
    // nDpi dots per inch, installed until the object goes; the one it
    // replaced is installed again then.
    CPrinterSeam(int cxPage, int cyPage, int nDpi, LPCSTR lpszDeviceName = "Seam Printer");
    ~CPrinterSeam();
    CPrinterSeam(const CPrinterSeam&) = delete;
    CPrinterSeam& operator=(const CPrinterSeam&) = delete;

    // The installed seam, or null.
    static CPrinterSeam* Get();
    // The installed seam when hDC is one of its DCs, else null.
    static CPrinterSeam* FromHDC(HDC hDC);

    // A finished page: its pixels row by row from the top, 0x00RRGGBB.
    struct Page {
        int cx = 0;
        int cy = 0;
        std::vector<uint32_t> pixels;
        COLORREF GetPixel(int x, int y) const;
        // The bounding box of the pixels that are not white (empty when none).
        RECT GetInkBounds() const;
    };
    const std::vector<Page>& GetPages() const { return m_pages; }

    // What the program did with the printer.
    CString m_strDeviceName; // the name the seam answers as the default printer
    CString m_strLastDevice; // the device the last DC was made for
    CString m_strLastDriver;
    CString m_strLastPort;
    CString m_strDocName; // of the last StartDoc
    int m_nStartDoc = 0;
    int m_nEndDoc = 0;
    int m_nAbortDoc = 0;
    int m_nDCsMade = 0;
    // Set by a test: StartDoc fails, as a printer that is offline.
    BOOL m_bFailStartDoc = FALSE;
    // The margin the printer cannot print on (PHYSICALOFFSETX/Y), pixels.
    int m_cxOffset = 0;
    int m_cyOffset = 0;

    // The framework's side.
    HDC CreateDC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszPort);
    void DeleteDC(HDC hDC);
    int GetDeviceCaps(HDC hDC, int nIndex) const;
    int StartDoc(HDC hDC, const DOCINFOA* lpDocInfo);
    int StartPage(HDC hDC);
    int EndPage(HDC hDC);
    int EndDoc(HDC hDC);
    int AbortDoc(HDC hDC);
    int SetAbortProc(HDC hDC, ABORTPROC lpfn);

private:
    struct DCState {
        HDC hDC = nullptr;
        HBITMAP hBitmap = nullptr;
        HGDIOBJ hOldBitmap = nullptr;
        uint32_t* pBits = nullptr;
        BOOL bInDoc = FALSE;
        BOOL bInPage = FALSE;
    };
    DCState* Find(HDC hDC);
    const DCState* Find(HDC hDC) const;
    void Free(DCState& state);

    CPrinterSeam* m_pPrevious;
    int m_cxPage;
    int m_cyPage;
    int m_nDpi;
    std::vector<DCState> m_dcs;
    std::vector<Page> m_pages;
};
