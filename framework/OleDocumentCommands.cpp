// The container's item commands: Edit > Links and Convert.
#include "framework/OleDocument.h"

#include "framework/CmdUI.h"
#include "framework/MsgMap.h"
#include "framework/OleClientItem.h"
#include "framework/OleConvertDialog.h"
#include "framework/OleLinksDialog.h"
#include "framework/View.h"
#include "resources/resource.h"

namespace {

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

} // namespace

BOOL COleDocument::OnContainerCommand(UINT nID, int nCode, void* pExtra)
{
    const UINT nKind = static_cast<UINT>(nCode);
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
        UpdateAllViews(nullptr);
        return TRUE;
    }
    COleClientItem* pItem = GetPrimarySelectedItem(pView);
    if (pItem == nullptr)
        return FALSE;
    COleConvertDialog dlg(pItem, CF_SELECTCONVERTTO, pView);
    if (dlg.DoModal() == IDOK && dlg.GetSelectionType() != COleConvertDialog::noConversion &&
        dlg.DoConvert(pItem)) {
        SetModifiedFlag(TRUE);
        UpdateAllViews(nullptr);
    }
    return TRUE;
}
