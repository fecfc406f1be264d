// CKeyboardMapDlg: Help > Keyboard Map. Every command of a category with
// its shortcut keys in the table the main window translates with, and the
// chosen command's description. The categories come from a Customize
// sheet's catalogue that is built and never shown. Print puts the lines of
// the category shown on paper, as many pages as they need.
#pragma once

#include <memory>

#include "framework/Dialog.h"

class CCustomizeSheet;
class CDC;
class CFrameWnd;
class CRect;

class CKeyboardMapDlg : public CDialog {
public:
    explicit CKeyboardMapDlg(CFrameWnd* pFrame, BOOL bEnablePrint = TRUE);
    ~CKeyboardMapDlg() override;

    BOOL OnInitDialog() override;
    BOOL SelectCategory(LPCSTR lpszName);
    int GetLineCount() const;
    CString GetLineText(int nLine, int nColumn) const;

    // Prints the lines as a document on the printer DC; the number of pages
    // printed, 0 when the printer refused the document.
    int PrintMap(CDC* pDC);
    // Draws one page into rcPage (logical units of pDC): the category, the
    // column titles and the lines from nFirstLine on that fit, at least one.
    // Returns the first line left for the next page.
    int DrawMapPage(CDC* pDC, const CRect& rcPage, int nFirstLine);

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void FillList();

    CFrameWnd* m_pFrame;
    BOOL m_bEnablePrint;
    std::unique_ptr<CCustomizeSheet> m_pCatalogue;

public:
    void OnCategoryChange();
    void OnPrint();
    DECLARE_MESSAGE_MAP()
};
