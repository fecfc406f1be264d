// CDocTemplate: the kind of document that a set of files opens as, with the
// documents of that kind that are open. Its resource string describes the
// kind in seven parts separated by '\n':
//   windowTitle\ndocName\nfileNewName\nfilterName\nfilterExt\nregFileTypeId\nregFileTypeName
// The templates that make documents and their windows derive from it and keep
// the list of open documents; a test derives one that records what it is
// asked to open instead of opening anything.
#pragma once

#include "framework/CmdTarget.h"
#include "framework/Position.h"
#include "framework/String.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    // How well a file fits the template, from worst to best.
    enum Confidence {
        noAttempt,
        maybeAttemptForeign,
        maybeAttemptNative,
        yesAttemptForeign,
        yesAttemptNative,
        yesAlreadyOpen
    };

    CDocTemplate() = default;
    // nIDResource names the string (and later the menu and icon) of the
    // kind; pDocClass makes its documents.
    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass);
    ~CDocTemplate() override;
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    // ---- OLE resources of the kind ----
    // The menu and accelerators (resource nIDOleInPlaceContainer) a
    // document of the kind shows while an object embedded in it is active
    // in place.
    void SetContainerInfo(UINT nIDOleInPlaceContainer);
    // The menu and accelerators (resource nIDOleEmbedding) while the program
    // edits an embedded document in its own window, and the menu,
    // accelerators and toolbar (resource nIDOleInPlaceServer) while it edits
    // one in place in another program's window, in a frame of the class
    // pOleFrameClass.
    void SetServerInfo(UINT nIDOleEmbedding, UINT nIDOleInPlaceServer, CRuntimeClass* pOleFrameClass);
    UINT m_nIDContainerResource = 0;
    UINT m_nIDEmbeddingResource = 0;
    UINT m_nIDServerResource = 0;
    CRuntimeClass* m_pOleFrameClass = nullptr;
    HMENU m_hMenuInPlace = nullptr;
    HACCEL m_hAccelInPlace = nullptr;
    HMENU m_hMenuEmbedding = nullptr;
    HACCEL m_hAccelEmbedding = nullptr;
    HMENU m_hMenuInPlaceServer = nullptr;
    HACCEL m_hAccelInPlaceServer = nullptr;

    // Reads the resource string again (the constructor reads it once).
    virtual void LoadTemplate();
    // One part of the description; FALSE when the string has no such part
    // (rString is then empty). An empty part answers TRUE.
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;
    void SetDocStrings(LPCSTR lpszDocStrings) { m_strDocStrings = lpszDocStrings; }

    // The open documents in the template's own order.
    virtual POSITION GetFirstDocPosition() const = 0;
    // The document at rPosition; rPosition moves on (null after the last).
    virtual CDocument* GetNextDoc(POSITION& rPosition) const = 0;
    // Opens the file as a new document (shown when bMakeVisible), or makes a
    // new untitled document when lpszPathName is null; null when it cannot,
    // which the template reports to the user itself.
    virtual CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;

    // The template's list keeps the document and the document knows its
    // template; the templates with a list extend these two.
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);

    // yesAlreadyOpen with the document when one of this template's documents
    // has that file open (full paths compared without regard to case);
    // yesAttemptNative when the extension is one of the filter's;
    // yesAttemptForeign otherwise.
    virtual Confidence MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch);

    // A new, empty document of the template's class, in its list; null when
    // the class cannot be made (the user is told).
    virtual CDocument* CreateNewDocument();
    // The name of a new document: the document name followed by the number
    // of the next untitled one (m_nUntitledCount + 1), or "Untitled".
    virtual void SetDefaultTitle(CDocument* pDocument);

    // A new frame (with its view) for pDoc, made like pOther when given;
    // null when the template makes no frames. The frame is not shown yet.
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
    {
        (void)pDoc;
        (void)pOther;
        return nullptr;
    }

    // Asks to save each modified document; FALSE as soon as one is
    // cancelled.
    virtual BOOL SaveAllModified();
    // Closes every document without asking.
    virtual void CloseAllDocuments(BOOL bEndSession);

    UINT GetResourceID() const { return m_nIDResource; }

    UINT m_nUntitledCount = 0; // untitled documents made so far
    BOOL m_bAutoDelete = TRUE; // the document manager deletes the template

protected:
    UINT m_nIDResource = 0;
    CRuntimeClass* m_pDocClass = nullptr;
    CString m_strDocStrings;
};

// The part nSubString of a string whose parts are separated by chSep; FALSE
// when there are fewer parts.
BOOL AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString, char chSep = '\n');
