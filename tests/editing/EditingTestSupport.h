// Shared pieces of the editing tests: a listener that records what it hears,
// a controller that records what reaches its message map, a host window that
// offers its messages to a viewport first (as the diagram view does), and a
// small diagram to show.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/DiagramModel.h"
#include "editing/DiagramViewport.h"
#include "editing/EditingGuids.h"
#include "editing/EventListeners.h"
#include "editing/Selection.h"
#include "editing/ViewportController.h"
#include "editing/WindowEventInterfaces.h"
#include "framework/Wnd.h"
#include "shapes/Connector.h"
#include "shapes/GroupComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"
#include "shapes/SymbolTestSupport.h"
#include "shapes/TextComponent.h"
#include "shapes/TextTestSupport.h"

// Implements every listener interface (or those of kinds), records each call
// as "<tag>" when it has a log, else as "<operation> <arguments>" in calls,
// and answers consume. It lives on the stack: its count starts at one that
// nobody releases.
class CRecordingListener : public ICommandListener,
                           public IKeyListener,
                           public IMouseListener,
                           public IScrollListener,
                           public IWindowListener {
public:
    enum { Command = 1, Key = 2, Mouse = 4, Scroll = 8, Window = 16, All = 31 };

    CRecordingListener() = default;
    CRecordingListener(std::string name, std::vector<std::string>* pLog) : tag(std::move(name)), pSharedLog(pLog) {}

    // The listener as the lists take it (any of its bases would do).
    IEventListener* Listener() { return static_cast<IMouseListener*>(this); }

    bool QueryInterface(const GUID& iid, void** ppOut) override
    {
        void* pFound = nullptr;
        if (iid == IID_IEventListener)
            pFound = static_cast<IEventListener*>(static_cast<IMouseListener*>(this));
        else if (iid == IID_ICommandListener && (kinds & Command))
            pFound = static_cast<ICommandListener*>(this);
        else if (iid == IID_IKeyListener && (kinds & Key))
            pFound = static_cast<IKeyListener*>(this);
        else if (iid == IID_IMouseListener && (kinds & Mouse))
            pFound = static_cast<IMouseListener*>(this);
        else if (iid == IID_IScrollListener && (kinds & Scroll))
            pFound = static_cast<IScrollListener*>(this);
        else if (iid == IID_IWindowListener && (kinds & Window))
            pFound = static_cast<IWindowListener*>(this);
        *ppOut = pFound;
        return pFound != nullptr;
    }
    LONG AddRef() override { return ++refs; }
    LONG Release() override { return --refs; }
    bool HandleEvent(IWindowEvent* pEvent) override { return pEvent->Dispatch(static_cast<IMouseListener*>(this)); }

    bool OnCommandQuery(UINT nId) override { return Note("OnCommandQuery " + std::to_string(nId)); }
    bool OnCommand(UINT nId, int nCode) override
    {
        return Note("OnCommand " + std::to_string(nId) + " " + std::to_string(nCode));
    }
    bool OnKeyDown(UINT k, UINT r, UINT f) override { return Note(Keys("OnKeyDown", k, r, f)); }
    bool OnKeyUp(UINT k, UINT r, UINT f) override { return Note(Keys("OnKeyUp", k, r, f)); }
    bool OnChar(UINT k, UINT r, UINT f) override { return Note(Keys("OnChar", k, r, f)); }
    bool OnDeadChar(UINT k, UINT r, UINT f) override { return Note(Keys("OnDeadChar", k, r, f)); }
    bool OnSysKeyDown(UINT k, UINT r, UINT f) override { return Note(Keys("OnSysKeyDown", k, r, f)); }
    bool OnSysKeyUp(UINT k, UINT r, UINT f) override { return Note(Keys("OnSysKeyUp", k, r, f)); }
    bool OnSysChar(UINT k, UINT r, UINT f) override { return Note(Keys("OnSysChar", k, r, f)); }
    bool OnSysDeadChar(UINT k, UINT r, UINT f) override { return Note(Keys("OnSysDeadChar", k, r, f)); }
    bool OnLButtonDown(UINT n, int x, int y) override { return Note(Mouse3("OnLButtonDown", n, x, y)); }
    bool OnLButtonUp(UINT n, int x, int y) override { return Note(Mouse3("OnLButtonUp", n, x, y)); }
    bool OnLButtonDblClk(UINT n, int x, int y) override { return Note(Mouse3("OnLButtonDblClk", n, x, y)); }
    bool OnRButtonDown(UINT n, int x, int y) override { return Note(Mouse3("OnRButtonDown", n, x, y)); }
    bool OnRButtonUp(UINT n, int x, int y) override { return Note(Mouse3("OnRButtonUp", n, x, y)); }
    bool OnRButtonDblClk(UINT n, int x, int y) override { return Note(Mouse3("OnRButtonDblClk", n, x, y)); }
    bool OnMouseMove(UINT n, int x, int y) override { return Note(Mouse3("OnMouseMove", n, x, y)); }
    bool OnSetCursor(HWND, UINT nHit, UINT nMsg) override
    {
        return Note("OnSetCursor " + std::to_string(nHit) + " " + std::to_string(nMsg));
    }
    bool OnHScroll(UINT nCode, UINT nPos, HWND) override
    {
        return Note("OnHScroll " + std::to_string(nCode) + " " + std::to_string(nPos));
    }
    bool OnVScroll(UINT nCode, UINT nPos, HWND) override
    {
        return Note("OnVScroll " + std::to_string(nCode) + " " + std::to_string(nPos));
    }
    bool OnCreate(CREATESTRUCTA*) override { return Note("OnCreate"); }
    bool OnDestroy() override { return Note("OnDestroy"); }
    bool OnMove(int, int) override { return Note("OnMove"); }
    bool OnSize(UINT nType, int cx, int cy) override
    {
        return Note("OnSize " + std::to_string(nType) + " " + std::to_string(cx) + " " + std::to_string(cy));
    }
    bool OnEraseBkgnd(HDC) override { return Note("OnEraseBkgnd"); }
    bool OnPaint(HDC) override { return Note("OnPaint"); }
    bool OnActivate(UINT) override { return Note("OnActivate"); }
    bool OnClose() override { return Note("OnClose"); }
    bool OnTimer(UINT_PTR nId) override { return Note("OnTimer " + std::to_string(nId)); }

    std::string tag;
    std::vector<std::string>* pSharedLog = nullptr;
    std::vector<std::string> calls;
    int kinds = All;
    bool consume = true;
    LONG refs = 1;
    LONG refsSeen = 0;

private:
    bool Note(const std::string& call)
    {
        refsSeen = refs;
        calls.push_back(call);
        if (pSharedLog)
            pSharedLog->push_back(tag);
        return consume;
    }
    static std::string Keys(const char* op, UINT k, UINT r, UINT f)
    {
        return std::string(op) + " " + std::to_string(k) + " " + std::to_string(r) + " " + std::to_string(f);
    }
    static std::string Mouse3(const char* op, UINT n, int x, int y)
    {
        return std::string(op) + " " + std::to_string(n) + " " + std::to_string(x) + " " + std::to_string(y);
    }
};

