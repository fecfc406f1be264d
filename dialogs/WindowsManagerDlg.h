// CWindowsManagerDlg: the Windows dialog of the multiple-document frame. It
// lists the open document windows and activates, saves, closes, minimises,
// cascades or tiles the chosen ones.
#pragma once

#include <vector>

#include "dialogs/HelpDialog.h"
#include "toolbars/FlatListBox.h"

class CMDIFrameWnd;

class CWindowsManagerDlg : public CHelpDialog {
public:
    CWindowsManagerDlg(CMDIFrameWnd* pFrame, BOOL bShowHelp);

    BOOL OnInitDialog() override;

    // The listed windows, in list order, and the selection.
    std::vector<HWND> GetListedWindows() const;
    void SelectWindows(const std::vector<HWND>& windows);
    BOOL IsArrangeable() const { return m_bArrangeable; }

    void Activate();
    void SaveSelected();
    void CloseSelected();
    void MinimizeSelected();
    // WM_MDICASCADE, or WM_MDITILE with MDITILE_HORIZONTAL / VERTICAL.
    void Arrange(UINT nMessage, WPARAM wParam);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void FillList();
    void SelectActive();
    void UpdateButtons();
    std::vector<HWND> GetSelected() const;
    HWND List() const { return ::GetDlgItem(m_hWnd, 28742); }

    CMDIFrameWnd* m_pFrame;
    BOOL m_bShowHelp;
    BOOL m_bArrangeable = TRUE;
    std::vector<HWND> m_cannotClose;
    CFlatListBox m_wndList;

public:
    void OnSelChange();
    void OnActivate();
    void OnSave();
    void OnCloseWindows();
    void OnMinimize();
    void OnCascade();
    void OnTileHorz();
    void OnTileVert();
    void OnHelpButton();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDraw);
    DECLARE_MESSAGE_MAP()
};
