// What the view tests share: a top-level frame window to put views in, and a
// way to make a view as a frame makes it, from a creation context.
#pragma once

#include <gtest/gtest.h>

#include "framework/CreateContext.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/View.h"
#include "resources/resource.h"

namespace view_test {

// A plain frame window, hidden, that deletes nothing when it goes.
class CHostFrame : public CFrameWnd {
public:
    explicit CHostFrame(int cx = 400, int cy = 300)
    {
        EXPECT_TRUE(
            CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, cx, cy, nullptr, nullptr));
    }
    ~CHostFrame() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

// Makes pView (from new) the frame's child view of the document, as a frame
// does from its creation context; null on failure (the view is gone then).
template <class TView>
TView* CreateView(TView* pView, CWnd* pParent, CDocument* pDoc, const RECT& rect = {0, 0, 200, 100},
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE)
{
    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = pView->GetRuntimeClass();
    if (!pView->Create(nullptr, nullptr, dwStyle, rect, pParent, AFX_IDW_PANE_FIRST, &context)) {
        delete pView;
        return nullptr;
    }
    return pView;
}

} // namespace view_test
