/*
 * Start-up registers the note template, creates the main frame and only then runs the shell
 * command, which may need both to make or open a note. A note's lines live in the document:
 * stamping and loading add to them, and the view paints straight from them. The status pane asks
 * the application for its count, which walks the template's list of documents. The ID_NOTE_ROUTE
 * handlers share one probe, g_route, so a test sets its switches and reads its log there.
 */
#include "TestApp.h"

#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/CmdUI.h"
#include "framework/DC.h"

CRouteProbe g_route;

// The note.

IMPLEMENT_DYNCREATE(CNoteDoc, COleDocument)

bool CNoteDoc::s_bRefuseNew = false;

BEGIN_MESSAGE_MAP(CNoteDoc, COleDocument)
ON_COMMAND(ID_NOTE_STAMP, &CNoteDoc::OnNoteStamp)
ON_UPDATE_COMMAND_UI(ID_NOTE_STAMP, &CNoteDoc::OnUpdateNoteStamp)
ON_COMMAND_EX(ID_NOTE_ROUTE, &CNoteDoc::OnRoute)
END_MESSAGE_MAP()

void CNoteDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The count goes out first because loading needs it to know how many strings follow; both
        // branches must keep the same order and the same DWORD width.
        ar << static_cast<DWORD>(m_lines.size());
        for (const CString& line : m_lines)
            ar << line;
    } else {
        DWORD nCount = 0;
        ar >> nCount;
        // The count comes from the file: a line at a time, never more room
        // than the lines actually read.
        if (nCount > kMaxStamps)
            AfxThrowArchiveException(CArchiveException::genericException, nullptr);
        // Lines are added to what m_lines already holds; it is DeleteContents that empties it.
        for (DWORD i = 0; i < nCount; ++i) {
            CString line;
            ar >> line;
            m_lines.push_back(line);
        }
    }
}

void CNoteDoc::OnNoteStamp()
{
    CString line;
    // One past the present count, so a note with two lines gets "stamp 3".
    line.Format("stamp %d", static_cast<int>(m_lines.size()) + 1);
    m_lines.push_back(line);
    SetModifiedFlag();
    UpdateAllViews(nullptr);
}

// Stays enabled at two lines and greys at three, the same limit Serialize puts on a count it
// reads.
void CNoteDoc::OnUpdateNoteStamp(CCmdUI* pCmdUI) { pCmdUI->Enable(m_lines.size() < kMaxStamps); }

// Its view.

IMPLEMENT_DYNCREATE(CNoteView, CView)

BEGIN_MESSAGE_MAP(CNoteView, CView)
ON_COMMAND_EX(ID_NOTE_ROUTE, &CNoteView::OnRoute)
END_MESSAGE_MAP()

void CNoteView::OnDraw(CDC* pDC)
{
    int y = 0;
    for (const CString& line : GetDocument()->m_lines) {
        pDC->TextOut(0, y, line);
        y += 16;
    }
}

void CNoteView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    ++m_nUpdates;
    CView::OnUpdate(pSender, lHint, pHint);
}

// Its frame and template.

IMPLEMENT_DYNCREATE(CNoteFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CNoteFrame, CMDIChildWnd)
ON_COMMAND_EX(ID_NOTE_ROUTE, &CNoteFrame::OnRoute)
END_MESSAGE_MAP()

CNoteTemplate::CNoteTemplate()
    : CMultiDocTemplate(IDR_NOTETYPE, RUNTIME_CLASS(CNoteDoc), RUNTIME_CLASS(CNoteFrame), RUNTIME_CLASS(CNoteView))
{}

BEGIN_MESSAGE_MAP(CNoteTemplate, CMultiDocTemplate)
ON_COMMAND_EX(ID_NOTE_ROUTE, &CNoteTemplate::OnRoute)
END_MESSAGE_MAP()

// The main frame.

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_UPDATE_COMMAND_UI(ID_INDICATOR_NOTES, &CMainFrame::OnUpdateNotes)
ON_COMMAND_EX(ID_NOTE_ROUTE, &CMainFrame::OnRoute)
END_MESSAGE_MAP()

int CMainFrame::OnCreate(LPCREATESTRUCTA lpcs)
{
    // The base class goes first: the status bar is created as a child of this window.
    if (CMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_NOTES, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 4))
        return -1;
    return 0;
}

void CMainFrame::OnUpdateNotes(CCmdUI* pCmdUI)
{
    auto* pApp = static_cast<CTestApp*>(AfxGetApp());
    CString text;
    text.Format("%d notes", pApp != nullptr ? pApp->CountNotes() : 0);
    pCmdUI->SetText(text);
}

// The application.

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
ON_COMMAND_EX(ID_NOTE_ROUTE, &CTestApp::OnRoute)
END_MESSAGE_MAP()

CTestApp::CTestApp() : CWinApp("FrameworkTestApp") {}

BOOL CTestApp::InitInstance()
{
    // Comes before LoadStdProfileSettings, which reads the recent file list from under this key.
    SetRegistryKey(kMaker);
    LoadStdProfileSettings(4);
    m_pNoteTemplate = new CNoteTemplate;
    AddDocTemplate(m_pNoteTemplate);

    auto* pMainFrame = new CMainFrame;
    if (!pMainFrame->LoadFrame(IDR_MAINFRAME)) {
        delete pMainFrame;
        return FALSE;
    }
    m_pMainWnd = pMainFrame;

    ParseCommandLine(m_cmdInfo);
    if (!ProcessShellCommand(m_cmdInfo))
        return FALSE;
    pMainFrame->ShowWindow(SW_SHOW);
    pMainFrame->UpdateWindow();
    return TRUE;
}

int CTestApp::ExitInstance()
{
    // A start that failed before m_pMainWnd was set has nothing to close. Otherwise the documents
    // go first, while their frames still have a parent window.
    if (CWnd* pMainWnd = m_pMainWnd) {
        CloseAllDocuments(TRUE);
        pMainWnd->DestroyWindow();
    }
    return CWinApp::ExitInstance();
}

// GetNextDoc moves pos on and leaves it null after the last document, so two open notes take two
// rounds and give 2. Before the template exists the answer is 0.
int CTestApp::CountNotes() const
{
    int nNotes = 0;
    if (m_pNoteTemplate != nullptr)
        for (POSITION pos = m_pNoteTemplate->GetFirstDocPosition(); pos != nullptr; ++nNotes)
            m_pNoteTemplate->GetNextDoc(pos);
    return nNotes;
}
