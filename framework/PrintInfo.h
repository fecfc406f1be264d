// CPrintInfo: what a view's printing steps share while a document prints or
// is previewed: the page range the user may choose from and chose, the page
// being printed and where on it to draw. The printer's own settings travel
// in m_pd, the system's print dialog structure.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include "framework/DC.h"
#include "framework/Rect.h"
#include "framework/String.h"

// Deletes the DC and frees the settings a print dialog left in pd.
inline void AfxFreePrintDlgHandles(PRINTDLGA& pd)
{
    if (pd.hDC != nullptr)
        AfxDeleteDC(pd.hDC);
    if (pd.hDevMode != nullptr)
        ::GlobalFree(pd.hDevMode);
    if (pd.hDevNames != nullptr)
        ::GlobalFree(pd.hDevNames);
    pd.hDC = nullptr;
    pd.hDevMode = pd.hDevNames = nullptr;
}

class CPrintInfo {
public:
    CPrintInfo()
    {
        m_pd.lStructSize = sizeof(m_pd);
        m_pd.Flags = PD_ALLPAGES | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION;
        m_pd.nMinPage = 1;
        m_pd.nMaxPage = 0xFFFF;
        m_pd.nFromPage = 1;
        m_pd.nToPage = 0xFFFF;
    }
    // The printer DC and settings the dialog handed over, unless someone
    // took them (and cleared the handles).
    ~CPrintInfo() { AfxFreePrintDlgHandles(m_pd); }
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    // The pages the document has (the dialog offers them) ...
    void SetMinPage(UINT nMinPage) { m_pd.nMinPage = static_cast<WORD>(nMinPage); }
    void SetMaxPage(UINT nMaxPage) { m_pd.nMaxPage = static_cast<WORD>(nMaxPage); }
    UINT GetMinPage() const { return m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pd.nMaxPage; }
    // ... and the ones the user asked for.
    UINT GetFromPage() const { return m_pd.nFromPage; }
    UINT GetToPage() const { return m_pd.nToPage; }

    PRINTDLGA m_pd{};
    BOOL m_bDirect = FALSE;          // printing without asking the user (the toolbar's button, the shell)
    BOOL m_bPreview = FALSE;         // showing the pages on the screen
    BOOL m_bContinuePrinting = TRUE; // cleared to end the print loop early
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 0;
    CString m_strPageDesc;
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw; // the printable part of the current page, in logical units
};
