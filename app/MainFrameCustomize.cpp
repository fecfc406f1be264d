// The main frame's commands of the customisation: the Customize sheet, the
// windows manager and the keyboard map, the user toolbars' lines of the
// toolbar menu, and the default user tools.
#include "app/MainFrameCustomize.h"

#include "app/AppOptions.h"
#include "app/MainFrame.h"
#include "dialogs/ButtonAppearanceDlg.h"
#include "dialogs/CustomizeOptionsPage.h"
#include "dialogs/CustomizeSheet.h"
#include "dialogs/KeyboardMapDlg.h"
#include "dialogs/WindowsManagerDlg.h"
#include "resources/resource.h"
#include "toolbarkit/KitDockSite.h"
#include "toolbarkit/KitUserToolsManager.h"
#include "toolbarkit/KitWorkspace.h"

// Both look handlers keep the raw pOptions pointer, so the record has to outlive them. A null
// record is accepted: the look then reads as off and a change is dropped.
void InstallCustomizeHooks(CAppOptions* pOptions)
{
    CCustomizeOptionsPage::SetLookHandlers([pOptions] { return pOptions != nullptr && pOptions->m_bLookXP; },
                                           [pOptions](BOOL bLook) {
                                               if (pOptions != nullptr)
                                                   pOptions->SetLookXP(bLook, FALSE);
                                           });
    CKitToolBar::SetAppearanceHandler(&CButtonAppearanceDlg::RunForButton);
    // A bar shown or hidden elsewhere (its close box, the View menu) keeps
    // the open sheet's check marks true.
    CKitDockSite::SetBarShownHandler([](CControlBar* pBar, BOOL bShown) {
        // An update needs an open sheet with a live window and a bar of the toolbar kit. The cast
        // gives null for other control bars, which are passed over.
        CCustomizeSheet* pSheet = CCustomizeSheet::GetCurrent();
        auto* pKitBar = dynamic_cast<CKitControlBar*>(pBar);
        if (pSheet != nullptr && pSheet->m_hWnd != nullptr && pKitBar != nullptr)
            pSheet->OnToolBarShown(pKitBar, bShown);
    });
}

void CMainFrame::OnViewCustomize()
{
    // One sheet at a time: a second command brings the open one up.
    if (CCustomizeSheet* pOpen = CCustomizeSheet::GetCurrent()) {
        // A sheet object without a window does not count as open; control then falls through and a
        // new sheet is made.
        if (pOpen->m_hWnd != nullptr) {
            pOpen->SetForegroundWindow();
            return;
        }
    }
    // The sheet goes on the heap because it stays open after this command returns.
    auto* pSheet = new CCustomizeSheet(this, TRUE, CCustomizeSheet::OptionMenuShadows | CCustomizeSheet::OptionTextLabels |
                                                       CCustomizeSheet::OptionLookXP |
                                                       CCustomizeSheet::OptionMenuAnimation);
    // The bars are handed over before Create, and each must already exist, since GetToolBar's
    // result is used directly.
    for (UINT nID : {IDR_TB_STANDARD, IDR_TB_FORMAT_TEXT, IDR_TB_FORMAT_SHAPE, IDR_TB_DRAWING, IDR_TB_ZOOM, IDR_TB_VIEW,
                     IDR_TB_LAYOUT})
        GetToolBar(nID)->AddToCustomizeSheet(pSheet);
    pSheet->EnableUserToolBars(TRUE);
    // A sheet that never got its window is still owned here and has to be deleted; after a
    // successful Create this function lets go of the pointer.
    if (!pSheet->Create())
        delete pSheet;
}

// Bars the user makes get the application's own class, so they behave like CAppToolBar bars. The
// object is newly allocated on each call.
CKitToolBar* CMainFrame::NewUserToolBar() { return new CAppToolBar; }

void CMainFrame::OnWindowManager()
{
    CWindowsManagerDlg dlg(this, FALSE);
    dlg.DoModal();
}

void CMainFrame::OnHelpKeyboardMap()
{
    CKeyboardMapDlg dlg(this);
    dlg.DoModal();
}

BOOL CMainFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // The base class loads the frame first; if it fails, the user tools are left alone.
    if (!CKitMDIFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    CKitWorkspace* pWorkspace = CKitWorkspace::GetInstance();
    CKitUserToolsManager* pTools = pWorkspace != nullptr ? pWorkspace->GetUserToolsManager() : nullptr;
    // Defaults go only into an empty list, so tools already there are neither doubled nor
    // replaced. A list found empty at a later load is filled again.
    if (pTools != nullptr && pTools->GetCount() == 0) {
        const struct {
            UINT nName;
            const char* pszCommand;
        } kDefaults[] = {{IDS_CUST_PAINT_BRUSH, "mspaint.exe"}, {IDS_CUST_EXPLORER, "explorer.exe"}};
        for (const auto& tool : kDefaults) {
            // A tool that cannot be created is skipped without failing the frame.
            if (CKitUserTool* pTool = pTools->CreateNewTool()) {
                pTool->m_strLabel.LoadString(tool.nName);
                pTool->SetCommand(tool.pszCommand);
            }
        }
    }
    return TRUE;
}
