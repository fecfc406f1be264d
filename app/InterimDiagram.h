// A stand-in for the diagram document and its view while those are built
// elsewhere: the view shows a blank page on the window background with
// rulers and a grid drawn from the options; the document refuses to be saved
// or loaded rather than write a file that holds nothing.
#pragma once

#include "framework/Document.h"
#include "framework/View.h"

class CInterimDiagramDoc : public CDocument {
    DECLARE_DYNCREATE(CInterimDiagramDoc)
public:
    void Serialize(CArchive& ar) override;
};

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
