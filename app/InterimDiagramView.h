// A stand-in for the diagram view while that is built elsewhere: it shows a
// blank page on the window background with rulers and a grid drawn in the
// options' colours, and nothing of the diagram.
#pragma once

#include "framework/View.h"

class CInterimDiagramView : public CView {
    DECLARE_DYNCREATE(CInterimDiagramView)
public:
    // The page in client pixels (inside the rulers, scrolled by nothing).
    static CRect GetPageRect();

protected:
    void OnDraw(CDC* pDC) override;
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};
