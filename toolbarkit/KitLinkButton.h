// CKitLinkButton: a push button of a dialog shown as a hyperlink (its text
// underlined in the link colour, a hand cursor over it) that opens its
// address in the default browser when clicked, with a tooltip.
#pragma once

#include "framework/Button.h"
#include "framework/Font.h"
#include "framework/ToolTipCtrl.h"

class CKitLinkButton : public CButton {
    DECLARE_DYNAMIC(CKitLinkButton)
public:
    CKitLinkButton() = default;
    ~CKitLinkButton() override;

    void SetURL(LPCSTR lpszURL) { m_strURL = lpszURL; }
    const CString& GetURL() const { return m_strURL; }
    void SetTooltip(LPCSTR lpszText);
    // Shrinks or grows the button to the width and height of its text.
    void SizeToContent();

    // Where a click goes; tests install their own to see the address
    // without starting a browser. Answers TRUE when it was opened.
    using OpenHandler = BOOL (*)(HWND hWndOwner, LPCSTR lpszURL);
    static OpenHandler SetOpenHandler(OpenHandler pHandler);
    static BOOL OpenURL(HWND hWndOwner, LPCSTR lpszURL);

protected:
    void PreSubclassWindow() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DrawItem(const DRAWITEMSTRUCT* pDIS);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    HFONT GetLinkFont();

    CString m_strURL;
    CToolTipCtrl m_tooltip;
    CFont m_linkFont;

    DECLARE_MESSAGE_MAP()
};
