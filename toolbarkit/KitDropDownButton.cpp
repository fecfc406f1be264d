/*
 * Ties a toolbar button to a tool palette: the button takes its command from the palette's items
 * and passes a drop-down request on to the palette.
 */
#include "toolbarkit/KitDropDownButton.h"

#include "toolbarkit/KitDropDownToolBar.h"

IMPLEMENT_DYNCREATE(CKitDropDownButton, CKitToolbarButton)

CKitDropDownButton::CKitDropDownButton(LPCSTR lpszName, CKitDropDownToolBar* pToolBar)
    : CKitToolbarButton(0, -1, lpszName), m_strName(lpszName != nullptr ? lpszName : ""), m_pToolBar(pToolBar)
{
    if (pToolBar != nullptr) {
        // Items with id 0 are passed over: ids 0, 0, 57 give the button 57. If no item has an id,
        // m_nID stays 0.
        for (int i = 0; i < pToolBar->GetCount() && m_nID == 0; ++i)
            m_nID = pToolBar->GetItemID(i);
    }
}

BOOL CKitDropDownButton::HoldsCommand(UINT nID) const
{
    return m_pToolBar != nullptr && m_pToolBar->m_hWnd != nullptr && nID != 0 && m_pToolBar->CommandToIndex(nID) >= 0;
}

void CKitDropDownButton::CopyFrom(const CKitToolbarButton& src)
{
    CKitToolbarButton::CopyFrom(src);
    // A source of another class leaves the name and palette as they were. The pointer is copied,
    // so both buttons drop the same palette.
    if (const auto* pSrc = dynamic_cast<const CKitDropDownButton*>(&src)) {
        m_strName = pSrc->m_strName;
        m_pToolBar = pSrc->m_pToolBar;
    }
}

BOOL CKitDropDownButton::OnDropDown(CWnd* pOwner, const RECT& rcButtonScreen)
{
    return m_pToolBar != nullptr && m_pToolBar->DropDown(pOwner, rcButtonScreen);
}
