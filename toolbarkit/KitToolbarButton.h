// CKitToolbarButton: a button object that a toolbar keeps in place of one of
// its plain buttons: the command, the image index in the bar's images (-1:
// the image the bar's button had) and the text. A derived button may drop
// something from its arrow. A bar takes a copy of the object it is given
// (an object of the same run-time class, filled by CopyFrom), so that the
// caller may destroy its own.
#pragma once

#include <windows.h>

#include <memory>

#include "framework/Object.h"
#include "framework/String.h"

class CWnd;

class CKitToolbarButton : public CObject {
    DECLARE_DYNCREATE(CKitToolbarButton)
public:
    CKitToolbarButton() = default;
    CKitToolbarButton(UINT nID, int iImage, LPCSTR lpszText);
    ~CKitToolbarButton() override = default;

    UINT m_nID = 0;
    int m_iImage = -1;
    CString m_strText;
    // The button's image cannot be changed (its appearance dialog offers
    // none), and it always shows its text ("Image only" is not offered).
    BOOL m_bLocked = FALSE;
    BOOL m_bTextRequired = FALSE;

    virtual void CopyFrom(const CKitToolbarButton& src);
    // A new object of this object's run-time class holding a copy of it.
    std::unique_ptr<CKitToolbarButton> Clone() const;

    // Whether the button has an arrow that drops something.
    virtual BOOL HasDropDown() const { return FALSE; }
    // The arrow was clicked: drops what the button offers at the button's
    // screen rectangle, owned by pOwner (which hears of the choice). FALSE
    // when nothing was dropped.
    virtual BOOL OnDropDown(CWnd* pOwner, const RECT& rcButtonScreen);
};
