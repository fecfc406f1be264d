/*
 * Builds a modal tree sheet from the pages that the flags, and for two of them a diagram view,
 * allow. DoModal creates the pages and adds them before the base class runs the dialog;
 * OnInitDialog then activates the requested start page. OnApply applies the existing pages and
 * repaints the viewport, and OnOK takes the same path. A page pointer may be null, so the loops
 * test it before use.
 */
#include "dialogs/OptionsSheet.h"

#include "dialogs/FilePathsPage.h"
#include "dialogs/GridRulersPage.h"
#include "dialogs/LayersheetPage.h"
#include "dialogs/OptionsColorsPage.h"
#include "dialogs/OptionsGeneralPage.h"
#include "dialogs/StylesheetPage.h"
#include "editing/DiagramView.h"
#include "editing/OptionsSheetRunner.h"
#include "resources/res_dialogs_options.h"

COptionsSheet::COptionsSheet(CDiagramViewBase* pView, LPCSTR pszTitle, int nPageFlags, CWnd* pParentWnd,
                             int nStartPage)
    : CTreePropertySheet(pszTitle, pParentWnd, 0), m_nPageFlags(nPageFlags), m_nStartPage(nStartPage)
{
    if (pView)
        SetView(pView);
}

COptionsSheet::~COptionsSheet() = default;

// Viewport and model are derived from the view, and a null at one step leaves the later ones null.
// Pages get m_pView only through their constructors, so the view must be set before CreatePages
// runs.
void COptionsSheet::SetView(CDiagramViewBase* pView)
{
    m_pView = pView;
    m_pViewport = pView ? pView->GetViewport() : nullptr;
    m_pModel = m_pViewport ? m_pViewport->GetModel() : nullptr;
}

// A page that already exists is kept, so a second call adds only those still missing.
void COptionsSheet::CreatePages(int nFlags)
{
    if ((nFlags & PageGeneral) && !m_pGeneralPage)
        m_pGeneralPage = std::make_unique<COptionsGeneralPage>();
    if ((nFlags & PageColors) && !m_pColorsPage)
        m_pColorsPage = std::make_unique<COptionsColorsPage>();
    if ((nFlags & PageFilePaths) && !m_pFilePathsPage)
        m_pFilePathsPage = std::make_unique<CFilePathsPage>();
    if ((nFlags & PageGrid) && !m_pGridRulersPage)
        m_pGridRulersPage = std::make_unique<CGridRulersPage>(m_pView);
    // This page and the next need a view to work on; without one their flags are ignored, while
    // the grid page above accepts a null view.
    if (m_pView && (nFlags & PageStylesheet) && !m_pStylesheetPage)
        m_pStylesheetPage = std::make_unique<CStylesheetPage>(m_pView);
    if (m_pView && (nFlags & PageLayersheet) && !m_pLayersheetPage)
        m_pLayersheetPage = std::make_unique<CLayersheetPage>(m_pView);
}

INT_PTR COptionsSheet::DoModal()
{
    m_dwSheetFlags |= SheetShowHelp;
    CreatePages(m_nPageFlags);
    const struct {
        CPrefsPropertyPage* pPage;
        UINT nCaption;
    } pages[] = {{m_pGeneralPage.get(), IDS_OPT_GENERAL},       {m_pColorsPage.get(), IDS_OPT_COLORS},
                 {m_pFilePathsPage.get(), IDS_OPT_FILE_PATHS},  {m_pGridRulersPage.get(), IDS_OPT_GRID_RULERS},
                 {m_pStylesheetPage.get(), IDS_OPT_STYLESHEET}, {m_pLayersheetPage.get(), IDS_OPT_LAYERSHEET}};
    for (const auto& page : pages) {
        if (!page.pPage)
            continue;
        CString strCaption;
        strCaption.LoadString(page.nCaption);
        AddPage(page.pPage, strCaption);
    }
    return CTreePropertySheet::DoModal();
}

BOOL COptionsSheet::OnInitDialog()
{
    CTreePropertySheet::OnInitDialog();
    SelectStartPage();
    return TRUE;
}

void COptionsSheet::SelectStartPage()
{
    CPrefsPropertyPage* pages[] = {m_pGeneralPage.get(),   m_pColorsPage.get(),     m_pFilePathsPage.get(),
                                   m_pGridRulersPage.get(), m_pStylesheetPage.get(), m_pLayersheetPage.get()};
    // Start pages count from 1 in the order of the array: 3 picks index 2, File Paths. Any number
    // outside 1 to 6, or a page that was not created, leaves the active page alone.
    if (m_nStartPage < 1 || m_nStartPage > 6)
        return;
    if (CPrefsPropertyPage* pPage = pages[m_nStartPage - 1])
        SetActivePage(pPage);
}

void COptionsSheet::OnApply()
{
    CPrefsPropertyPage* pages[] = {m_pGeneralPage.get(),   m_pColorsPage.get(),     m_pFilePathsPage.get(),
                                   m_pGridRulersPage.get(), m_pStylesheetPage.get(), m_pLayersheetPage.get()};
    for (CPrefsPropertyPage* pPage : pages) {
        if (pPage)
            pPage->Apply();
    }
    // Comes after the loop so that the repaint already shows what the pages applied.
    if (m_pViewport)
        m_pViewport->InvalidateAll(FALSE, TRUE);
}

void COptionsSheet::OnOK() { OnApply(); }

INT_PTR RunOptionsSheet(CDiagramViewBase* pView, CWnd* pParent, int nStartPage)
{
    CString strTitle;
    strTitle.LoadString(IDS_OPT_TITLE);
    // -1 has all bits set and so asks for every page.
    COptionsSheet sheet(pView, strTitle, -1, pParent, nStartPage);
    return sheet.DoModal();
}

void InstallOptionsSheet() { SetOptionsSheetRunner(&RunOptionsSheet); }
