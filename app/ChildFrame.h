// CChildFrame: the window of one open diagram inside the main frame, with
// its view. Every diagram window opens maximised.
#pragma once

#include "framework/MDIChildWnd.h"

class CView;

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame() = default;
    ~CChildFrame() override = default;

    // The view, from the creation of the client area on; null before.
    CView* GetView() const { return m_pView; }

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext) override;

    CView* m_pView = nullptr;

    DECLARE_MESSAGE_MAP()
};
