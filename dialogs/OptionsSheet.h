// COptionsSheet: the modal "Options" sheet: General, Colors, File Paths and
// Grid & Rulers, and, when it is opened for a diagram view, the Stylesheet
// and Layersheet of that view's diagram. The sheet creates the pages,
// chooses the start page and runs every page's Apply; the pages do the work.
#pragma once

#include <memory>

#include "dialogs/TreePropertySheet.h"

class CDiagramModel;
class CDiagramViewBase;
class CDiagramViewport;
class COptionsGeneralPage;
class COptionsColorsPage;
class CFilePathsPage;
class CGridRulersPage;
class CStylesheetPage;
class CLayersheetPage;

class COptionsSheet : public CTreePropertySheet {
public:
    enum { PageGrid = 0x01, PageStylesheet = 0x02, PageFilePaths = 0x04, PageLayersheet = 0x08,
           PageGeneral = 0x10, PageColors = 0x20 };

    COptionsSheet(CDiagramViewBase* pView, LPCSTR pszTitle, int nPageFlags, CWnd* pParentWnd, int nStartPage);
    ~COptionsSheet() override;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void SetView(CDiagramViewBase* pView);
    virtual void CreatePages(int nFlags);
    void SelectStartPage();

    COptionsGeneralPage* GetGeneralPage() const { return m_pGeneralPage.get(); }
    COptionsColorsPage* GetColorsPage() const { return m_pColorsPage.get(); }
    CFilePathsPage* GetFilePathsPage() const { return m_pFilePathsPage.get(); }
    CGridRulersPage* GetGridRulersPage() const { return m_pGridRulersPage.get(); }
    CStylesheetPage* GetStylesheetPage() const { return m_pStylesheetPage.get(); }
    CLayersheetPage* GetLayersheetPage() const { return m_pLayersheetPage.get(); }

protected:
    void OnApply() override;
    void OnOK() override;

    std::unique_ptr<COptionsGeneralPage> m_pGeneralPage;
    std::unique_ptr<COptionsColorsPage> m_pColorsPage;
    std::unique_ptr<CFilePathsPage> m_pFilePathsPage;
    std::unique_ptr<CGridRulersPage> m_pGridRulersPage;
    std::unique_ptr<CStylesheetPage> m_pStylesheetPage;
    std::unique_ptr<CLayersheetPage> m_pLayersheetPage;
    CDiagramViewBase* m_pView = nullptr;
    CDiagramViewport* m_pViewport = nullptr;
    CDiagramModel* m_pModel = nullptr;
    int m_nPageFlags;
    int m_nStartPage;
};

// Runs the sheet as the Options commands do: every page, titled "Options".
INT_PTR RunOptionsSheet(CDiagramViewBase* pView, CWnd* pParent, int nStartPage);
// Lets the view's Rulers and Grid command and the controller's Stylesheet
// and Layersheet commands open the sheet: the application calls this once at
// start-up.
void InstallOptionsSheet();
