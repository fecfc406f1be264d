// CLibraryBar: the Library pane of a diagram window: a sizing bar of the
// toolbar kit that holds the window's library tab window.
#pragma once

#include <memory>

#include "libraries/LibraryTabWnd.h"
#include "toolbarkit/KitSizingControlBar.h"

class CView;

class CLibraryBar : public CKitSizingControlBar {
public:
    CLibraryBar() = default;
    ~CLibraryBar() override;

    BOOL Create(CView* pView, LPCSTR lpszWindowName, CWnd* pParentWnd, CSize sizeDefault, BOOL bHasGripper, UINT nID,
                DWORD dwStyle);
    CLibraryTabWnd* GetTabWnd() const { return m_pTabWnd.get(); }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CView* m_pView = nullptr;
    std::unique_ptr<CLibraryTabWnd> m_pTabWnd;
};
