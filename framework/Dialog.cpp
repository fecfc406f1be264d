#include "framework/Dialog.h"

#include "framework/ModalSeam.h"
#include "framework/Resource.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

INT_PTR CALLBACK AfxDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    return CDialog::TakeOverDialog(reinterpret_cast<CDialog*>(lParam), hDlg, wParam, lParam);
}

INT_PTR CDialog::TakeOverDialog(CDialog* pDlg, HWND hDlg, WPARAM wParam, LPARAM lParam)
{
    if (pDlg == nullptr || CWnd::FromHandlePermanent(hDlg) != nullptr)
        return TRUE;
    if (!pDlg->SubclassWindow(hDlg))
        return TRUE;
    return AfxCallWndProc(pDlg, hDlg, WM_INITDIALOG, wParam, lParam);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_pParentWnd(pParentWnd)
{}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_nIDHelp(IS_INTRESOURCE(lpszTemplateName) ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName)) : 0),
      m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{}

LPCDLGTEMPLATE CDialog::FindTemplate() const
{
    if (m_lpDialogTemplate != nullptr)
        return m_lpDialogTemplate;
    if (m_lpszTemplateName == nullptr)
        return nullptr;
    HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, MAKEINTRESOURCEA(5)); // RT_DIALOG
    HRSRC hRes = ::FindResourceA(hInst, m_lpszTemplateName, MAKEINTRESOURCEA(5));
    HGLOBAL hGlobal = hRes != nullptr ? ::LoadResource(hInst, hRes) : nullptr;
    return hGlobal != nullptr ? static_cast<LPCDLGTEMPLATE>(::LockResource(hGlobal)) : nullptr;
}

BOOL CDialog::CreateFromTemplate(LPCDLGTEMPLATE lpTemplate, HWND hWndOwner)
{
    if (lpTemplate == nullptr || m_hWnd != nullptr)
        return FALSE;
    HINSTANCE hInst = AfxGetResourceHandle();
    HWND hWnd = ::CreateDialogIndirectParamA(hInst, lpTemplate, hWndOwner, &AfxDlgProc, reinterpret_cast<LPARAM>(this));
    if (hWnd == nullptr) {
        // The window may have existed for a moment and been destroyed during
        // its initialisation: the object is the caller's again.
        if (m_hWnd != nullptr)
            Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    m_lpDialogTemplate = nullptr;
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName));
    if (pParentWnd != nullptr)
        m_pParentWnd = pParentWnd;
    return CreateFromTemplate(FindTemplate(), AfxGetSafeHwnd(m_pParentWnd));
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd); }

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    if (pParentWnd != nullptr)
        m_pParentWnd = pParentWnd;
    return CreateFromTemplate(lpDialogTemplate, AfxGetSafeHwnd(m_pParentWnd));
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    m_lpDialogTemplate = lpDialogTemplate;
    if (pParentWnd != nullptr)
        m_pParentWnd = pParentWnd;
    return lpDialogTemplate != nullptr;
}

INT_PTR CDialog::DoModal()
{
    LPCDLGTEMPLATE lpTemplate = FindTemplate();
    if (lpTemplate == nullptr || m_hWnd != nullptr)
        return -1;
    HWND hWndOwner = AfxGetModalOwner(m_pParentWnd);
    m_nModalResult = -1;
    m_bInModalLoop = true;
    struct ModalFlag {
        bool& b;
        ~ModalFlag() { b = false; }
    } flag{m_bInModalLoop};

    if (!CreateFromTemplate(lpTemplate, hWndOwner))
        return -1;
    // OnInitDialog may have ended the dialog already.
    AfxRunModalWindow(this, hWndOwner, [this] { return m_bInModalLoop && ::IsWindow(m_hWnd) ? TRUE : FALSE; });
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    if (m_bInModalLoop) {
        m_nModalResult = nResult;
        m_bInModalLoop = false;
        // Wakes the loop if it is waiting for a message.
        if (m_hWnd != nullptr)
            ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
        return;
    }
    if (m_hWnd != nullptr)
        ::EndDialog(m_hWnd, nResult);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    RECT before = {};
    ::GetWindowRect(m_hWnd, &before);
    const LRESULT lResult = OnInitDialog();
    // A modal dialog that its initialisation did not place or show opens
    // over the window it belongs to, not where its template's origin falls.
    if (m_bInModalLoop && ::IsWindow(m_hWnd) && (GetStyle() & (WS_CHILD | WS_VISIBLE)) == 0) {
        RECT after = {};
        ::GetWindowRect(m_hWnd, &after);
        if (after.left == before.left && after.top == before.top)
            CenterWindow();
    }
    return lResult;
}

BOOL CDialog::OnInitDialog()
{
    // Controls show the members before the user sees the dialog; a refused
    // value here is the program's own fault, and the dialog runs anyway.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        return DefWindowProc(message, wParam, lParam);
    // A dialog answers through its result slot as well: the system's
    // dialog code and property sheets read it from there.
    if (message != WM_INITDIALOG && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, lResult);
    return lResult;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (m_hWnd == nullptr)
        return FALSE;
    // Keys move between the controls and press the default buttons; other
    // messages go on as usual.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return ::IsDialogMessageA(m_hWnd, pMsg);
    return FALSE;
}

void CDialog::NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }

void CDialog::PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl != nullptr)
        ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), 1);
}

void CDialog::SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }

DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0)); }

void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
