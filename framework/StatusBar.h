// CStatusBar: the bar of status panes at the bottom of a frame, over the
// common status control. Pane 0 shows the frame's status texts (the frame
// sets it through the window text); the other panes are indicators whose
// texts come from the string table and whose state their commands' update
// handlers set at idle time.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "framework/ControlBar.h"
#include "framework/FrameworkIds.h"

// Pane styles.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS SBT_NOBORDERS
#define SBPS_POPOUT SBT_POPOUT
#define SBPS_OWNERDRAW SBT_OWNERDRAW
#define SBPS_DISABLED 0x04000000 // the pane shows no text (an indicator that is off)
#define SBPS_STRETCH 0x08000000  // the pane takes the width the others leave

// In an indicator list: a pane with no command of its own that stretches.
#ifndef ID_SEPARATOR
#define ID_SEPARATOR 0
#endif

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar() = default;
    ~CStatusBar() override = default;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    // dwCtrlStyle holds the control's own styles (SBARS_SIZEGRIP);
    // dwStyle the window and bar styles.
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                  UINT nID = AFX_IDW_STATUS_BAR);

    // One pane per id, its text the id's string (ID_SEPARATOR: an empty
    // stretching pane) and its width that text's. FALSE when the list is
    // too long or a string is missing (its pane then stays empty).
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return static_cast<int>(m_panes.size()); }
    // The pane of command nIDFind, or -1.
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    // The pane's rectangle in the bar's client area (empty when out of
    // range).
    void GetItemRect(int nIndex, LPRECT lpRect) const;

    void GetPaneText(int nIndex, CString& rString) const;
    CString GetPaneText(int nIndex) const;
    BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
    // cxWidth is the width of the pane's text area, without its borders.
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    // The control shows a pane's text; the pane keeps it too, because a
    // disabled pane shows none and must get it back when enabled.
    struct Pane {
        UINT nID = 0;
        UINT nStyle = SBPS_NORMAL;
        int cxText = 0;
        CString strText;
    };
    std::vector<Pane> m_panes;

    BOOL IsValidIndex(int nIndex) const { return nIndex >= 0 && nIndex < GetCount(); }
    // Gives the control the panes' right edges (the stretching pane takes
    // what is left of the bar's width) and their texts.
    void UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText);
    void UpdatePaneText(int nIndex);
    HFONT GetBarFont() const;

public:
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
