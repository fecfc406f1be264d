/*
 * Turns the calls of a command update handler into changes of one toolbar button's style bits and
 * text. Enable, SetCheck and SetText take the bar from m_pOther and the button from m_nIndex, so
 * both must be set before a handler runs. The whole style is read, changed and written back, which
 * keeps unrelated bits.
 */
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
    const UINT nOld = pBar->GetButtonStyle(nIndex);
    // Both state bits go first, so that a change from 2 to 1 leaves just TBBS_CHECKED.
    UINT nStyle = nOld & ~static_cast<UINT>(TBBS_CHECKED | TBBS_INDETERMINATE);
    if (nCheck == 1)
        nStyle |= TBBS_CHECKED;
    else if (nCheck == 2)
        nStyle |= TBBS_INDETERMINATE;
    // A plain button that is only told it is not checked stays a plain
    // button: a click must not leave it looking pressed.
    if (nCheck != 0 || (nOld & (TBBS_CHECKED | TBBS_INDETERMINATE)) != 0)
        nStyle |= TBBS_CHECKBOX;
    pBar->SetButtonStyle(nIndex, nStyle);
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
    // The old text is cut at its tab too: a button holding "Open\tCtrl+O" keeps all of it when
    // told "Open".
    CString strOld = pBar->GetButtonText(nIndex);
    nTab = strOld.Find('\t');
    if (nTab >= 0)
        strOld = strOld.Left(nTab);
    if (strNew != strOld)
        pBar->SetButtonText(nIndex, strNew);
}
