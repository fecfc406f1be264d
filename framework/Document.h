// CDocument: the data of one open file with its title and path, and the views
// that show it. So far only what a diagram needs to find an open document and
// bring its window forward; the command routing, saving and the frames'
// captions come with the document windows.
#pragma once

#include <vector>

#include "framework/CmdTarget.h"
#include "framework/Position.h"
#include "framework/String.h"

class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    // The views let go of the document; they are not destroyed here.
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Stores the path and takes its file title as the title (the title stays
    // when the path has none that fits a buffer of _MAX_PATH characters).
    // The recent-file list belongs to the application, which does not exist
    // yet: bAddToMRU is kept for its callers.
    virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);

    // Views in the order they were added.
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const;
    // The view at rPosition; rPosition moves on (null after the last).
    CView* GetNextView(POSITION& rPosition) const;

protected:
    CString m_strTitle;
    CString m_strPathName;

private:
    std::vector<CView*> m_views;
};

// The file title of a path as the system shows it for documents, copied into
// the buffer: 0 when it fits, otherwise the size it needs (or a value the
// system answers for a path it cannot take).
UINT AfxGetFileTitle(LPCSTR lpszPathName, LPSTR lpszTitle, UINT nMax);
