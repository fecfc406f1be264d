// CNewDiagramSheet: "Choose a diagram type", shown at start-up and by File >
// From Template. The user picks a blank diagram, a recent file or a
// template from the template folders (one sub-folder per category holding
// "*.lvt" files, each with an optional picture and description beside it);
// the chosen path (empty for a blank diagram) is left for the caller.
#pragma once

#include <vector>

#include "dialogs/TreePropertySheet.h"

class CBlankPage;
class CRecentFilesPage;
class CTemplatesPage;
class CTemplateFolderPage;

class CNewDiagramSheet : public CTreePropertySheet {
public:
    enum { PageBlank = 1, PageRecent = 2, PageTemplates = 4 };
    // nStartCode: 1 Blank, 2 Recent, 3 Templates.
    CNewDiagramSheet(LPCSTR lpszTitle, int nPageFlags, CWnd* pParentWnd, int nStartCode);
    ~CNewDiagramSheet() override;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    virtual void CreatePages(int nFlags);
    void SelectStartPage(int nCode);
    void EnableOK(BOOL bEnable);
    BOOL IsOKEnabled() const;
    void OnListDoubleClick();

    CString m_strChosenPath;
    // The folder of the template categories (set before DoModal).
    CString m_strTemplatesFolder;
    // The recent-file list, newest first (set before DoModal).
    std::vector<CString> m_recentFiles;

    CBlankPage* GetBlankPage() const { return m_pBlank; }
    CRecentFilesPage* GetRecentPage() const { return m_pRecent; }
    CTemplatesPage* GetTemplatesPage() const { return m_pTemplates; }
    const std::vector<CTemplateFolderPage*>& GetFolderPages() const { return m_folders; }

protected:
    void OnOK() override;
    void ScanTemplateFolders();
    LRESULT OnShowChooserPage(WPARAM wParam, LPARAM lParam);

    CBlankPage* m_pBlank = nullptr;
    CRecentFilesPage* m_pRecent = nullptr;
    CTemplatesPage* m_pTemplates = nullptr;
    std::vector<CTemplateFolderPage*> m_folders;
    int m_nPageFlags;
    int m_nStartCode;

    DECLARE_MESSAGE_MAP()
};

// Whether the folder holds a template file (not a folder, not a name
// beginning with a dot).
BOOL FolderHasTemplateFiles(LPCSTR lpszFolder);
