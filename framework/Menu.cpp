/*
 * Ties menu handles to CMenu objects through one handle map: Attach registers the object, Detach
 * removes it, and loading and destroying go through these two. Separately, one painter pointer
 * shared by the program receives the measure and draw requests for menu pictures.
 */
#include "framework/Menu.h"

#include "framework/HandleMap.h"
#include "framework/Resource.h"
#include "framework/Wnd.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
using MenuMap = afx_detail::CHandleMap<HMENU, CMenu>;

// Returned by reference so that SetPicturePainter can assign it. The painter is not deleted here,
// so it must stay alive until another or null is set.
CMenuPicturePainter*& PicturePainter()
{
    static CMenuPicturePainter* s_pPainter = nullptr;
    return s_pPainter;
}
} // namespace

CMenu::~CMenu() { DestroyMenu(); }

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu) { return MenuMap::Instance().FromHandle(hMenu); }

CMenu* PASCAL CMenu::FromHandlePermanent(HMENU hMenu) { return MenuMap::Instance().LookupPermanent(hMenu); }

void PASCAL CMenu::DeleteTempMap() { MenuMap::Instance().ClearTemporary(); }

CMenu* CMenu::CreateTempObject(HMENU hMenu)
{
    // Sets the handle directly, since Attach would register the wrapper as the menu's permanent
    // object.
    CMenu* p = new CMenu;
    p->m_hMenu = hMenu;
    return p;
}

BOOL CMenu::Attach(HMENU hMenu)
{
    // A null handle is refused, so a failed creation or load passed straight in comes back as
    // FALSE.
    if (hMenu == nullptr || m_hMenu != nullptr)
        return FALSE;
    m_hMenu = hMenu;
    MenuMap::Instance().SetPermanent(hMenu, this);
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    if (hMenu != nullptr)
        MenuMap::Instance().RemovePermanent(hMenu, this);
    m_hMenu = nullptr;
    return hMenu;
}

BOOL CMenu::LoadMenu(LPCSTR lpszResourceName)
{
    // Checked before loading, because Attach would refuse the new menu and leave it without an
    // owner.
    if (m_hMenu != nullptr)
        return FALSE;
    return Attach(::LoadMenuA(AfxFindResourceHandle(lpszResourceName, MAKEINTRESOURCEA(4)), lpszResourceName));
}

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == nullptr)
        return FALSE;
    // Detach runs first, so the map has dropped the handle before the system can reuse its value.
    return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // The length first, so that no text is cut at a fixed buffer size.
    int n = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (n <= 0) {
        rString.Empty();
        return 0;
    }
    // The length excludes the terminating null: "File" counts 4 and needs room for 5.
    n = ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBuffer(n + 1), n + 1, nFlags);
    rString.ReleaseBuffer(n > 0 ? n : 0);
    return n;
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    HMENU hSub = ::GetSubMenu(m_hMenu, nPos);
    return hSub != nullptr ? FromHandle(hSub) : nullptr;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    // With TPM_RETURNCMD in nFlags the result is the chosen command's identifier, not just success
    // or failure.
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, AfxGetSafeHwnd(pWnd), lpRect);
}

void PASCAL CMenu::SetPicturePainter(CMenuPicturePainter* pPainter) { PicturePainter() = pPainter; }

BOOL PASCAL CMenu::HandlePictureMessage(UINT message, LPARAM lParam)
{
    CMenuPicturePainter* pPainter = PicturePainter();
    if (pPainter == nullptr || lParam == 0)
        return FALSE;
    // The program draws no menu item of its own, only the items' pictures:
    // a menu's record is one of those.
    if (message == WM_MEASUREITEM) {
        auto* pMeasure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Owner-drawn controls such as list boxes send the same messages; FALSE leaves their
        // records to the caller.
        if (pMeasure->CtlType != ODT_MENU)
            return FALSE;
        pPainter->MeasurePicture(*pMeasure);
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        const auto* pDraw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (pDraw->CtlType != ODT_MENU)
            return FALSE;
        pPainter->DrawPicture(*pDraw);
        return TRUE;
    }
    return FALSE;
}
