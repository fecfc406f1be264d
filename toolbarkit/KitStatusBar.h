// CKitStatusBar: the frame's status bar with what the kit adds to the
// framework's: a progress bar that can take the place of a pane's text.
#pragma once

#include "framework/StatusBar.h"

class CKitStatusBar : public CStatusBar {
    DECLARE_DYNAMIC(CKitStatusBar)
public:
    CKitStatusBar() = default;
    ~CKitStatusBar() override = default;

    // Shows a progress bar with range 0..nTotal in pane nIndex (nTotal -1
    // removes it and gives the pane its text back). bDisplayText and the
    // colours (-1: the system's) are kept for the look.
    void EnablePaneProgressBar(int nIndex, long nTotal = 100, BOOL bDisplayText = FALSE,
                               COLORREF clrBar = static_cast<COLORREF>(-1),
                               COLORREF clrBarDest = static_cast<COLORREF>(-1),
                               COLORREF clrProgressText = static_cast<COLORREF>(-1));
    void SetPaneProgress(int nIndex, long nCurr, BOOL bUpdate = TRUE);
    BOOL HasProgressBar(int nIndex) const { return m_hWndProgress != nullptr && m_nProgressPane == nIndex; }
    // The progress bar's position (-1 when the pane shows none).
    long GetPaneProgress(int nIndex) const;

protected:
    HWND m_hWndProgress = nullptr;
    int m_nProgressPane = -1;
    void PlaceProgress();

public:
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
