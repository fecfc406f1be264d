// The Format sheet's test bench: the editing tests' diagram in a real view
// with its controller, the sheets installed as the application installs
// them, and the gestures a user makes on a sheet's pages as real messages.
#pragma once

#include <windows.h>

#include <functional>

#include <gtest/gtest.h>

#include "ControllerCommandsSupport.h"
#include "ControllerTestSupport.h"
#include "dialogs/FormatSheetDialogs.h"
#include "dialogs/FormatPages.h"
#include "dialogs/FormatSheet.h"
#include "document/MacroCommand.h"
#include "editing/FormatDialogs.h"
#include "framework/ModalSeam.h"
#include "resources/resource.h"
#include "toolbarkit/KitIds.h"

inline CViewportController* MakeFormatBenchController(CDiagramViewport* pViewport)
{
    return new CCommandsController(pViewport);
}

// Lets every message waiting be handled (the sheet posts its page changes).
inline void FmtPump()
{
    MSG msg;
    for (int i = 0; i < 3; ++i) {
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

// The gestures of a user on a sheet and its pages.
class CSheetDriver {
public:
    explicit CSheetDriver(CTreePropertySheet* pSheet) : m_pSheet(pSheet) {}

    // A click on the page's item in the tree; the switch happens once the
    // posted message is handled.
    void ShowPage(CPrefsPropertyPage* pPage)
    {
        HTREEITEM hItem = m_pSheet->GetPageItem(pPage);
        ASSERT_NE(nullptr, hItem);
        m_pSheet->GetTree().SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hItem));
        FmtPump();
        ASSERT_EQ(pPage, m_pSheet->GetActivePage());
    }
    static HWND Item(CWnd* pPage, int nId) { return ::GetDlgItem(pPage->m_hWnd, nId); }
    // Replaces the field's text as typing over a selection of all of it
    // does (a multi-line edit tells no change of WM_SETTEXT).
    static void Type(CWnd* pPage, int nId, LPCSTR pszText)
    {
        ::SendMessageA(Item(pPage, nId), EM_SETSEL, 0, -1);
        ::SendMessageA(Item(pPage, nId), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pszText));
    }
    static void Click(CWnd* pPage, int nId) { ::SendMessageA(Item(pPage, nId), BM_CLICK, 0, 0); }
    static void ChooseColor(CWnd* pPage, int nId, COLORREF color)
    {
        ::SendMessageA(Item(pPage, nId), WM_KIT_COLORCHOSEN, 0, static_cast<LPARAM>(color));
    }
    // Picks the combo box entry whose data is the value, as a user's choice
    // in the drop-down list tells the page.
    static void ChooseEntry(CWnd* pPage, int nId, DWORD_PTR data)
    {
        HWND hCombo = Item(pPage, nId);
        const int nCount = static_cast<int>(::SendMessageA(hCombo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < nCount; ++i) {
            if (static_cast<DWORD_PTR>(::SendMessageA(hCombo, CB_GETITEMDATA, i, 0)) == data) {
                ::SendMessageA(hCombo, CB_SETCURSEL, i, 0);
                ::SendMessageA(pPage->m_hWnd, WM_COMMAND, MAKEWPARAM(nId, CBN_SELCHANGE),
                               reinterpret_cast<LPARAM>(hCombo));
                return;
            }
        }
        ADD_FAILURE() << "no entry with data " << data;
    }
    static int Selected(CWnd* pPage, int nId)
    {
        return static_cast<int>(::SendMessageA(Item(pPage, nId), CB_GETCURSEL, 0, 0));
    }
    static int Check(CWnd* pPage, int nId) { return static_cast<int>(::SendMessageA(Item(pPage, nId), BM_GETCHECK, 0, 0)); }
    void Press(int nId)
    {
        ::SendMessageA(m_pSheet->m_hWnd, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(m_pSheet->m_hWnd, nId)));
        FmtPump();
    }
    BOOL ApplyEnabled() const { return ::IsWindowEnabled(::GetDlgItem(m_pSheet->m_hWnd, IDC_SHEET_APPLY)); }

private:
    CTreePropertySheet* m_pSheet;
};

// The diagram in a view with the controller, the sheets installed, edit
// mode on; Run sends a command to the view with a hook that gets the sheet.
class CFormatBench : public CControllerBench {
public:
    CFormatBench() : CControllerBench(&MakeFormatBenchController)
    {
        InstallFormatDialogs();
        Diagram()->SetEditMode(TRUE);
    }
    ~CFormatBench() { SetFormatDialogs(nullptr); }

    CCommandsController* Commands() { return static_cast<CCommandsController*>(Controller()); }
    void Select(std::initializer_list<CComponent*> components) { Commands()->Select(components); }
    // Sends the command as a menu does; the hook drives the sheet that
    // opens. Answers how many sheets opened.
    int Run(UINT nCommand, const std::function<void(CFormatSheet&, CSheetDriver&)>& drive)
    {
        int nOpened = 0;
        CModalHookScope hook([&](CWnd* pModal) {
            ++nOpened;
            CFormatSheet* pSheet = dynamic_cast<CFormatSheet*>(pModal);
            ASSERT_NE(nullptr, pSheet);
            CSheetDriver driver(pSheet);
            drive(*pSheet, driver);
        });
        Viewport().RouteCommand(nCommand, CN_COMMAND, nullptr, nullptr);
        return nOpened;
    }
};

// The sub-commands of a macro in order.
// Every control the page shows lies within the page: none runs past its
// edge, where the page would cut it off. Separator lines are left out.
inline void ExpectControlsInsidePage(CWnd* pPage)
{
    RECT page;
    ::GetWindowRect(pPage->m_hWnd, &page);
    for (HWND h = ::GetWindow(pPage->m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(h) || (::GetWindowLongA(h, GWL_STYLE) & SS_TYPEMASK) == SS_ETCHEDHORZ)
            continue;
        RECT rc;
        ::GetWindowRect(h, &rc);
        EXPECT_LE(rc.right, page.right) << "control " << ::GetDlgCtrlID(h) << " runs past the page's right edge";
        EXPECT_LE(rc.bottom, page.bottom) << "control " << ::GetDlgCtrlID(h) << " runs past the page's bottom";
    }
}

inline std::vector<CDiagramCommand*> SubCommands(CDiagramCommand* pCommand)
{
    std::vector<CDiagramCommand*> list;
    if (CMacroCommand* pMacro = dynamic_cast<CMacroCommand*>(pCommand)) {
        CCommandList* pSubs = pMacro->GetSubCommandList();
        for (int i = 0; i < pSubs->GetSize(); ++i)
            list.push_back((*pSubs)[i]);
    }
    return list;
}
