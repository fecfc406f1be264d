// CPlaceButton: one of the large buttons of the file dialog's places bar: a
// 32 by 32 picture over its caption on the bar colour. A click selects it
// and sends its command to the dialog's page; the dialog selects the place
// whose folder it shows.
#pragma once

#include "framework/Wnd.h"
#include "images/Dib.h"

class CPlaceButton : public CWnd {
public:
    CPlaceButton() = default;

    // The owner is the parent's parent (the dialog's page), which gets the
    // command.
    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nCommandID,
                UINT nBitmapID);

    void SetSelected(BOOL bSelected);
    BOOL IsSelected() const { return m_bSelected; }
    BOOL IsHovering() const { return m_bHover; }
    BOOL IsPressed() const { return m_bPressed; }
    UINT GetCommandID() const { return m_nCommandID; }

    BOOL m_bEnabled = TRUE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC hdc);
    void OnMouseMove(POINT pt);

    CDib m_picture;
    BOOL m_bPictureLoaded = FALSE;
    HWND m_hWndOwner = nullptr;
    BOOL m_bSelected = FALSE;
    UINT m_nBitmapID = 0;
    CString m_strCaption;
    UINT m_nCommandID = 0;
    BOOL m_bHover = FALSE;
    BOOL m_bPressed = FALSE;
};
