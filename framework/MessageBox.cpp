#include "framework/MessageBox.h"

#include "framework/MessageBoxRecorder.h"
#include "framework/ModalSeam.h"
#include "framework/Resource.h"
#include "framework/Wnd.h"
#include "framework/FrameworkIds.h"

namespace {
AfxMessageBoxHook& MessageBoxHook()
{
    static AfxMessageBoxHook hook;
    return hook;
}

// Boxes without an icon of their own get the usual one: a question mark when
// they ask yes or no, an exclamation mark otherwise.
UINT WithIcon(UINT nType)
{
    if ((nType & MB_ICONMASK) != 0)
        return nType;
    switch (nType & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL:
        return nType | MB_ICONEXCLAMATION;
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return nType | MB_ICONQUESTION;
    default:
        return nType;
    }
}

BOOL IsDialogWindow(HWND hWnd)
{
    char szClass[16] = "";
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    return lstrcmpA(szClass, "#32770") == 0;
}

CString LoadText(UINT nID)
{
    CString str;
    str.LoadString(nID);
    return str;
}
} // namespace

AfxMessageBoxHook AfxSetMessageBoxHook(AfxMessageBoxHook hook)
{
    AfxMessageBoxHook previous = std::move(MessageBoxHook());
    MessageBoxHook() = std::move(hook);
    return previous;
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (lpszText == nullptr)
        lpszText = "";
    if (MessageBoxHook())
        return MessageBoxHook()(lpszText, nType, nIDHelp);

    CString strTitle = LoadText(AFX_IDS_APP_TITLE);
    HWND hWndOwner = AfxGetSafeHwnd(AfxGetMainWnd());
    if (hWndOwner != nullptr) {
        // While a modal dialog runs (the main window disabled) the dialog
        // owns the box, so that it is the window active again when the box
        // closes.
        hWndOwner = AfxGetEnabledPopup(hWndOwner);
        // So does a modeless dialog the user last worked in (the Customize
        // sheet asking before a reset): owned by the main window, the box
        // would give the activation to the main window, which then covers
        // the dialog.
        HWND hPopup = ::GetLastActivePopup(hWndOwner);
        if (hPopup != nullptr && hPopup != hWndOwner && ::IsWindowVisible(hPopup) && ::IsWindowEnabled(hPopup) &&
            IsDialogWindow(hPopup))
            hWndOwner = hPopup;
    } else {
        hWndOwner = ::GetActiveWindow();
    }
    MSGBOXPARAMSA params = {};
    params.cbSize = sizeof(params);
    params.hwndOwner = hWndOwner;
    params.hInstance = AfxGetResourceHandle();
    params.lpszText = lpszText;
    params.lpszCaption = strTitle.IsEmpty() ? nullptr : static_cast<LPCSTR>(strTitle);
    params.dwStyle = WithIcon(nType);
    params.dwContextHelpId = nIDHelp;
    return ::MessageBoxIndirectA(&params);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    if (nIDHelp == static_cast<UINT>(-1))
        nIDHelp = nIDPrompt;
    return AfxMessageBox(LoadText(nIDPrompt), nType, nIDHelp);
}

CMessageBoxRecorder::CMessageBoxRecorder(int nAnswer) : m_nAnswer(nAnswer)
{
    m_previous = AfxSetMessageBoxHook([this](LPCSTR lpszText, UINT nType, UINT nIDHelp) {
        m_boxes.push_back(Box{CString(lpszText), nType, nIDHelp});
        if (!m_queued.empty()) {
            int nAnswer = m_queued.front();
            m_queued.pop_front();
            return nAnswer;
        }
        return m_nAnswer;
    });
}

CMessageBoxRecorder::~CMessageBoxRecorder() { AfxSetMessageBoxHook(std::move(m_previous)); }
