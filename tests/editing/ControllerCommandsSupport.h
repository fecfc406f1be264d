// A diagram view whose viewport makes a real editing controller, with the
// controller's selection and format cache within the tests' reach, and the
// helpers the command and format tests share: routing a command or an update
// through the viewport as the view does, and the diagram's archive bytes.
#pragma once

#include <initializer_list>
#include <vector>

#include "DiagramViewTestSupport.h"
#include "document/DiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/FormatApplier.h"
#include "editing/FormatProtocol.h"
#include "editing/ControllerTools.h"
#include "editing/FormatSender.h"
#include "framework/Archive.h"
#include "framework/CmdUI.h"
#include "framework/MemFile.h"

class CCommandsController : public CDiagramController {
public:
    using CDiagramController::CDiagramController;

    // Replaces the selection through the controller's own selection calls,
    // which select in edit mode only: a selection made in edit mode stays
    // when the diagram leaves it.
    void Select(std::initializer_list<CComponent*> components)
    {
        CDiagramModel* pModel = GetModel();
        const BOOL bEditMode = pModel->IsEditMode();
        pModel->SetEditMode(TRUE);
        ClearSelection();
        CComponentList list;
        for (CComponent* pComponent : components)
            list.Add(pComponent);
        SelectComponents(&list);
        pModel->SetEditMode(bEditMode);
    }
    BOOL IsTextFormatCached() const { return m_pFormatApplier->m_bTextFormatValid; }
    BOOL IsScannerLoaded() const { return m_scanner.IsLoaded(); }
    // The prototype kind of the connector tool that set the link state:
    // 0 line, 1 dynamic, 2 curve.
    int GetLinkKind() { return m_pTools->connector.m_nLinkKind; }
    // The arguments of the last move, rotation and alignment asked for.
    CDiagramCommand* MoveComponents(CComponentList* pList, int dx, int dy) override
    {
        nLastDx = dx;
        nLastDy = dy;
        return CDiagramController::MoveComponents(pList, dx, dy);
    }
    CDiagramCommand* RotateComponents(CComponentList* pList, int nAngle) override
    {
        nLastAngle = nAngle;
        return CDiagramController::RotateComponents(pList, nAngle);
    }
    CDiagramCommand* AlignComponents(CComponentList* pList, int nMode) override
    {
        nLastAlign = nMode;
        return CDiagramController::AlignComponents(pList, nMode);
    }
    int nLastDx = 0;
    int nLastDy = 0;
    int nLastAngle = 0;
    int nLastAlign = -1;
    BOOL IsShapeFormatCached() const { return m_pFormatApplier->m_bShapeFormatValid; }
};

// The controller above, for a view's viewport.
inline CViewportController* MakeCommandsController(CDiagramViewport* pViewport)
{
    return new CCommandsController(pViewport);
}

// What an update handler said about one item: -1 while it said nothing.
class CRecordingCmdUI : public CCmdUI {
public:
    explicit CRecordingCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn = TRUE) override { nEnabled = bOn ? 1 : 0; }
    void SetCheck(int nCheck = 1) override { nCheck_ = nCheck; }
    void SetRadio(BOOL bOn = TRUE) override { nCheck_ = bOn ? 1 : 0; }
    void SetText(LPCSTR) override {}
    int nEnabled = -1;
    int nCheck_ = -1;
};

// A window that sends the format messages as the toolbars do.
class CTestFormatSender : public CWnd, public IFormatSender {
public:
    // A hidden child of the view with a toolbar's id, as the frame's bars
    // stand beside the views.
    void Create(HWND hParent)
    {
        EXPECT_TRUE(CreateEx(0, nullptr, "format sender", WS_CHILD, 0, 0, 10, 10, hParent,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(2001))));
    }
    size_t GetSentFormatMessageSize(UINT nCode) const override
    {
        return nCode == nShortCode ? sizeof(NMHDR) : GetFormatMessageSize(nCode);
    }
    // A code whose record this sender sends cut short after the header.
    UINT nShortCode = 0;
};

// The fixture diagram in a shown view with the real controller.
class CCommandsFixture {
public:
    CCommandsFixture()
    {
        view.pDiagram = diagram.Diagram();
        view.GetViewport()->SetControllerFactory(&MakeCommandsController);
        EXPECT_TRUE(view.CreateEx(0, nullptr, "view", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr));
        view.OnInitialUpdate();
        ::ShowWindow(view.m_hWnd, SW_SHOWNOACTIVATE);
        sender.Create(view.m_hWnd);
    }
    ~CCommandsFixture() { view.DestroyWindow(); }
    CCommandsFixture(const CCommandsFixture&) = delete;
    CCommandsFixture& operator=(const CCommandsFixture&) = delete;

    CViewViewport& Viewport() { return *view.GetViewport(); }
    CCommandsController* Controller() { return static_cast<CCommandsController*>(Viewport().GetController()); }
    CDiagramModel* Diagram() { return diagram.Diagram(); }
    CComponent* Get(const char* pszName) { return diagram.Get(pszName); }

    // The command as a menu sends it, through the view's routing.
    BOOL Command(UINT nID) { return Viewport().RouteCommand(nID, CN_COMMAND, nullptr, nullptr); }
    CRecordingCmdUI Update(UINT nID)
    {
        CRecordingCmdUI ui(nID);
        Viewport().RouteCommand(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr);
        return ui;
    }
    // A toolbar notification, as the frame routes it to the active view.
    BOOL Notify(NMHDR* pHeader, LRESULT* pResult)
    {
        AFX_NOTIFY notify = {pResult, pHeader};
        return Viewport().RouteCommand(static_cast<UINT>(pHeader->idFrom),
                                       static_cast<int>(MAKELONG(pHeader->code, WM_NOTIFY)), &notify, nullptr);
    }

    // The diagram as its archive writes it.
    std::vector<BYTE> Bytes()
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            Diagram()->Serialize(ar);
            ar.Close();
        }
        std::vector<BYTE> bytes(file.GetLength());
        file.SeekToBegin();
        if (!bytes.empty())
            file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    }

    CFixtureDiagram diagram;
    CTestDiagramView view;
    CTestFormatSender sender;
};
