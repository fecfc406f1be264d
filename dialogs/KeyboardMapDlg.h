// CKeyboardMapDlg: Help > Keyboard Map. Every command of a category with
// its shortcut keys in the table the main window translates with, and the
// chosen command's description. The categories come from a Customize
// sheet's catalogue that is built and never shown.
#pragma once

#include <memory>

#include "framework/Dialog.h"

class CCustomizeSheet;
class CFrameWnd;

class CKeyboardMapDlg : public CDialog {
public:
    explicit CKeyboardMapDlg(CFrameWnd* pFrame);
    ~CKeyboardMapDlg() override;

    BOOL OnInitDialog() override;
    BOOL SelectCategory(LPCSTR lpszName);
    int GetLineCount() const;
    CString GetLineText(int nLine, int nColumn) const;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void FillList();

    CFrameWnd* m_pFrame;
    std::unique_ptr<CCustomizeSheet> m_pCatalogue;

public:
    void OnCategoryChange();
    DECLARE_MESSAGE_MAP()
};
