// CDocument: the data of one open file with its title, path and modified
// flag, the views that show it, and the steps of making, opening, saving and
// closing it. Saving never touches the old file until the new one is
// complete: the document is written to a temporary file beside it, which then
// takes the old file's place.
#pragma once

#include <vector>

#include "framework/CmdTarget.h"
#include "framework/Position.h"
#include "framework/String.h"

class CArchive;
class CDocTemplate;
class CException;
class CFile;
class CFileException;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
    DECLARE_MESSAGE_MAP()
public:
    CDocument() = default;
    // Leaves its template's list; the views let go of the document (they are
    // not destroyed here).
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Stores the full path, takes its file title as the title (the title
    // stays when the path has none that fits a buffer of _MAX_PATH
    // characters) and, when bAddToMRU, puts it on the recent-file list.
    virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);
    // Forgets the path: the document saves as a new one (a template file
    // opened as a new document).
    void ClearPathName() { m_strPathName.Empty(); }

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // The document's own handlers first, then its template's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // Views in the order they were added.
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const;
    // The view at rPosition; rPosition moves on (null after the last).
    CView* GetNextView(POSITION& rPosition) const;
    // Tells every view but pSender of a change (CView::OnUpdate).
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    // The steps of a document's life. Each answers FALSE after telling the
    // user why it failed; the document is then as it was before, except that
    // a failed open leaves it empty.
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
    // Empties the document and, when it deletes itself (m_bAutoDelete),
    // deletes it. Closing the windows of the document belongs to them.
    virtual void OnCloseDocument();
    // Frees the data, leaving an empty document; called before new data is
    // made or read and when the document closes.
    virtual void DeleteContents() {}

    // Asks whether to save a modified document: Yes saves (FALSE when that
    // fails), No goes on without saving, Cancel answers FALSE.
    virtual BOOL SaveModified();
    // Whether the frame may close: only the last window of the document asks
    // to save it.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Saves under lpszPathName, or under a name the user chooses when it is
    // null or empty. bReplace makes the saved file the document's path (Save
    // As); otherwise the document keeps its path (Save Copy As).
    virtual BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE);
    // Saves under the document's path, or asks for one when it has none or
    // its file is read-only.
    virtual BOOL DoFileSave();

    // Tells the user why opening or saving failed: the cause of a file or
    // archive exception when it has a text of its own, otherwise
    // nIDPDefault.
    virtual void ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);

    // Commands of the document: Save, Save As and Close.
    void OnFileSave() { DoFileSave(); }
    void OnFileSaveAs() { DoSave(nullptr); }
    void OnFileClose();

    BOOL m_bAutoDelete = TRUE; // OnCloseDocument deletes the document
    BOOL m_bEmbedded = FALSE;

protected:
    friend class CDocTemplate;

    // The file that a document is read from or written to; null with the
    // error filled in when it cannot be opened. ReleaseFile closes it (or,
    // with bAbort, drops it without reporting errors) and deletes it.
    virtual CFile* GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError);
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);

    // The two halves of a save. WriteDocument writes the whole document into
    // lpszTempPath (throwing on failure); the default stores Serialize in an
    // archive on the file from GetFile. Storage-based documents override it.
    virtual void WriteDocument(LPCSTR lpszTempPath);
    // Reads the whole document from lpszPathName, throwing on failure; the
    // default loads Serialize from an archive on the file from GetFile.
    virtual void ReadDocument(LPCSTR lpszPathName);

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bModified = FALSE;

private:
    std::vector<CView*> m_views;
};

// The file title of a path as the system shows it for documents, copied into
// the buffer: 0 when it fits, otherwise the size it needs (or a value the
// system answers for a path it cannot take).
UINT AfxGetFileTitle(LPCSTR lpszPathName, LPSTR lpszTitle, UINT nMax);
// The full, long form of a path (the path itself when the system cannot
// complete it), so that two names of one file compare equal.
CString AfxFullPath(LPCSTR lpszFileIn);
// Whether two paths name the same file: their full forms compared without
// regard to letter case.
BOOL AfxComparePath(LPCSTR lpszPath1, LPCSTR lpszPath2);
// A string of the string table with %1 replaced by lpsz1.
CString AfxFormatString1(UINT nIDS, LPCSTR lpsz1);
// The same with "%2" replaced by lpsz2 as well.
CString AfxFormatString2(UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2);
