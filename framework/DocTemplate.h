// CDocTemplate: the kind of document that a set of files opens as, with the
// documents of that kind that are open. The templates that make documents
// and their windows derive from it; a test derives one that records what it
// is asked to open instead of opening anything.
#pragma once

#include "framework/CmdTarget.h"
#include "framework/Position.h"

class CDocument;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    CDocTemplate() = default;
    ~CDocTemplate() override = default;

    // The open documents in the template's own order.
    virtual POSITION GetFirstDocPosition() const = 0;
    // The document at rPosition; rPosition moves on (null after the last).
    virtual CDocument* GetNextDoc(POSITION& rPosition) const = 0;
    // Opens the file as a new document (shown when bMakeVisible); null when
    // it cannot, which the template reports to the user itself.
    virtual CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
};
