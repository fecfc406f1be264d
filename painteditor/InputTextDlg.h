// CInputTextDlg: the modeless "Input Text" window of the text tool. Three
// multi-line edits (left, centred, right) of which the one of the current
// alignment is shown; a toolbar for font, bold, italic, underline and the
// alignments. The last font, alignment and window place hold for the run.
#pragma once

#include <windows.h>

#include <memory>

#include "framework/Dialog.h"
#include "framework/Edit.h"
#include "framework/String.h"

class CPaintArea;
class CPaintToolBar;

class CInputTextDlg : public CDialog {
public:
    CInputTextDlg();
    ~CInputTextDlg() override;

    BOOL Open(CPaintArea* pCanvas);
    void Show();
    void Hide();
    BOOL IsActive() const { return m_hWnd != nullptr && !m_bHidden; }
    void ClearText();
    CEdit* GetEdit(int nAlignment);
    CEdit* GetActiveEdit() { return GetEdit(m_nAlignment); }
    void CopyText();
    void CutText();
    void PasteText();
    void FocusEdit();
    void SetAlignment(int nAlignment);
    void SetTextFont(const LOGFONTA* pLogFont, BOOL bApply);
    void SaveFont();
    void LoadSavedFont();
    void ApplySavedAlignment();
    void RestorePosition();
    void SavePosition();
    int GetAlignment() const { return m_nAlignment; }

    // The text tool's state for the run of the program.
    static void ResetSavedState();

    CEdit m_editLeft;
    CEdit m_editCenter;
    CEdit m_editRight;
    std::unique_ptr<CPaintToolBar> m_pToolBar;
    CString m_title;
    CPaintArea* m_pCanvas = nullptr;
    int m_nAlignment = 0;
    BOOL m_bHidden = TRUE;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

private:
    void OnFont();
    void ToggleStyle(UINT nID);
    void LayoutEdits(int cx, int cy);
    void UpdateToolBar();
};
