// The container's item commands: Edit > Links and Convert; File > Send and
// the state of Edit > Paste Link.
#include "framework/OleDocument.h"

#include <mapi.h>

#include "framework/CmdUI.h"
#include "framework/DocTemplate.h"
#include "framework/MessageBox.h"
#include "framework/MsgMap.h"
#include "framework/OleClientItem.h"
#include "framework/OleConvertDialog.h"
#include "framework/OleLinksDialog.h"
#include "framework/View.h"
#include "framework/Wnd.h"
#include "framework/FrameworkIds.h"

namespace {

// One link is enough, so the search stops at the first item that has a link interface. That
// interface only serves as evidence and its reference is given back at once. A document without
// items answers false.
bool HasLinks(COleDocument* pDoc)
{
    std::vector<COleClientItem*> items;
    pDoc->GetClientItems(items);
    for (COleClientItem* pItem : items) {
        if (LPOLELINK lpLink = pItem->GetLinkInterface()) {
            lpLink->Release();
            return true;
        }
    }
    return false;
}

// The system's profile says a mail system is there and its library is found.
bool MailAvailable()
{
    char szMapi[MAX_PATH];
    // The profile setting is read first, so the disk is not searched when it is 0 or absent. The
    // path found is not used; only whether there is one counts.
    return ::GetProfileIntA("MAIL", "MAPI", 0) != 0 &&
           ::SearchPathA(nullptr, "MAPI32.DLL", nullptr, MAX_PATH, szMapi, nullptr) != 0;
}

// Whether the clipboard holds something a link can be made to.
bool ClipboardCanLink()
{
    LPDATAOBJECT lpData = nullptr;
    if (FAILED(::OleGetClipboard(&lpData)) || lpData == nullptr)
        return false;
    // OleQueryLinkFromData answers S_FALSE, which is also a success code, when no link can be
    // made, so the test is for S_OK and not for SUCCEEDED.
    const bool bCan = ::OleQueryLinkFromData(lpData) == S_OK;
    lpData->Release();
    return bCan;
}

// Mails the document through the system's mail interface: a copy written
// to a temporary file is attached under the document's title, and the mail
// system's own dialog lets the user address it. The document itself keeps
// its file and its modified state.
void SendDocumentMail(COleDocument* pDoc)
{
    char szFolder[MAX_PATH], szCopy[MAX_PATH];
    // With a unique number of 0, GetTempFileNameA creates an empty file to reserve the name. From
    // here on every way out has to delete szCopy, even when nothing was written to it.
    if (!::GetTempPathA(MAX_PATH, szFolder) || !::GetTempFileNameA(szFolder, "lvm", 0, szCopy))
        return;
    const BOOL bModified = pDoc->IsModified();
    const BOOL bSaved = pDoc->DoSave(szCopy, FALSE);
    // The flag is put back whether or not the copy was written: edits missing from the document's
    // own file are still missing after a copy went elsewhere.
    pDoc->SetModifiedFlag(bModified);
    if (!bSaved) {
        ::DeleteFileA(szCopy);
        return;
    }
    HMODULE hMapi = ::LoadLibraryA("MAPI32.DLL");
    if (hMapi == nullptr) {
        AfxMessageBox(IDS_MAPI_LOAD_FAILED);
        ::DeleteFileA(szCopy);
        return;
    }
    auto pSendMail =
        reinterpret_cast<LPMAPISENDMAIL>(reinterpret_cast<void (*)()>(::GetProcAddress(hMapi, "MAPISendMail")));
    if (pSendMail == nullptr) {
        AfxMessageBox(IDS_MAPI_INVALID);
    } else {
        CString strName = pDoc->GetTitle();
        CString strExt;
        CDocTemplate* pTemplate = pDoc->GetDocTemplate();
        // A title without a dot gets the first extension of the template's list. For "Report" and
        // ".abc;.xyz", nEnd is 4 and the name becomes "Report.abc"; a list without a semicolon is
        // appended whole.
        if (strName.Find('.') < 0 && pTemplate != nullptr &&
            pTemplate->GetDocString(strExt, CDocTemplate::filterExt) && !strExt.IsEmpty()) {
            const int nEnd = strExt.Find(';');
            strName += nEnd >= 0 ? strExt.Left(nEnd) : strExt;
        }
        MapiFileDesc file = {};
        // In MAPI this value means that the attachment has no given position in the message text.
        file.nPosition = static_cast<ULONG>(-1);
        file.lpszPathName = szCopy;
        // The descriptor only points at strName and szCopy, so both must stay alive and unchanged
        // until pSendMail returns.
        file.lpszFileName = const_cast<LPSTR>(static_cast<LPCSTR>(strName));
        MapiMessage message = {};
        message.nFileCount = 1;
        message.lpFiles = &file;
        CWnd* pMain = AfxGetMainWnd();
        HWND hWndOwner = pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
        const ULONG nResult = pSendMail(0, reinterpret_cast<ULONG_PTR>(hWndOwner), &message,
                                        MAPI_LOGON_UI | MAPI_DIALOG, 0);
        // Closing the dialog or not getting logged on is already known to the user, so neither
        // brings up a further message.
        if (nResult != SUCCESS_SUCCESS && nResult != MAPI_USER_ABORT && nResult != MAPI_E_LOGIN_FAILURE)
            AfxMessageBox(IDS_MAPI_SEND_FAILED);
    }
    ::FreeLibrary(hMapi);
    ::DeleteFileA(szCopy);
}

} // namespace

