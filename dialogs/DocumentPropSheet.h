// CDocumentPropSheet: the "<title> Properties" sheet of a diagram document:
// the file facts (General), the editable summary texts (Summary) and the
// summary's dates, revision and editing time (Statistics).
#pragma once

#include <memory>

#include "dialogs/PrefsPropertyPage.h"
#include "dialogs/TreePropertySheet.h"

class CDiagramDoc;

// A page of the document sheet: it reads the document and gives its values
// back in Apply.
class CDocumentPage : public CPrefsPropertyPage {
public:
    CDocumentPage(UINT nIDTemplate, CDiagramDoc* pDocument) : CPrefsPropertyPage(nIDTemplate), m_pDocument(pDocument) {}
    virtual void Apply() {}

protected:
    CDiagramDoc* m_pDocument;
};

class CDocGeneralPage : public CDocumentPage {
public:
    explicit CDocGeneralPage(CDiagramDoc* pDocument);
    BOOL OnInitDialog() override;
    void Apply() override;
};

class CDocSummaryPage : public CDocumentPage {
public:
    explicit CDocSummaryPage(CDiagramDoc* pDocument);
    BOOL OnInitDialog() override;
    void Apply() override;

    // Title, Subject, Author, Manager, Company, Category, Keywords, Comments.
    CString m_texts[8];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CDocStatisticsPage : public CDocumentPage {
public:
    explicit CDocStatisticsPage(CDiagramDoc* pDocument);
    BOOL OnInitDialog() override;
};

class CDocumentPropSheet : public CTreePropertySheet {
public:
    enum { PageGeneral = 1, PageSummary = 2, PageStatistics = 4 };

    CDocumentPropSheet(CDiagramDoc* pDocument, LPCSTR pszCaption, int nPageMask, CWnd* pParentWnd, int nStartPage);
    ~CDocumentPropSheet() override;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    virtual void CreatePages(int nPageMask);

    CDocGeneralPage* GetGeneralPage() const { return m_pGeneral.get(); }
    CDocSummaryPage* GetSummaryPage() const { return m_pSummary.get(); }
    CDocStatisticsPage* GetStatisticsPage() const { return m_pStatistics.get(); }

protected:
    void OnOK() override;
    void OnApply() override;

    std::unique_ptr<CDocGeneralPage> m_pGeneral;
    std::unique_ptr<CDocSummaryPage> m_pSummary;
    std::unique_ptr<CDocStatisticsPage> m_pStatistics;
    int m_nPageMask;
    int m_nStartPage;
    int m_bApplied = 0;
    CDiagramDoc* m_pDocument;
};
