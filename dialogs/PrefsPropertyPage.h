// CPrefsPropertyPage: a page of a tree property sheet, an ordinary child
// dialog that the sheet creates the first time it shows it. With visual
// styles it paints the tab body behind its controls and gives check boxes a
// brush sampled from that body.
#pragma once

#include <map>
#include <memory>

#include "framework/Brush.h"
#include "framework/Dialog.h"

class CTreePropertySheet;

// The number of ids in a table of control ids.
template <size_t N>
constexpr int ControlCount(const int (&)[N])
{
    return static_cast<int>(N);
}

class CPrefsPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPrefsPropertyPage)
public:
    CPrefsPropertyPage() = default;
    explicit CPrefsPropertyPage(UINT nIDTemplate);
    ~CPrefsPropertyPage() override;

    UINT GetTemplateId() const { return m_nIDTemplate; }
    CTreePropertySheet* GetSheet() const { return m_pSheet; }
    void SetSheet(CTreePropertySheet* pSheet) { m_pSheet = pSheet; }

    // Called on the page being left; the sheet ignores the answer.
    virtual BOOL OnKillActive() { return TRUE; }
    // Marks the sheet modified (enables Apply) when the page belongs to one.
    void SetModified(BOOL bChanged = TRUE);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The sheet calls these for every created page when it ends.
    void OnOK() override;
    void OnCancel() override;
    // The Options pages write what changed since the last Apply and clear
    // their change flags; other pages have nothing to write.
    virtual void Apply() {}

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // With visual styles, draws the tab body over rect within the clip
    // rectangle and returns TRUE; FALSE (nothing drawn) without them.
    BOOL DrawTabBody(HDC hdc, const RECT& rect, const RECT* pClip);
    // The colour of the themed tab body at the centre of the control.
    COLORREF SampleBodyColor(CWnd* pControl);
    // Shows (or hides) and moves up by dy pixels each control of the list.
    void PlaceControls(const int* pIds, int nCount, BOOL bShow, int dy);
    // Gives a static control a new text. Over visual styles a static has no
    // background of its own, so the body behind it is painted again first.
    void SetStaticText(int nId, LPCSTR lpszText);
    // The top of the control in page client coordinates.
    int ControlTop(int nId);
    int ControlBottom(int nId);

    UINT m_nIDTemplate = 0;
    CTreePropertySheet* m_pSheet = nullptr;
    std::map<WORD, std::unique_ptr<CBrush>> m_brushes;

    DECLARE_MESSAGE_MAP()
};