// Send and the Paste Link state depend on no selected item and are settled before a view is looked
// up. TRUE means the command or state request was handled here; FALSE leaves it to the caller.
BOOL COleDocument::OnContainerCommand(UINT nID, int nCode, void* pExtra)
{
    const UINT nKind = static_cast<UINT>(nCode);
    if (nID == ID_FILE_SEND_MAIL || nID == ID_EDIT_PASTE_LINK) {
        if (nKind == CN_UPDATE_COMMAND_UI && pExtra != nullptr) {
            static_cast<CCmdUI*>(pExtra)->Enable(nID == ID_FILE_SEND_MAIL ? MailAvailable() : ClipboardCanLink());
            return TRUE;
        }
        // Paste Link itself is the view's command.
        if (nKind == CN_COMMAND && nID == ID_FILE_SEND_MAIL) {
            SendDocumentMail(this);
            return TRUE;
        }
        return FALSE;
    }
    if ((nID != ID_OLE_EDIT_LINKS && nID != ID_OLE_EDIT_CONVERT) ||
        (nKind != CN_COMMAND && nKind != CN_UPDATE_COMMAND_UI))
        return FALSE;
    CView* pView = GetItemCommandView();
    if (nKind == CN_UPDATE_COMMAND_UI) {
        if (pExtra == nullptr)
            return FALSE;
        const bool bEnable = nID == ID_OLE_EDIT_LINKS ? HasLinks(this) : GetPrimarySelectedItem(pView) != nullptr;
        static_cast<CCmdUI*>(pExtra)->Enable(bEnable);
        return TRUE;
    }
    if (nID == ID_OLE_EDIT_LINKS) {
        COleLinksDialog dlg(this, pView, 0, pView);
        dlg.DoModal();
        // A null sender leaves no view out of the update, the one the dialog was opened from
        // included.
        UpdateAllViews(nullptr);
        return TRUE;
    }
    COleClientItem* pItem = GetPrimarySelectedItem(pView);
    // The selection is looked up again here, as the command may arrive without its state having
    // been asked for first.
    if (pItem == nullptr)
        return FALSE;
    COleConvertDialog dlg(pItem, CF_SELECTCONVERTTO, pView);
    // The order matters: DoConvert runs only after OK with a real choice, and only its success
    // marks the document modified. A cancelled dialog still counts as a handled command.
    if (dlg.DoModal() == IDOK && dlg.GetSelectionType() != COleConvertDialog::noConversion &&
        dlg.DoConvert(pItem)) {
        SetModifiedFlag(TRUE);
        UpdateAllViews(nullptr);
    }
    return TRUE;
}