// A controller whose message map notes "controller <message>" in a log; it
// keeps a selection list for the viewport to paint.
class CTestController : public CViewportController {
public:
    explicit CTestController(std::vector<std::string>* pLog = nullptr) : m_pLog(pLog) {}

    void ConstrainToSquare(const POINT*, POINT*) override {}
    void ConstrainToAxis(const POINT*, POINT*) override {}
    void SnapComponentToGrid(CComponent*, int) override {}
    void KeepComponentInPage(CComponent*) override {}
    CComponentList* GetSelection() override { return &selection; }
    CSelection* GetSelectionObject() override { return &selectionObject; }
    BOOL UsesVertexHandles(CComponent*) override { return bVertexHandles; }

    // The selection hears the diagram's changes; its entries are the list.
    CSelection selectionObject;
    CComponentList& selection = *selectionObject.GetList();
    BOOL bVertexHandles = FALSE;
    std::vector<std::string>* m_pLog;

protected:
    // Every message the filter lets through is noted and handled here.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (!IsFilteredMessage(message) || !IsHooked())
            return CViewportController::OnWndMsg(message, wParam, lParam, pResult);
        if (m_pLog)
            m_pLog->push_back("controller " + std::to_string(message));
        return TRUE;
    }
    BOOL OnCmdMsg(UINT nID, int nCode, void*, AFX_CMDHANDLERINFO*) override
    {
        if (!IsHooked())
            return FALSE;
        if (m_pLog)
            m_pLog->push_back("controller command " + std::to_string(nID) + " " + std::to_string(nCode));
        return TRUE;
    }
};

// A diagram viewport that makes a recording controller of its own.
class CTestViewport : public CDiagramViewport {
public:
    explicit CTestViewport(std::vector<std::string>* pLog = nullptr) : m_pLog(pLog) {}
    BOOL CreateController() override
    {
        SetController(new CTestController(m_pLog), TRUE);
        return TRUE;
    }
    CTestController* GetTestController() { return static_cast<CTestController*>(GetController()); }

private:
    std::vector<std::string>* m_pLog;
};

// A window that offers every message to its viewport first, as the diagram
// view does; what the viewport leaves goes to the window's own handling
// ("host <message>" in the log).
class CTestHostWnd : public CWnd {
public:
    CDiagramViewport* pViewport = nullptr;
    std::vector<std::string>* pLog = nullptr;

