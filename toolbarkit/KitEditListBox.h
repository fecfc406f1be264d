// CKitEditListBox: the kit's editable list box of dialogs: a caption with
// four small buttons (New, Delete, Move Item Up, Move Item Down) above a
// one-column list whose items the user edits in place. It takes the place
// and id of a placeholder control of the dialog. Every change the user makes
// to the items is told to the parent as LVN_ITEMCHANGED from the box's id.
#pragma once

#include "framework/String.h"
#include "framework/Wnd.h"

class CKitEditListBox : public CWnd {
public:
    enum { ButtonNew = 0, ButtonDelete = 1, ButtonUp = 2, ButtonDown = 3, ButtonCount = 4 };

    CKitEditListBox() = default;
    ~CKitEditListBox() override;

    // Takes the place, text and id of the dialog's control nID, which goes.
    BOOL ReplacePlaceholder(CWnd* pDialog, UINT nID);
    // Adds the four standard buttons, with their captions.
    void SetStandardButtons(LPCSTR const (&captions)[ButtonCount]);

    // Appends an item without telling the parent.
    int AddItem(LPCSTR lpszText);
    int GetCount() const;
    CString GetItemText(int nIndex) const;
    int GetSelItem() const;
    void SelectItem(int nIndex);
    HWND GetListWindow() const { return m_hWndList; }
    HWND GetButton(int nButton) const { return nButton >= 0 && nButton < ButtonCount ? m_hWndButtons[nButton] : nullptr; }

    // The buttons' work, also reached by their clicks.
    void OnNewItem();
    void OnDeleteItem();
    void MoveItem(int nDelta);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void NotifyChanged(int nItem);
    void SetItemText(int nIndex, LPCSTR lpszText);
    void Layout();

    HWND m_hWndCaption = nullptr;
    HWND m_hWndList = nullptr;
    HWND m_hWndButtons[ButtonCount] = {};
    // The item New appended, while its first edit runs.
    int m_nNewItem = -1;
};
