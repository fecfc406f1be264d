#include "framework/Menu.h"

#include "framework/HandleMap.h"
#include "framework/Resource.h"
#include "framework/Wnd.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
using MenuMap = afx_detail::CHandleMap<HMENU, CMenu>;
} // namespace

CMenu::~CMenu() { DestroyMenu(); }

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu) { return MenuMap::Instance().FromHandle(hMenu); }

CMenu* PASCAL CMenu::FromHandlePermanent(HMENU hMenu) { return MenuMap::Instance().LookupPermanent(hMenu); }

void PASCAL CMenu::DeleteTempMap() { MenuMap::Instance().ClearTemporary(); }

CMenu* CMenu::CreateTempObject(HMENU hMenu)
{
    CMenu* p = new CMenu;
    p->m_hMenu = hMenu;
    return p;
}

BOOL CMenu::Attach(HMENU hMenu)
{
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
    if (m_hMenu != nullptr)
        return FALSE;
    return Attach(::LoadMenuA(AfxFindResourceHandle(lpszResourceName, MAKEINTRESOURCEA(4)), lpszResourceName));
}

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == nullptr)
        return FALSE;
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
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, AfxGetSafeHwnd(pWnd), lpRect);
}
