// CKitDropDownButton: a button that stands for a tool palette
// (CKitDropDownToolBar). It shows one of the palette's tools, the one
// chosen last; a click runs that tool, its arrow drops the palette. Its
// name is the palette's (Shape, Line...).
#pragma once

#include "toolbarkit/KitToolbarButton.h"

class CKitDropDownToolBar;

class CKitDropDownButton : public CKitToolbarButton {
    DECLARE_DYNCREATE(CKitDropDownButton)
public:
    CKitDropDownButton() = default;
    // Shows the palette's first tool.
    CKitDropDownButton(LPCSTR lpszName, CKitDropDownToolBar* pToolBar);
    ~CKitDropDownButton() override = default;

    const CString& GetName() const { return m_strName; }
    CKitDropDownToolBar* GetDropDownToolBar() const { return m_pToolBar; }
    // Whether the palette holds the command.
    BOOL HoldsCommand(UINT nID) const;
    // The button shows the palette's tool nID from now on.
    void SetDefaultCommand(UINT nID) { m_nID = nID; }

    void CopyFrom(const CKitToolbarButton& src) override;
    BOOL HasDropDown() const override { return m_pToolBar != nullptr; }
    BOOL OnDropDown(CWnd* pOwner, const RECT& rcButtonScreen) override;

protected:
    CString m_strName;
    CKitDropDownToolBar* m_pToolBar = nullptr;
};