    // A popup of the given client size at the screen's top-left.
    BOOL CreateHost(int cx, int cy) { return CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, cx, cy, nullptr, nullptr); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT lResult = 0;
        if (pViewport && pViewport->HandleWindowMessage(message, wParam, lParam, &lResult))
            return lResult;
        if (pLog && (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST))
            pLog->push_back("host " + std::to_string(message));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A small diagram on a 600 x 400 page: a rectangle, two symbols with a port
// each joined by a connector, a text, and a group of a rectangle and a text.
// Components are found by name.
class CFixtureDiagram {
public:
    CFixtureDiagram() : m_pDiagram(new CDiagramModel(nullptr))
    {
        m_pDiagram->AddRef();
        m_pDiagram->SetPageSize(SIZE{600, 400});
        // A view sizes the page from the page setup when it first shows the
        // diagram: paper of 6.25 x 4.167 in without margins gives the same
        // 600 x 400 pixels.
        PAGESETUPDLGA record = {};
        record.lStructSize = sizeof(record);
        record.Flags = PSD_INTHOUSANDTHSOFINCHES;
        record.ptPaperSize = POINT{6250, 4167};
        m_pDiagram->GetPageSetup().SetData(&record);
        CArialDC dc;
        Add(NewRectangle(RECT{40, 40, 140, 100}), "RectA");
        const char* pszSymbols[] = {"SymbolA", "SymbolB"};
        const char* pszPorts[] = {"PortA", "PortB"};
        const RECT frames[] = {{40, 200, 140, 260}, {300, 200, 400, 260}};
        for (int i = 0; i < 2; ++i) {
            CSymbolComponent* pSymbol = new CSymbolComponent;
            pSymbol->Create();
            pSymbol->AppendChild(NewRectangle(frames[i]));
            CSymbolSnapPoint* pPort =
                AddPortAt(pSymbol, i == 0 ? frames[i].right : frames[i].left, (frames[i].top + frames[i].bottom) / 2);
            pSymbol->UpdateBounds(nullptr, FALSE);
            Add(pSymbol, pszSymbols[i]);
            m_byName[pszPorts[i]] = pPort;
        }
        CConnector* pConnector = new CConnector;
        Add(pConnector, "Connector");
        EXPECT_TRUE(
            pConnector->CreateBetween(static_cast<CSnapPoint*>(Get("PortA")), static_cast<CSnapPoint*>(Get("PortB"))));
        pConnector->UpdateBounds(nullptr, FALSE);
        Add(NewText(dc.DC(), 250, 60, "Hello"), "Text");
        CGroupComponent* pGroup = new CGroupComponent;
        CRectangleComponent* pInner = NewRectangle(RECT{450, 40, 520, 100});
        pGroup->AppendChild(pInner);
        pGroup->AppendChild(NewText(dc.DC(), 485, 120, "Inside"));
        pGroup->UpdateBounds(nullptr, FALSE);
        Add(pGroup, "Group");
        m_pDiagram->SetChangedFlag(0);
    }
    ~CFixtureDiagram() { m_pDiagram->Release(); }
    CFixtureDiagram(const CFixtureDiagram&) = delete;
    CFixtureDiagram& operator=(const CFixtureDiagram&) = delete;

    CDiagramModel* Diagram() { return m_pDiagram; }
    CComponent* Get(const char* pszName) { return m_byName.at(pszName); }

    static CRectangleComponent* NewRectangle(const RECT& rc)
    {
        CRectangleComponent* pRect = new CRectangleComponent;
        pRect->CreatePlain(rc.left, rc.top, rc.right, rc.bottom);
        pRect->UpdateBounds(nullptr, FALSE);
        return pRect;
    }
    static CTextComponent* NewText(CDC* pDC, int x, int y, const char* pszText)
    {
        CTextComponent* pText = new CTextComponent;
        pText->Create(x, y, pDC);
        pText->SetText(pszText);
        pText->UpdateBounds(nullptr, FALSE);
        return pText;
    }

private:
    void Add(CComponent* pComponent, const char* pszName)
    {
        pComponent->SetName(pszName);
        m_pDiagram->AppendChild(pComponent);
        m_byName[pszName] = pComponent;
    }

    CDiagramModel* m_pDiagram;
    std::map<std::string, CComponent*> m_byName;
};

// A host window of the given client size with a viewport attached and
// showing the diagram at 100 %, as the view sets it up at first display.
class CHostedViewport {
public:
    CHostedViewport(CDiagramModel* pDiagram, int cx, int cy, std::vector<std::string>* pLog = nullptr) : viewport(pLog)
    {
        host.pLog = pLog;
        EXPECT_TRUE(host.CreateHost(cx, cy));
        // Shown, so that invalidation reaches an update region; the first
        // paint is done before the test begins.
        ::ShowWindow(host.m_hWnd, SW_SHOWNOACTIVATE);
        ::ValidateRect(host.m_hWnd, nullptr);
        host.pViewport = &viewport;
        EXPECT_TRUE(viewport.Attach(&host, nullptr));
        viewport.SetModel(pDiagram);
        const RECT client = {0, 0, cx, cy};
        viewport.SetBounds(&client);
        viewport.OnInitialUpdate();
        // The first display fits the page to the page setup and repaints.
        ::ValidateRect(host.m_hWnd, nullptr);
    }
    ~CHostedViewport()
    {
        host.pViewport = nullptr;
        host.DestroyWindow();
    }
    CHostedViewport(const CHostedViewport&) = delete;
    CHostedViewport& operator=(const CHostedViewport&) = delete;

    CTestHostWnd host;
    CTestViewport viewport;
};
