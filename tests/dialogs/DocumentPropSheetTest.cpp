// The document properties sheet: it opens on the Summary page, and what the
// user types there reaches the summary information saved in the diagram
// file (read back on the Linux side by check_document_properties.py).
#include <gtest/gtest.h>

#include "FormatSheetTestSupport.h"
#include "dialogs/DocumentPropSheet.h"
#include "document/DiagramDoc.h"
#include "document/SummaryInfo.h"
#include "framework/MessageBoxRecorder.h"
#include "resources/res_dialogs_format.h"

// Drives the document properties sheet through real window messages while DoModal is running, then
// checks what the document holds or what the page shows. The hook has to be in place before
// DoModal, because the lambda is what presses the button that ends the modal loop. One test goes
// through OK and follows the typed text into the summary information and the saved file. The other
// cancels and reads the texts of the General page for a document that was never saved.
TEST(DocumentPropSheet, SummaryTypedOnTheSheetIsSavedInTheFile)
{
    CMessageBoxRecorder boxes;
    CDiagramDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    // Starts from an unmodified document, so that the IsModified check at the end speaks for the
    // sheet and not for the set-up.
    doc.SetModifiedFlag(FALSE);
    int nOpened = 0;
    {
        CModalHookScope hook([&](CWnd* pModal) {
            ++nOpened;
            CDocumentPropSheet* pSheet = dynamic_cast<CDocumentPropSheet*>(pModal);
            ASSERT_NE(nullptr, pSheet);
            CSheetDriver d(pSheet);
            CDocSummaryPage* pSummary = pSheet->GetSummaryPage();
            ASSERT_EQ(pSummary, pSheet->GetActivePage()) << "the sheet opens on Summary";
            EXPECT_EQ(3, pSheet->GetPageCount());
            ExpectControlsInsidePage(pSummary);
            d.Type(pSummary, IDC_DOC_TITLE, "Boiler room");
            d.Type(pSummary, IDC_DOC_AUTHOR, "Ann Author");
            d.Type(pSummary, IDC_DOC_COMPANY, "Lorvane Ltd");
            d.Type(pSummary, IDC_DOC_KEYWORDS, "pumps; valves");
            // Enter in the comments makes a new line, not OK.
            HWND hComments = d.Item(pSummary, IDC_DOC_COMMENTS);
            ::SetFocus(hComments);
            d.Type(pSummary, IDC_DOC_COMMENTS, "First line");
            ::SendMessageA(hComments, EM_SETSEL, 10, 10);
            // The caret was put at 10, the length of "First line", so the break lands after that
            // text. The message goes to PreTranslateMessage by hand, since that is where a dialog
            // gets the chance to take Enter for its default button.
            MSG msg = {hComments, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
            EXPECT_TRUE(pSummary->PreTranslateMessage(&msg));
            ::SendMessageA(hComments, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("Second line"));
            EXPECT_TRUE(::IsWindow(pSheet->m_hWnd));
            d.ShowPage(pSheet->GetStatisticsPage());
            CString strRevision;
            pSheet->GetStatisticsPage()->GetDlgItemText(IDC_DOC_REVISION, strRevision);
            // Compared with the document's own revision instead of a fixed text, and before OK is
            // pressed.
            EXPECT_STREQ(doc.GetSummaryInfo()->GetRevision(), strRevision);
            d.Press(IDOK);
        });
        CDocumentPropSheet sheet(&doc, "Diagram1 Properties", -1, nullptr, 2);
        EXPECT_EQ(IDOK, sheet.DoModal());
    }
    EXPECT_EQ(1, nOpened);
    CSummaryInfo* pSummary = doc.GetSummaryInfo();
    EXPECT_STREQ("Boiler room", pSummary->GetTitle());
    // The line break comes back as the edit control stores it, a carriage return followed by a
    // line feed.
    EXPECT_STREQ("First line\r\nSecond line", pSummary->GetComments());
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.OnSaveDocument("document_properties.lvd"));
}

// A document fresh from OnNewDocument has no file behind it, so the General page has to fill its
// fields with fixed texts.
TEST(DocumentPropSheet, ANewDiagramShowsNoFileFacts)
{
    CDiagramDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CModalHookScope hook([&](CWnd* pModal) {
        CDocumentPropSheet* pSheet = static_cast<CDocumentPropSheet*>(pModal);
        CSheetDriver d(pSheet);
        d.ShowPage(pSheet->GetGeneralPage());
        CString strTitle, strCreated;
        pSheet->GetGeneralPage()->GetDlgItemText(IDC_DOC_TITLE_LINE, strTitle);
        pSheet->GetGeneralPage()->GetDlgItemText(IDC_DOC_CREATED, strCreated);
        EXPECT_STREQ("File not saved", strTitle);
        EXPECT_STREQ("(unavailable)", strCreated);
        d.Press(IDCANCEL);
    });
    CDocumentPropSheet sheet(&doc, "Diagram1 Properties", -1, nullptr, 2);
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
}
