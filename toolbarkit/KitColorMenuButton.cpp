/*
 * Drops a colour bar from a toolbar button. The button's own CKitColorBar only stores settings:
 * each drop works on a copy of it, to which the command and tear-off id are added.
 */
#include "toolbarkit/KitColorMenuButton.h"

IMPLEMENT_DYNCREATE(CKitColorMenuButton, CKitToolbarButton)

CKitColorMenuButton::CKitColorMenuButton(UINT nID, LPCSTR lpszText, CPalette* pPalette, int iImage)
    : CKitToolbarButton(nID, iImage, lpszText)
{
    m_settings.SetPalette(pPalette);
}

void CKitColorMenuButton::CopyFrom(const CKitToolbarButton& src)
{
    CKitToolbarButton::CopyFrom(src);
    // Another kind of button gives only the base part; the colour settings here stay as they were.
    if (!src.IsKindOf(RUNTIME_CLASS(CKitColorMenuButton)))
        return;
    const auto& color = static_cast<const CKitColorMenuButton&>(src);
    m_settings.CopySettings(color.m_settings);
    m_nTearOffID = color.m_nTearOffID;
}

CKitColorBar* CKitColorMenuButton::OpenColorBar(CWnd* pOwner, const RECT& rcButtonScreen) const
{
    // Command id, tear-off id and title are read from the button at each drop, so later changes to
    // them show in the next bar.
    CKitColorBar settings;
    settings.CopySettings(m_settings);
    settings.SetCommandID(m_nID);
    settings.EnableTearOff(m_nTearOffID, m_strText);
    return CKitColorBar::DropDown(settings, pOwner, rcButtonScreen);
}

BOOL CKitColorMenuButton::OnDropDown(CWnd* pOwner, const RECT& rcButtonScreen)
{
    return OpenColorBar(pOwner, rcButtonScreen) != nullptr;
}
