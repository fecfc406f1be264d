// CDocManager: the application's document templates and the commands that
// work across them: new, open (with the file dialog), saving every modified
// document and closing them all. It owns the templates it is given.
#pragma once

#include <functional>
#include <vector>

#include "framework/Object.h"
#include "framework/Position.h"
#include "framework/String.h"

class CDocTemplate;
class CDocument;

class CFileDialog;

class CDocManager : public CObject {
    DECLARE_DYNAMIC(CDocManager)
public:
    CDocManager() = default;
    // Deletes the templates that delete themselves (m_bAutoDelete).
    ~CDocManager() override;
    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;

    virtual void AddDocTemplate(CDocTemplate* pTemplate);
    virtual POSITION GetFirstDocTemplatePosition() const;
    virtual CDocTemplate* GetNextDocTemplate(POSITION& rPosition) const;

    // File New: the only template makes a new document; with several, the
    // user chooses one first (ChooseNewTemplate).
    virtual void OnFileNew();
    // File Open: the file dialog, then OpenDocumentFile.
    virtual void OnFileOpen();
    // Opens a file with the template that fits it best. A file that is open
    // already is not opened again: its document comes forward and is
    // answered. Null when it cannot be opened (the user has been told).
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);

    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
    virtual int GetOpenDocumentCount();

    // Runs the Open or Save dialog with the templates' filters (pTemplate
    // alone when given; the first with a filter is preselected and gives the
    // default extension) and "All Files (*.*)". rFileName is the proposed
    // name going in and the chosen path coming out; TRUE when the user chose.
    virtual BOOL DoPromptFileName(CString& rFileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);

    // The template of a new document among several; null when the user
    // cancels. Asks the hook when one is installed, else takes the first.
    virtual CDocTemplate* ChooseNewTemplate();

protected:
    // DoPromptFileName with the dialog given: fills in its title, flags,
    // filters and proposed name, runs it and reads the choice back.
    BOOL RunFilePrompt(CFileDialog& dlgFile, CString& rFileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                       CDocTemplate* pTemplate);

    // Brings a document that is open already to the front: the window of
    // its first view, and that view gets the focus.
    virtual void ActivateDocument(CDocument* pDocument);

    std::vector<CDocTemplate*> m_templateList;
};

// Chooses the template of a new document from those offered (the ones that
// name a kind of new file); null cancels. Installed in place of the prompt.
using AfxNewTypeHook = std::function<CDocTemplate*(const std::vector<CDocTemplate*>& templates)>;
AfxNewTypeHook AfxSetNewTypeHook(AfxNewTypeHook hook);
