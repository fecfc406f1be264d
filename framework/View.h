// CView: the window that shows a document, inside its document's frame.
// So far only the link between the two; drawing and commands come with the
// document windows.
#pragma once

#include "framework/Wnd.h"

class CDocument;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    // Leaves the document's view list.
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

protected:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
