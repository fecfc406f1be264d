#include "framework/Wnd.h"

#include "framework/DC.h"
#include "framework/ProcessState.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {
using WndMap = afx_detail::CHandleMap<HWND, CWnd>;

CWnd* g_pMainWnd = nullptr;
CProcessStateReset g_resetMainWnd([] { g_pMainWnd = nullptr; });
} // namespace

CWnd::~CWnd()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
    if (g_pMainWnd == this)
        g_pMainWnd = nullptr;
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd) { return WndMap::Instance().FromHandle(hWnd); }

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) { return WndMap::Instance().LookupPermanent(hWnd); }

void PASCAL CWnd::DeleteTempMap() { WndMap::Instance().ClearTemporary(); }

CWnd* CWnd::CreateTempObject(HWND hWnd)
{
    CWnd* p = new CWnd;
    p->m_hWnd = hWnd;
    return p;
}

BOOL CWnd::Attach(HWND hWndNew)
{
    if (hWndNew == nullptr || m_hWnd != nullptr)
        return FALSE;
    m_hWnd = hWndNew;
    WndMap::Instance().SetPermanent(hWndNew, this);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr)
        WndMap::Instance().RemovePermanent(hWnd, this);
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    HWND hWnd = Detach();
    return ::DestroyWindow(hWnd);
}

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* pDC) { return ::ReleaseDC(m_hWnd, AfxGetSafeHdc(pDC)); }

CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint) { return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint)); }

CWnd* AfxGetMainWnd() { return g_pMainWnd; }

void AfxSetMainWnd(CWnd* pMainWnd) { g_pMainWnd = pMainWnd; }
