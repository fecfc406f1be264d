// CFrameWnd: a window that frames views and control bars: the main window,
// or a document's child window. Windows find their frame through
// CWnd::GetParentFrame.
#pragma once

#include "framework/Wnd.h"

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;
    ~CFrameWnd() override = default;
};
