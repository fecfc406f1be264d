#include "framework/PageSetupDialog.h"

#include "framework/DC.h"
#include "framework/ModalSeam.h"
#include "framework/Resource.h"
#include "framework/Size.h"

IMPLEMENT_DYNAMIC(CPageSetupDialog, CDialog)

namespace {
// Posted to the dialog once it is set up: the system runs the dialog's loop,
// so a test's modal hook is called from there.
const UINT g_nRunModalHook = ::RegisterWindowMessageA("LorvanePageSetupModalHook");
} // namespace

BEGIN_MESSAGE_MAP(CPageSetupDialog, CDialog)
ON_REGISTERED_MESSAGE(g_nRunModalHook, &CPageSetupDialog::OnRunModalHook)
END_MESSAGE_MAP()

CPageSetupDialog::CPageSetupDialog(DWORD dwFlags, CWnd* pParentWnd) : CDialog(static_cast<UINT>(0), pParentWnd)
{
    m_psd.lStructSize = sizeof(m_psd);
    m_psd.Flags = dwFlags | PSD_ENABLEPAGESETUPHOOK | PSD_ENABLEPAGEPAINTHOOK;
    m_psd.lpfnPageSetupHook = &CPageSetupDialog::SetupHook;
    m_psd.lpfnPagePaintHook = &CPageSetupDialog::PaintHook;
    m_psd.lCustData = reinterpret_cast<LPARAM>(this);
}

CPageSetupDialog::~CPageSetupDialog()
{
    // The system owns the dialog's window.
    if (m_hWnd != nullptr)
        Detach();
    if (m_psd.hDevMode != nullptr)
        ::GlobalFree(m_psd.hDevMode);
    if (m_psd.hDevNames != nullptr)
        ::GlobalFree(m_psd.hDevNames);
}

INT_PTR CPageSetupDialog::DoModal()
{
    m_psd.lStructSize = sizeof(m_psd);
    m_psd.hwndOwner = AfxGetModalOwner(m_pParentWnd);
    if ((m_psd.Flags & PSD_ENABLEPAGESETUPTEMPLATE) && m_psd.hPageSetupTemplate == nullptr && !m_psd.hInstance)
        m_psd.hInstance = AfxGetResourceHandle();
    // The hooks find the object through the custom data.
    m_psd.Flags |= PSD_ENABLEPAGESETUPHOOK | PSD_ENABLEPAGEPAINTHOOK;
    m_psd.Flags &= ~PSD_RETURNDEFAULT;
    m_psd.lpfnPageSetupHook = &CPageSetupDialog::SetupHook;
    m_psd.lpfnPagePaintHook = &CPageSetupDialog::PaintHook;
    m_psd.lCustData = reinterpret_cast<LPARAM>(this);
    const BOOL bResult = ::PageSetupDlgA(&m_psd);
    if (m_hWnd != nullptr)
        Detach();
    return bResult ? IDOK : IDCANCEL;
}

void CPageSetupDialog::GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const
{
    if (lpRectMargins != nullptr)
        *lpRectMargins = m_psd.rtMargin;
    if (lpRectMinMargins != nullptr)
        *lpRectMinMargins = m_psd.rtMinMargin;
}

CSize CPageSetupDialog::GetPaperSize() const { return CSize(m_psd.ptPaperSize.x, m_psd.ptPaperSize.y); }

UINT CPageSetupDialog::OnDrawPage(CDC*, UINT, LPRECT) { return 0; }

void CPageSetupDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The system reads its own fields and ends the dialog.
    Default();
}

void CPageSetupDialog::OnCancel() { Default(); }

LRESULT CPageSetupDialog::OnRunModalHook(WPARAM, LPARAM)
{
    if (!AfxHasModalHook())
        return 0;
    // The system shows the dialog once its queue is empty: the hook meets
    // it shown, as it meets every other modal window.
    if (!IsWindowVisible()) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
    }
    // Called once: the hook goes back in place after it ran.
    AfxModalHook hook = AfxSetModalHook(nullptr);
    hook(this);
    AfxSetModalHook(std::move(hook));
    return 0;
}

UINT_PTR CALLBACK CPageSetupDialog::SetupHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return 0;
    // From here on the dialog's messages run through the wrapper's
    // procedure before they reach the system's.
    auto* pRecord = reinterpret_cast<PAGESETUPDLGA*>(lParam);
    auto* pDlg = pRecord ? reinterpret_cast<CPageSetupDialog*>(pRecord->lCustData) : nullptr;
    const INT_PTR nResult = TakeOverDialog(pDlg, hWnd, wParam, lParam);
    // The system's template has no position of its own: without this the
    // dialog opens at the screen's corner, away from the window it serves.
    if (pDlg != nullptr)
        pDlg->CenterWindow();
    if (pDlg != nullptr && AfxHasModalHook())
        ::PostMessageA(hWnd, g_nRunModalHook, 0, 0);
    return static_cast<UINT_PTR>(nResult);
}

UINT_PTR CALLBACK CPageSetupDialog::PaintHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message < WM_PSD_FULLPAGERECT || message > WM_PSD_YAFULLPAGERECT)
        return 0;
    // The sample page is a child of the dialog.
    auto* pDlg = dynamic_cast<CPageSetupDialog*>(CWnd::FromHandlePermanent(::GetParent(hWnd)));
    if (pDlg == nullptr)
        return 0;
    return pDlg->OnDrawPage(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), message,
                            reinterpret_cast<LPRECT>(lParam));
}
