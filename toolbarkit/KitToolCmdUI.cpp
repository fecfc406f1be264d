#include "toolbarkit/KitToolCmdUI.h"

#include "toolbarkit/KitToolBar.h"

void CKitToolCmdUI::Enable(BOOL bOn)
{
    m_bEnableChanged = TRUE;
    auto* pBar = static_cast<CKitToolBar*>(m_pOther);
    int nIndex = static_cast<int>(m_nIndex);
    UINT nStyle = pBar->GetButtonStyle(nIndex);
    if (bOn)
        nStyle &= ~static_cast<UINT>(TBBS_DISABLED);
    else
        nStyle |= TBBS_DISABLED;
    pBar->SetButtonStyle(nIndex, nStyle);
}

void CKitToolCmdUI::SetCheck(int nCheck)
{
    if (nCheck > 2)
        nCheck = 1;
    auto* pBar = static_cast<CKitToolBar*>(m_pOther);
    int nIndex = static_cast<int>(m_nIndex);
    UINT nStyle = pBar->GetButtonStyle(nIndex) & ~static_cast<UINT>(TBBS_CHECKED | TBBS_INDETERMINATE);
    if (nCheck == 1)
        nStyle |= TBBS_CHECKED;
    else if (nCheck == 2)
        nStyle |= TBBS_INDETERMINATE;
    pBar->SetButtonStyle(nIndex, nStyle | TBBS_CHECKBOX);
}

void CKitToolCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CKitToolCmdUI::SetText(LPCSTR lpszText)
{
    auto* pBar = static_cast<CKitToolBar*>(m_pOther);
    int nIndex = static_cast<int>(m_nIndex);
    CString strNew = lpszText != nullptr ? lpszText : "";
    int nTab = strNew.Find('\t');
    if (nTab >= 0)
        strNew = strNew.Left(nTab);
    CString strOld = pBar->GetButtonText(nIndex);
    nTab = strOld.Find('\t');
    if (nTab >= 0)
        strOld = strOld.Left(nTab);
    if (strNew != strOld)
        pBar->SetButtonText(nIndex, strNew);
}
