// The framework's test application: an MDI program with one kind of
// document, a note (lines of text kept in the "Contents" stream of a compound
// file), its view, child frame and template, a main frame with a status bar,
// and an application object. Every target on the route of a command has a
// handler of ID_NOTE_ROUTE that the tests can switch off, so that the order
// in which they are asked shows.
#pragma once

#include <string>
#include <vector>

#include "TestAppResource.h"
#include "framework/MDIChildWnd.h"
#include "framework/MDIFrameWnd.h"
#include "framework/MultiDocTemplate.h"
#include "framework/OleDocument.h"
#include "framework/StatusBar.h"
#include "framework/View.h"
#include "framework/WinApp.h"

// Which targets take ID_NOTE_ROUTE, and who took it.
struct CRouteProbe {
    bool bView = true, bDoc = true, bTemplate = true, bChildFrame = true, bMainFrame = true, bApp = true;
    std::vector<std::string> log;
    // Lets the command go on (FALSE) when the target is switched off.
    BOOL Take(bool bOn, const char* who)
    {
        if (!bOn)
            return FALSE;
        log.push_back(who);
        return TRUE;
    }
};
extern CRouteProbe g_route;

class CNoteDoc : public COleDocument {
    DECLARE_DYNCREATE(CNoteDoc)
public:
    // A note takes no more stamps than this.
    static constexpr int kMaxStamps = 3;

    CNoteDoc() { EnableCompoundFile(); }
    std::vector<CString> m_lines;
    // Makes new notes fail, as a document that cannot start would.
    static bool s_bRefuseNew;

    BOOL OnNewDocument() override { return s_bRefuseNew ? FALSE : COleDocument::OnNewDocument(); }

    void Serialize(CArchive& ar) override;
    void DeleteContents() override { m_lines.clear(); }

    void OnNoteStamp();
    void OnUpdateNoteStamp(CCmdUI* pCmdUI);
    BOOL OnRoute(UINT) { return g_route.Take(g_route.bDoc, "document"); }
    DECLARE_MESSAGE_MAP()
};

class CNoteView : public CView {
    DECLARE_DYNCREATE(CNoteView)
public:
    CNoteDoc* GetDocument() const { return static_cast<CNoteDoc*>(m_pDocument); }
    int m_nUpdates = 0;

protected:
    void OnDraw(CDC* pDC) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    BOOL OnRoute(UINT) { return g_route.Take(g_route.bView, "view"); }
    DECLARE_MESSAGE_MAP()
};

class CNoteFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CNoteFrame)
protected:
    BOOL OnRoute(UINT) { return g_route.Take(g_route.bChildFrame, "child frame"); }
    DECLARE_MESSAGE_MAP()
};

class CNoteTemplate : public CMultiDocTemplate {
public:
    CNoteTemplate();

protected:
    BOOL OnRoute(UINT) { return g_route.Take(g_route.bTemplate, "template"); }
    DECLARE_MESSAGE_MAP()
};

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CStatusBar m_wndStatusBar;

protected:
    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnUpdateNotes(CCmdUI* pCmdUI);
    BOOL OnRoute(UINT) { return g_route.Take(g_route.bMainFrame, "main frame"); }
    DECLARE_MESSAGE_MAP()
};

class CTestApp : public CWinApp {
public:
    CTestApp();
    BOOL InitInstance() override;
    int ExitInstance() override;
    int CountNotes() const;

    CNoteTemplate* m_pNoteTemplate = nullptr;
    CCommandLineInfo m_cmdInfo;
    using CWinApp::m_pRecentFileList;

    // The registry key the tests use, away from any real program's.
    static constexpr char kMaker[] = "Lorvane Framework Test";

protected:
    BOOL OnRoute(UINT) { return g_route.Take(g_route.bApp, "application"); }
    DECLARE_MESSAGE_MAP()
};
