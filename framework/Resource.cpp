#include "framework/Resource.h"

#include "framework/WinApp.h"

namespace {
HINSTANCE g_hInstResource = nullptr;
}

// The application's instance once AfxWinMain gave it one; the executable's
// before (static construction, tests without an application).
HINSTANCE AfxGetInstanceHandle()
{
    const CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->m_hInstance != nullptr ? pApp->m_hInstance : GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return g_hInstResource ? g_hInstResource : AfxGetInstanceHandle(); }

void AfxSetResourceHandle(HINSTANCE hInstResource) { g_hInstResource = hInstResource; }

HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType)
{
    HINSTANCE hRes = AfxGetResourceHandle();
    if (FindResourceA(hRes, lpszName, lpszType))
        return hRes;
    return AfxGetInstanceHandle();
}
