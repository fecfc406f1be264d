// Windows, a document and an application stand-in shared by the frame tests:
// each command target writes down that it handled a command, so that a test
// can tell which one the routing reached.
#pragma once

#include <string>

#include "framework/CmdUI.h"
#include "framework/CreateContext.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/View.h"
#include "framework/WinApp.h"

namespace frametest {

// Commands and who has a handler for each: the view, the frame, the
// application; the first in the routing order wins.
constexpr UINT ID_ALL = 0x8101;         // view, frame, app
constexpr UINT ID_FRAME_APP = 0x8102;   // frame, app
constexpr UINT ID_APP_ONLY = 0x8103;    // app
constexpr UINT ID_NOBODY = 0x8104;      // nobody
constexpr UINT ID_TOP_FRAME = 0x8105;   // the MDI frame only
constexpr UINT ID_TOP_AND_APP = 0x8106; // the MDI frame and the app

// Who handled the last command.
extern std::string g_handledBy;

// The tests own their documents unless they say otherwise.
class CTestDoc : public CDocument {
public:
    CTestDoc() { m_bAutoDelete = FALSE; }
};

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    int nActivations = 0;
    int nDeactivations = 0;
    int nInitialUpdates = 0;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnDraw(CDC*) {}

protected:
    void PostNcDestroy() override { delete this; }
    int OnCreate(LPCREATESTRUCTA lpcs);
    LRESULT OnInitialUpdate(WPARAM, LPARAM);
    void OnAll() { g_handledBy = "view"; }
    DECLARE_MESSAGE_MAP()
};

class CTestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestFrame)
public:
    // Update handlers of the status panes and menu items.
    BOOL bCopyEnabled = TRUE;
    int nCopyCheck = 0;
    CString strCopyText = "&Copy";

protected:
    void OnAll() { g_handledBy = "frame"; }
    void OnFrameApp() { g_handledBy = "frame"; }
    void OnCopy() { g_handledBy = "copy"; }
    void OnCut() { g_handledBy = "cut"; }
    void OnUpdateCopy(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

// The application at the end of the routing, and what it is asked when the
// main frame closes. It is the application while it exists.
class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("FrameTestApp") { g_handledBy.clear(); }
    int nSaveAll = 0;
    int nCloseAll = 0;
    BOOL bSaveAllAnswer = TRUE;
    BOOL SaveAllModified() override
    {
        nSaveAll++;
        return bSaveAllAnswer;
    }
    void CloseAllDocuments(BOOL) override { nCloseAll++; }

protected:
    void OnAll() { g_handledBy = "app"; }
    void OnFrameApp() { g_handledBy = "app"; }
    void OnAppOnly() { g_handledBy = "app"; }
    void OnTopAndApp() { g_handledBy = "app"; }
    DECLARE_MESSAGE_MAP()
};

// A frame with a view of CTestView in a window of the given client size.
CTestFrame* MakeFrameWithView(CDocument* pDoc, int cx = 400, int cy = 300, DWORD dwStyle = WS_OVERLAPPEDWINDOW);

} // namespace frametest
