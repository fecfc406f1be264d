// CKitEditListBox: the kit's editable list box of dialogs: a caption with
// four small buttons (New, Delete, Move Item Up, Move Item Down) above a
// one-column list whose items the user edits in place. It takes the place
// and id of a placeholder control of the dialog. Every change the user makes
// to the items is told to the parent as LVN_ITEMCHANGED from the box's id;
// a derived box hears of each change through its own hooks as well.
//
// New appends an empty item and opens its edit; a double click opens the
// edit of the item under the mouse. Enter keeps the text typed, Escape or an
// empty text drops it (and the new item with it).
#pragma once

#include <memory>

#include "framework/String.h"
#include "framework/Wnd.h"

class CListCtrl;

class CKitEditListBox : public CWnd {
public:
    enum { ButtonNew = 0, ButtonDelete = 1, ButtonUp = 2, ButtonDown = 3, ButtonCount = 4 };

    CKitEditListBox();
    ~CKitEditListBox() override;

    // Takes the place, text and id of the dialog's control nID, which goes.
    BOOL ReplacePlaceholder(CWnd* pDialog, UINT nID);
    // Adds the four standard buttons, with their captions.
    void SetStandardButtons(LPCSTR const (&captions)[ButtonCount]);

    // Appends an item without telling the parent.
    int AddItem(LPCSTR lpszText, DWORD_PTR dwData = 0);
    // Takes item nIndex out without telling anyone.
    BOOL RemoveItem(int nIndex);
    int GetCount() const;
    CString GetItemText(int nIndex) const;
    DWORD_PTR GetItemData(int nIndex) const;
    void SetItemData(int nIndex, DWORD_PTR dwData);
    int GetSelItem() const;
    void SelectItem(int nIndex);
    HWND GetListWindow() const;
    CListCtrl* GetListCtrl() const { return m_pList.get(); }
    HWND GetButton(int nButton) const { return nButton >= 0 && nButton < ButtonCount ? m_hWndButtons[nButton] : nullptr; }
    // The edit of the item being edited in place, or null.
    HWND GetEditWindow() const;

    // The buttons' work, also reached by their clicks.
    void OnNewItem();
    void OnDeleteItem();
    void MoveItem(int nDelta);
    // Opens the in-place edit of item nIndex, as a double click on it does.
    BOOL EditItem(int nIndex);

    // While an item is edited, Enter and Escape end the edit: the dialog
    // around must not take them for its default and Cancel buttons.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // The list control object the box makes its list with; a derived box
    // gives one of its own kind (a list with another look).
    virtual std::unique_ptr<CListCtrl> NewListCtrl();

    // What the user did, for a derived box: the selection moved; an item
    // was added by New and named; an item is about to go by Delete (FALSE
    // keeps it); an item was renamed in place; an item moved up or down
    // (the index is where it stands now).
    virtual void OnSelectionChanged() {}
    virtual void OnAfterAddItem(int /*nItem*/) {}
    virtual BOOL OnBeforeRemoveItem(int /*nItem*/) { return TRUE; }
    virtual void OnAfterRenameItem(int /*nItem*/) {}
    virtual void OnAfterMoveItemUp(int /*nItem*/) {}
    virtual void OnAfterMoveItemDown(int /*nItem*/) {}

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void NotifyChanged(int nItem);
    void SetItemText(int nIndex, LPCSTR lpszText);
    void Layout();
    void OnEndEdit(int nItem, LPCSTR lpszText);

    HWND m_hWndCaption = nullptr;
    std::unique_ptr<CListCtrl> m_pList;
    HWND m_hWndButtons[ButtonCount] = {};
    // The item New appended, while its first edit runs.
    int m_nNewItem = -1;
};
