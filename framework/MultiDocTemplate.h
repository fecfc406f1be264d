// CMultiDocTemplate: a kind of document that may be open many times at once,
// each document in frames of its own inside the MDI frame. Resource
// nIDResource names the kind: its string describes it (see CDocTemplate),
// and its menu and accelerators are loaded once and shared by all the
// kind's frames. Opening makes the document (pDocClass), a frame
// (pFrameClass) and, through the frame's creation context, its view
// (pViewClass).
#pragma once

#include <vector>

#include "framework/DocTemplate.h"

class CFrameWnd;

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                      CRuntimeClass* pViewClass);
    // Frees the shared menu and accelerators. The documents must be closed
    // before (the document manager closes them all first).
    ~CMultiDocTemplate() override;
    CMultiDocTemplate(const CMultiDocTemplate&) = delete;
    CMultiDocTemplate& operator=(const CMultiDocTemplate&) = delete;

    // Reads the string again and loads the menu and accelerators when they
    // are not loaded yet.
    void LoadTemplate() override;

    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& rPosition) const override;

    // lpszPathName null makes a new document titled after the kind ("Name1",
    // "Name2", ...); otherwise the file is opened. The new frame gets its
    // first update and is shown when bMakeVisible. On any failure the
    // frame and the document are gone again and the user has been told.
    CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;

    // A new frame with a view of pDoc (pOther: a frame of the same document
    // to copy, or null); null when it cannot be made.
    CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) override;
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);

    HMENU m_hMenuShared = nullptr;
    HACCEL m_hAccelTable = nullptr;

protected:
    CRuntimeClass* m_pFrameClass = nullptr;
    CRuntimeClass* m_pViewClass = nullptr;

private:
    bool Contains(const CDocument* pDoc) const;
    std::vector<CDocument*> m_docList;
};
