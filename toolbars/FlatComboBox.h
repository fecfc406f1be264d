// CFlatComboBox: the combo box of every dialog and the base of the toolbar
// format boxes. Its edit field and its drop-down list are flat controls of
// their own, attached when they appear, so that the whole box turns hot when
// either has the focus or the mouse. It paints its closed face itself, gives
// its selection field the height of its font and draws plain text items when
// it is owner-drawn.
#pragma once

#include "framework/ComboBox.h"
#include "toolbars/FlatCtrl.h"
#include "toolbars/FlatEdit.h"
#include "toolbars/FlatListBox.h"

class CFlatComboBox;

// The edit field of a flat combo box: its focus makes the combo box hot.
class CFlatComboEdit : public CFlatEdit {
public:
    CFlatComboEdit() = default;
    void SetOwnerCombo(CFlatComboBox* pCombo) { m_pCombo = pCombo; }
    void OnFocusChange(HWND hWndGaining, HWND hWndLosing) override;
    // The mouse over the field is over the box, which watches it: the
    // field has no frame of its own to show it.
    void OnMouseHere() override;
    // The tool text of the part's tooltip, as the combo box gives it.
    BOOL ApplyTipText(LPCSTR lpszText) { return SetTipText(lpszText) && ReplaceTipTool(this, lpszText); }

private:
    CFlatComboBox* m_pCombo = nullptr;
};

class CFlatComboList : public CFlatListBox {
public:
    CFlatComboList() = default;
    BOOL ApplyTipText(LPCSTR lpszText) { return SetTipText(lpszText) && ReplaceTipTool(this, lpszText); }
};

class CFlatComboBox : public CFlatCtrl<CComboBox> {
public:
    CFlatComboBox() = default;

    enum { kEditId = 1001, kListId = 1000 };

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;
    BOOL StartHoverTracking() override;
    void SetHot(BOOL bHot) override;
    BOOL SetTipText(LPCSTR lpszText) override;

    // The focus came into the box or its edit field from another window.
    virtual void OnFocusEntered(HWND /*hWndFrom*/) {}
    void OnFocusChange(HWND hWndGaining, HWND hWndLosing) override;

    int GetTextHeight() const { return m_nTextHeight; }
    int GetSampleHeight() const { return m_nSampleHeight; }
    CFlatComboEdit& GetEditPart() { return m_edit; }
    CFlatComboList& GetListPart() { return m_list; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    void OnPaint();
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnCtlColorListBox(WPARAM wParam, LPARAM lParam);
    LRESULT OnParentNotifyMsg(WPARAM wParam, LPARAM lParam);

    // The flat face of the closed box, in the classic style.
    void PaintFace(CDC& dc);
    BOOL IsOwnerDrawn() const;
    void MeasureFont();
    BOOL AttachEdit(HWND hEdit);
    BOOL AttachList(HWND hList);

    CFlatComboEdit m_edit;
    CFlatComboList m_list;
    int m_nTextHeight = 0;
    int m_nSampleHeight = 0;

    DECLARE_MESSAGE_MAP()
};
