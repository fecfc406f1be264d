#include "dialogs/FormatPage.h"

void CFormatPage::MarkFlag(int& nFlag)
{
    if (m_bLoading)
        return;
    nFlag = 1;
    SetModified(TRUE);
}

BOOL CFormatPage::BeginSave(BOOL bAnyChanged, BOOL& bEnabled)
{
    bEnabled = bAnyChanged;
    if (!bAnyChanged || !m_hWnd)
        return FALSE;
    UpdateData(TRUE);
    return TRUE;
}

void CFormatPage::OnKillFocus(CWnd* pNewWnd)
{
    Default();
    // Only a focus that leaves the page checks it (the dialog hands its own
    // focus on to a control), and the message of a refused value, which
    // takes the focus too, makes no second check.
    static bool s_bChecking = false;
    if (s_bChecking || !IsWindowVisible() || (pNewWnd && ::IsChild(m_hWnd, pNewWnd->m_hWnd)))
        return;
    s_bChecking = true;
    UpdateData(TRUE);
    s_bChecking = false;
}
