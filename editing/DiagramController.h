// CDiagramController: turns the mouse, keyboard and timer messages of one
// diagram view into edits of its diagram. Every viewport makes one when it
// is created and owns it. The controller is a state machine: a tool command
// sets a Ready state and its cursor, and the handlers of the current state
// draw XOR feedback while the button is down and, on release, build the new
// component or call one of the command factories, which run one undoable
// command through the diagram's command stack. It also keeps the selection
// that every editing command works on.
//
// The code is split by subject:
//   DiagramController.cpp          construction, message routing, dispatch,
//                                  cursors, keys
//   DiagramControllerCapture.cpp   capture and auto-scroll
//   DiagramControllerFeedback.cpp  XOR rubber bands, tracking copies
//   DiagramControllerSelection.cpp selection, follow-up after commands,
//                                  collectors, tab stops
//   DiagramControllerFactories.cpp the command factories
//   DiagramControllerDrags.cpp     the permissions the drags ask
//   DiagramControllerShapes.cpp    the in-place text editor, the ellipse
//   DiagramControllerZoom.cpp      zoom steps and the held template
//   DiagramControllerTools.cpp     the per-state handlers, which forward to
//                                  the tools
//
// Each mouse gesture is a tool (ControllerTools.h lists them) with the state
// of its own gesture; the per-state handlers below forward to the tool of
// the state, so that a subclass can still replace one of them. What the
// tools share of the running gesture (the press, the drag's offset, the
// collected points, the feedback) is one CGestureState; the auto-scroll
// timer is a CAutoScroll, and the clipboard's format, drop target and
// commands a CControllerClipboard. The format protocol's records and their
// cache are CFormatApplier's.
//
// The menu and toolbar commands live in small command targets by domain
// (ControllerCommands.h lists them), which the controller's OnCmdMsg asks
// first. Panes and dialogs see the controller only through IEditorSelection,
// IActiveViewport and ICommandRunner.
#pragma once

#include <memory>
#include <vector>

#include "editing/ActiveViewport.h"
#include "editing/AutoScroll.h"
#include "editing/CommandRunner.h"
#include "editing/ControllerClipboard.h"
#include "editing/ControllerCommands.h"
#include "editing/ControllerSelectionHolder.h"
#include "editing/ControllerState.h"
#include "editing/EditorSelection.h"
#include "editing/FormatProtocol.h"
#include "editing/GestureState.h"
#include "editing/Selection.h"
#include "editing/ControllerScanner.h"
#include "editing/ViewportController.h"
#include "model/GeometrySnapshot.h"
#include "model/RefPtr.h"
#include "model/TrackerSet.h"

class CConnection;
class CControllerTools;
class CFormatApplier;
class CConnector;
class CDiagramCommand;
class CDiagramDropTarget;
class CDiagramModel;
class CDiagramViewport;
class CImageComponent;
class CSnapPoint;
class CSymbolComponent;
class CTextComponent;
class IDiagramModel;

class CDiagramController : public CViewportController,
                           public IActiveViewport,
                           public IEditorSelection,
                           public ICommandRunner {
public:
    explicit CDiagramController(CDiagramViewport* pViewport);
    ~CDiagramController() override;

    // ---- core (DiagramController.cpp) --------------------------------------
    // The base attach first; then the private clipboard format, the drop
    // target when OLE is initialised and the scanner's window.
    BOOL AttachTo(CWnd* pHost, CDiagramViewport* pViewport) override;
    // The scanner's filter, then the base's message filter; a lost capture
    // cancels the running gesture.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    ControllerState GetState() const { return m_state; }
    int GetStatusState() override { return static_cast<int>(m_state); }
    // Stores the state and sends WM_STATUS_STATE to the main window.
    void SetState(ControllerState state);
    // Loads the cursor from the program's resources (or the system's) and
    // applies it at once.
    void SetToolCursor(UINT nId);
    void SetSystemCursor(LPCSTR pszId);
    HCURSOR GetToolCursor() const { return m_hToolCursor; }

    // In place, through a viewport DC prepared for logical coordinates.
    void DeviceToLogical(POINT* pPoints, int nCount);
    void LogicalToDevice(POINT* pPoints, int nCount);

    void BeginCapture();
    void EndCapture();
    BOOL StartAutoScroll();
    void StopAutoScroll();
    BOOL IsNearEdge(POINT point);

    // Ends whatever gesture runs (Escape, lost capture): feedback erased,
    // capture released, tracking copies and work list emptied, and the
    // tool's Ready state (or the select state) restored. Nothing is created.
    void CancelGesture();

    // The four geometry rules the viewport controller leaves open.
    void ConstrainToSquare(const POINT* pBase, POINT* pPoint) override;
    void ConstrainToAxis(const POINT* pBase, POINT* pPoint) override;
    void SnapComponentToGrid(CComponent* pComponent, int nAnchor) override;
    void KeepComponentInPage(CComponent* pComponent) override;

    CComponentList* GetSelection() override { return m_selection.GetList(); }
    CSelection* GetSelectionObject() override { return &m_selection; }
    int GetZoomLadderSize() const override { return (int)m_zoomLadder.size(); }
    int GetZoomStep(int nIndex) const override { return m_zoomLadder[nIndex]; }
    // What panes and dialogs reach: the view, diagram and viewport of the
    // base, the selection and the edits, each through its own interface.
    CWnd* GetHostWnd() const override { return CViewportController::GetHostWnd(); }
    CDiagramModel* GetModel() override { return CViewportController::GetModel(); }
    CDiagramViewport* GetViewport() override { return CViewportController::GetViewport(); }
    IEditorSelection* GetEditorSelection() override { return this; }
    ICommandRunner* GetCommandRunner() override { return this; }

    // Window messages of the controller's message map.
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnTimer(UINT_PTR nIDEvent);

    virtual void ApplyDefaultProperties(CComponent* pComponent);
    virtual void OnReleaseBeforeDrag(UINT nFlags, POINT point);
    virtual void GetAutoScrollDelta(POINT point, SIZE* pDelta, BOOL* pMoved);
    virtual void AutoScrollStep();

    // ---- feedback (DiagramControllerFeedback.cpp) --------------------------
    // Each XOR figure drawn twice at the same point erases itself.
    void DrawRubberRect(int x, int y);
    void DrawRubberEllipse(int x, int y);
    void DrawRubberLine(int x, int y);
    void DrawRubberPolyline(int x, int y);
    void DrawRubberPolygon(int x, int y);
    void DrawRubberCurve(int x, int y);
    // The current state's figure at the last rubber point, or the tracker
    // set's outlines.
    virtual void HideFeedback();
    virtual void ShowFeedback();
    // Deep copies of the work list for the tracker set to draw.
    virtual void MakeTrackingCopies();
    virtual void ClearTrackingCopies();

    // ---- selection and follow-up (DiagramControllerSelection.cpp) ---------
    int SelectComponents(CComponentList* pList) override;
    void ClearSelection() override;
    // Removes every occurrence of each listed component; the number of
    // entries removed. The caller notifies.
    int DeselectComponents(CComponentList* pList) override;
    // Empties the selection without notification or repaint.
    void ClearSelectionList() override;
    CComponent* GetLastSelected();
    BOOL IsSelected(CComponent* pComponent);
    void OnSelectionChanged(CComponentList* pChanged) override;
    virtual void OnCommandDone(CDiagramCommand* pCommand);
    virtual void OnCommandUndone(CDiagramCommand* pCommand);
    void CollectMovable(CComponentList* pSource, CComponentList* pTarget);
    void CollectRotatable(CComponentList* pSource, CComponentList* pTarget);
    void CollectScalable(CComponentList* pSource, CComponentList* pTarget);
    virtual void FocusNextTabStop();
    virtual void FocusPreviousTabStop();
    CComponent* GetKeyboardTarget() const { return m_pKeyboardTarget; }
    BOOL IsControlPointsMode() const { return m_bControlPointsMode; }
    void SetControlPointsMode(BOOL bOn) { m_bControlPointsMode = bOn; }

    // ---- command factories (DiagramControllerFactories.cpp) ----------------
    // Each builds one command, runs it through the diagram's command stack
    // and answers it (the history owns it), or NULL when building or running
    // failed; a failed command is deleted and nothing else changes.
    virtual CComponent* CreateGroupContainer(CComponentList* pList);
    virtual CDiagramCommand* InsertComponents(CComponentList* pList, int nInsertFlag);
    virtual CDiagramCommand* InsertComponent(CComponent* pComponent, int nInsertFlag);
    virtual CDiagramCommand* AddSnapPoint(CSymbolComponent* pSymbol, CSnapPoint* pPoint, int nFlag);
    virtual CDiagramCommand* MakeSymbolFrom(CComponent* pComponent, CSnapPoint* pPoint, int nFlag);
    virtual CDiagramCommand* InsertAnchoredGroup(CComponentList* pList, int nInsertFlag);
    virtual CDiagramCommand* DeleteComponents(CComponentList* pList);
    virtual CDiagramCommand* AddToGroup(CComponentList* pList);
    virtual CDiagramCommand* GroupComponents(CComponentList* pList);
    virtual CDiagramCommand* MakeSymbol(CComponentList* pList);
    virtual CDiagramCommand* UngroupComponents(CComponentList* pList);
    virtual CDiagramCommand* InsertAnchoredGroupAt(CComponentList* pList);
    virtual CDiagramCommand* ClearBackground();
    virtual CDiagramCommand* ConnectEnd(CConnector* pConnector, CSnapPoint* pSource, CSnapPoint* pTarget);
    virtual CDiagramCommand* ConnectEndTo(CConnector* pConnector, const POINT* pPoints, int nCount, CSnapPoint* pSource,
                                          CSnapPoint* pTarget);
    virtual CDiagramCommand* ConnectLink(const POINT* pPoints, int nCount, CSnapPoint* pSource, CSnapPoint* pTarget,
                                         int nBeginEnd, int nEndEnd);
    virtual CDiagramCommand* ChangeOrder(CComponentList* pList, int nKind);
    virtual CDiagramCommand* MoveComponents(CComponentList* pList, int dx, int dy);
    virtual CDiagramCommand* RotateComponents(CComponentList* pList, int nAngle);
    virtual CDiagramCommand* ScaleComponents(CComponentList* pList, float sx, float sy, int nHandle);
    virtual CDiagramCommand* InsertPoint(CComponent* pComponent, int nIndex, int x, int y);
    virtual CDiagramCommand* RemovePoint(CComponent* pComponent, int nIndex);
    virtual CDiagramCommand* EditPoints(CComponent* pComponent, int nIndex, int dx, int dy);
    virtual CDiagramCommand* EditComponent(CComponent* pComponent, int nHandle, int dx, int dy);
    virtual CDiagramCommand* ConnectPort(CSnapPoint* pPoint, int dx, int dy, CSnapPoint* pTarget);
    CDiagramCommand* SetComponentText(CComponentList* pList, LPCSTR pszText) override;
    virtual CDiagramCommand* AlignComponents(CComponentList* pList, int nMode);
    virtual CDiagramCommand* SpaceAcross(CComponentList* pList);
    virtual CDiagramCommand* SpaceDown(CComponentList* pList);
    virtual CDiagramCommand* SameWidth(CComponentList* pList, int nWidth);
    virtual CDiagramCommand* SameHeight(CComponentList* pList, int nHeight);
    virtual CDiagramCommand* SameSize(CComponentList* pList, SIZE size);

    // ---- select, move, rotate and scale (CSelectTool, CRubberBandTool,
    // CMoveTool, CRotateTool, CResizeTool; permissions in
    // DiagramControllerDrags.cpp)
    virtual void OnSelectMouseMove(UINT nFlags, POINT point);
    // Each sets the cursor for what lies under the logical point and answers
    // nonzero when its test hit.
    virtual BOOL UpdateHandleCursor(UINT nFlags, POINT point);
    virtual BOOL UpdateSegmentCursor(UINT nFlags, POINT point);
    virtual BOOL UpdateComponentCursor(UINT nFlags, POINT point);
    virtual void OnSelectButtonDown(UINT nFlags, POINT point, int nButton);
    virtual BOOL OnHandlePress(UINT nFlags, POINT point, int nButton);
    virtual BOOL OnSegmentPress(UINT nFlags, POINT point, int nButton);
    virtual BOOL OnComponentPress(UINT nFlags, POINT point, int nButton);
    virtual void OnSelectReadyLButtonDblClk(UINT nFlags, POINT point);
    virtual void OnMoveStartMouseMove(UINT nFlags, POINT point);
    virtual void OnMovingMouseMove(UINT nFlags, POINT point);
    virtual void OnMovingLButtonUp(UINT nFlags, POINT point);
    virtual void OnRotateStartMouseMove(UINT nFlags, POINT point);
    virtual void OnRotatingMouseMove(UINT nFlags, POINT point);
    virtual void OnRotatingLButtonUp(UINT nFlags, POINT point);
    virtual void OnScaleStartMouseMove(UINT nFlags, POINT point);
    virtual void OnScalingMouseMove(UINT nFlags, POINT point);
    virtual void OnScalingLButtonUp(UINT nFlags, POINT point);
    virtual void OnSelectRectStartMouseMove(UINT nFlags, POINT point);
    virtual void OnSelectRectTrackingMouseMove(UINT nFlags, POINT point);
    virtual void OnSelectRectTrackingLButtonUp(UINT nFlags, POINT point);
    virtual BOOL IsOleInitialized();
    virtual BOOL CanEditControlPoints(CComponent* pComponent);
    virtual BOOL IsLineLike(CComponent* pComponent);
    BOOL UsesVertexHandles(CComponent* pComponent) override;
    // Which candidates a rubber band selects: 0 those wholly inside, 1 those
    // it touches, any other value none (the program's selection option).

    // ---- vertex, control-handle and end drags (CVertexTool) ---------------
    virtual void OnSnapPointReadyMouseMove(UINT nFlags, POINT point);
    virtual void OnControlStartMouseMove(UINT nFlags, POINT point);
    virtual void OnControllingMouseMove(UINT nFlags, POINT point);
    virtual void OnControllingLButtonUp(UINT nFlags, POINT point);
    virtual void OnVertexMoveStartMouseMove(UINT nFlags, POINT point);
    virtual void OnVertexMovingMouseMove(UINT nFlags, POINT point);
    virtual void OnVertexMovingLButtonUp(UINT nFlags, POINT point);
    virtual void OnPortMoveStartMouseMove(UINT nFlags, POINT point);
    virtual void OnPortMovingMouseMove(UINT nFlags, POINT point);
    virtual void OnPortMovingLButtonUp(UINT nFlags, POINT point);
    virtual void OnPortMoveStartLButtonUp(UINT nFlags, POINT point);

    // ---- shape tools (CShapeTool, CTextTool, CPlacementTool, CSnapPointTool;
    // the text editor in DiagramControllerShapes.cpp)
    // Opens the in-place editor of the text (closing another one first);
    // whether it opened. Refused outside edit mode and for read-only texts
    // or diagrams.
    virtual BOOL BeginTextEdit(CTextComponent* pText);
    // Closes the editor; a changed text becomes one undoable command.
    virtual void EndTextEdit();
    virtual void RefreshTextEditor();
    virtual void OnRectangleReadyLButtonDown(UINT nFlags, POINT point);
    virtual void OnRectangleStartMouseMove(UINT nFlags, POINT point);
    virtual void OnRubberRectMouseMove(UINT nFlags, POINT point);
    virtual void OnRectangleTrackingLButtonUp(UINT nFlags, POINT point);
    virtual void OnRectangleStartLButtonUp(UINT nFlags, POINT point);
    virtual void OnTextReadyLButtonDown(UINT nFlags, POINT point);
    virtual void OnTextStartMouseMove(UINT nFlags, POINT point);
    virtual void OnTextTrackingLButtonUp(UINT nFlags, POINT point);
    virtual void OnTextStartLButtonUp(UINT nFlags, POINT point);
    virtual void OnEllipseReadyLButtonDown(UINT nFlags, POINT point);
    virtual void OnEllipseStartMouseMove(UINT nFlags, POINT point);
    virtual void OnEllipseTrackingMouseMove(UINT nFlags, POINT point);
    virtual void OnEllipseTrackingLButtonUp(UINT nFlags, POINT point);
    virtual CComponent* CreateEllipse(const RECT& rect);
    virtual void OnEllipseStartLButtonUp(UINT nFlags, POINT point);
    virtual void OnImageReadyLButtonUp(UINT nFlags, POINT point);
    // The right release in the picture state is EndSymbolPlacement.
    virtual void OnOleObjectReadyLButtonDown(UINT nFlags, POINT point);
    virtual void OnOleObjectStartMouseMove(UINT nFlags, POINT point);
    virtual void OnOleObjectTrackingLButtonUp(UINT nFlags, POINT point);
    // Asks for the kind of object and inserts a new one over the rectangle.
    virtual void InsertOleObjectAt(const RECT& rect);
    // Asks for the kind of object and inserts a new one centred on the
    // logical point, as large as the object asks to be, kept in the page
    // and snapped; then the select state.
    virtual void InsertOleObjectAt(UINT nFlags, int x, int y);
    // A new OLE object component with its item made as the dialog chose,
    // with one reference of the caller's; null when nothing was made.
    virtual CComponent* CreateOleObjectComponent(class COleInsertDialog* pDialog);
    // Also the right release in the snap point state.
    virtual void OnOleObjectStartLButtonUp(UINT nFlags, POINT point);
    virtual void OnSnapPointReadyLButtonUp(UINT nFlags, POINT point);

    // ---- line tools (CLineTool, CConnectorTool) ----------------------------
    virtual void OnLineReadyLButtonDown(UINT nFlags, POINT point);
    virtual void OnLineStartMouseMove(UINT nFlags, POINT point);
    virtual void OnLineTrackingMouseMove(UINT nFlags, POINT point);
    virtual void OnLineTrackingLButtonUp(UINT nFlags, POINT point);
    virtual void OnLineStartLButtonUp(UINT nFlags, POINT point);
    // The polyline, polygon, curve and closed-curve tools share one set of
    // handlers; the state tells them apart.
    virtual void OnPolyReadyLButtonDown(UINT nFlags, POINT point);
    virtual void OnPolyStartMouseMove(UINT nFlags, POINT point);
    virtual void OnPolyTrackingLButtonDown(UINT nFlags, POINT point);
    virtual void OnPolyTrackingMouseMove(UINT nFlags, POINT point);
    virtual void OnPolyTrackingLButtonDblClk(UINT nFlags, POINT point);
    virtual void OnPolyTrackingRButtonUp(UINT nFlags, POINT point);
    // The connector tools: the template is the connector to draw.
    virtual BOOL BeginLink(CConnector* pTemplate);
    virtual void OnLinkReadyLButtonDown(UINT nFlags, POINT point);
    virtual void OnLinkDrawingLButtonDown(UINT nFlags, POINT point);
    virtual void OnLinkMouseMove(UINT nFlags, POINT point);
    virtual void OnLinkDrawingLButtonDblClk(UINT nFlags, POINT point);
    virtual void OnLinkRButtonUp(UINT nFlags, POINT point);

    // ---- zoom, pan and symbol placement (CZoomTool, CPanTool,
    // CPlacementTool; DiagramControllerZoom.cpp) ----
    virtual int GetNextZoomStep(int nIn);
    virtual void SetZoomPercent(int nPercent);
    virtual void OnZoomReadyLButtonDown(UINT nFlags, POINT point);
    virtual void OnZoomReadyRButtonUp(UINT nFlags, POINT point);
    virtual void OnZoomRectStartMouseMove(UINT nFlags, POINT point);
    virtual void OnZoomRectTrackingMouseMove(UINT nFlags, POINT point);
    virtual void OnZoomRectStartLButtonUp(UINT nFlags, POINT point);
    virtual void OnZoomRectTrackingLButtonUp(UINT nFlags, POINT point);
    virtual void OnPanReadyLButtonDown(UINT nFlags, POINT point);
    virtual void OnPanningMouseMove(UINT nFlags, POINT point);
    virtual void OnPanningLButtonUp(UINT nFlags, POINT point);
    // The template (a symbol, picture or connector) is held until placed.
    virtual BOOL BeginInsertSymbol(CComponent* pTemplate);
    virtual BOOL BeginDrawSymbol(CComponent* pTemplate);
    virtual void OnSymbolDrawReadyLButtonDown(UINT nFlags, POINT point);
    virtual void OnSymbolDrawStartMouseMove(UINT nFlags, POINT point);
    virtual void OnSymbolDrawingMouseMove(UINT nFlags, POINT point);
    virtual void OnSymbolDrawingLButtonUp(UINT nFlags, POINT point);
    virtual void OnSymbolInsertReadyLButtonUp(UINT nFlags, POINT point);
    // Also the right release in the picture state.
    virtual void EndSymbolPlacement(UINT nFlags, POINT point);
    CComponent* GetTemplate() const { return m_pTemplate.Get(); }
    // A picture the scanner transferred (a packed DIB): it becomes the
    // picture waiting to be placed. Nothing changes when it cannot be read.
    virtual void OnScannedImage(HGLOBAL hDib);
    // Takes a reference on the new template and releases the old one.
    void SetTemplate(CComponent* pTemplate);

    // ---- menu commands (DiagramControllerCommands.cpp) ---------------------
    // The menu and toolbar commands: the command targets by domain
    // (ControllerCommands.h) first, then the controller's own table.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // ---- Page Setup (DiagramControllerPageSetup.cpp) -----------------------
    void OnFilePageSetup();
    // ---- Export (DiagramControllerExport.cpp) -------------------------------
    // The export's save dialog: TRUE with the path (the filter's extension
    // appended when the name has none) and the filter index.
    virtual BOOL ShowExportDialog(CString& strPath, int& nFilterIndex, UINT nTitleId, UINT nFilterId);
    // The chosen objects as an enhanced metafile; a failure is reported and
    // leaves no file behind. The size does not apply to a metafile.
    virtual BOOL SaveAsMetafile(LPCSTR lpszPath, int nObjects, int cx, int cy);
    // ---- the Options sheet (DiagramControllerDialogs.cpp) ------------------
    // The Options sheet for the controller's view on its Stylesheet or
    // Layersheet page; the toolbars then read the formats afresh.
    void OnStylesheet(UINT nID);
    void OnLayersheet(UINT nID);

    // ---- clipboard, paste and drop (DiagramControllerClipboard.cpp) --------
    // Registers the private format "Diagram" and, when OLE is initialised on
    // this thread, makes the drop target for the host window; FALSE when the
    // format could not be registered.
    virtual BOOL RegisterClipboardFormat();
    // The list in "Diagram" and as an enhanced metafile; nothing for an empty
    // list.
    virtual void CopyToClipboard(CComponentList* pList);
    // Appends what the clipboard offers (not yet in the diagram), each with
    // one reference the caller releases.
    virtual void InsertFromDataObject(CComponentList* pOut);
    // Paste Special: asks in which of the clipboard's formats to paste and
    // appends what that format makes (one reference the caller releases).
    virtual void InsertFromPasteSpecial(CComponentList* pOut);
    virtual void BeginDragDrop();
    virtual void CreateDropTarget();
    // The caller deletes it.
    virtual class CDiagramDropSource* CreateDropSource();
    // The records of "Diagram": partners first, then the components.
    void WriteComponents(class CArchive& ar, CComponentList* pList);
    void ReadComponents(class CArchive& ar, CComponentList* pOut, CComponentList* pPartners);
    // Moves the pasted components to the next paste position, inside the
    // page, and inserts them as one command that selects them.
    void PlacePastedComponents(CComponentList* pList);
    // The clipboard's side of the controller, with its commands.
    CControllerClipboard& Clipboard() { return m_clipboard; }

    // ---- context menu and control colours (DiagramControllerContext.cpp) ---
    // In edit mode the view's context menu: the selection's or the
    // diagram's, owned by the top-level window; the chosen command takes the
    // owner's command routing. Outside edit mode the view handles it.
    void OnContextMenu(CWnd* pWnd, CPoint point);
    UINT GetContextMenuId() const;
    // The colours of a control in the view: the edited text's own fill for
    // its editor, else the system's for the control type; NULL (the view's
    // default processing) for scroll bars and unknown types.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    HBRUSH GetControlColors(CDC* pDC, HWND hControl, UINT nCtlColor);

    // ---- format protocol (DiagramControllerFormat.cpp) ---------------------
    // The FCN_* notifications of the format and zoom toolbars, which
    // CFormatCommands routes here by their code.
    void OnReturnFocus(NMHDR* pHeader, LRESULT* pResult);
    void OnSetTextFormat(NMHDR* pHeader, LRESULT* pResult);
    void OnGetTextFormat(NMHDR* pHeader, LRESULT* pResult);
    void OnSetShapeFormat(NMHDR* pHeader, LRESULT* pResult);
    void OnGetShapeFormat(NMHDR* pHeader, LRESULT* pResult);
    void OnSetZoom(NMHDR* pHeader, LRESULT* pResult);
    void OnGetZoom(NMHDR* pHeader, LRESULT* pResult);
    void OnGetZoomLevels(NMHDR* pHeader, LRESULT* pResult);
    void OnGetToolState(NMHDR* pHeader, LRESULT* pResult);
    void OnGetSelectionRect(NMHDR* pHeader, LRESULT* pResult);

    // The applier's operations, forwarded to CFormatApplier, with its
    // cached targets and records: a selection change, an applied change and
    // a format sheet drop the cache, and the view coming to the front (the
    // format toolbars are shared by every window) forgets the records and
    // the colours last given to the colour buttons.
    void ApplyTextFormat(const FORMATTEXT* pFormat);
    void ApplyShapeFormat(const FORMATSHAPE* pFormat);
    const FORMATTEXT& GetTextFormat();
    const FORMATSHAPE& GetShapeFormat();
    void ComputeTextFormat(FORMATTEXT* pOut);
    void ComputeShapeFormat(FORMATSHAPE* pOut);
    CComponentList* GetFormatTargets();
    CFormatApplier& FormatApplier() { return *m_pFormatApplier; }

protected:
    DECLARE_MESSAGE_MAP()

    // The message map's declaration ends private: the members below are for
    // the handlers of every file and for test subclasses.
protected:
    CControllerScanner m_scanner{*this};
    ControllerState m_state = ControllerState::SelectReady;
    BOOL m_bControlPointsMode = FALSE;
    CDiagramViewport* m_pViewport = nullptr;
    BOOL m_bApplyDefaults = TRUE;
    std::vector<int> m_zoomLadder;
    CSelection m_selection;
    HCURSOR m_hToolCursor = nullptr;
    // The press, drag, collected points and feedback of the running gesture.
    CGestureState m_gesture;
    // The private format, the drop target and the paste position, with the
    // clipboard's commands.
    friend class CControllerClipboard;
    CControllerClipboard m_clipboard{*this};
    CRefPtr<CTextComponent> m_pTextInEdit;
    // The frame of the text in edit as it was when its editor opened: the
    // editor grows the frame as the user types, outside the history, and
    // the frame goes back before the edit is recorded so that its undo
    // gives back the frame from before the editor.
    std::unique_ptr<CGeometrySnapshot> m_pFrameBeforeEdit;
    CRefPtr<CComponent> m_pTemplate;
    CAutoScroll m_autoScroll;
    CComponent* m_pKeyboardTarget = nullptr;
    // The format applier with its cache of targets and records, dropped by
    // every selection change and by the removal of any component it names.
    friend class CFormatApplier;
    std::unique_ptr<CFormatApplier> m_pFormatApplier;

    // ---- DiagramControllerSelection.cpp ----
    // The selection's holder: the format cache, the keyboard target, the
    // press waiting to deselect and a running gesture's components.
    friend class CControllerSelectionHolder;
    CControllerSelectionHolder m_selectionHolder{*this};

    // ---- DiagramControllerFactories.cpp ----
    enum class FollowUp { None, Done, ClearSelection };
    // Runs the command through the diagram's command stack, which takes it
    // when it ran; otherwise (refused or thrown) it is deleted here. NULL
    // when it did not run, else the follow-up runs and the command answers.
    CDiagramCommand* RunCommand(std::unique_ptr<CDiagramCommand> pCommand, FollowUp followUp);

    // The menu commands' targets by domain, asked before the controller's
    // own command table (DiagramControllerCommands.cpp).
    friend class CArrangeCommands;
    friend class CEditCommands;
    friend class CExportCommands;
    friend class CFormatCommands;
    friend class CFormatSheetCommands;
    friend class CInsertCommands;
    friend class COleCommands;
    friend class CPictureCommands;
    friend class CToolCommands;
    friend class CViewCommands;
    CControllerCommands m_commands{*this};
    // The mouse tools, one per gesture; their handlers reach the members
    // above as the controller's own handlers did.
    friend class CConnectorTool;
    friend class CControllerTool;
    friend class CGesturePorts;
    friend class CLineTool;
    friend class CMoveTool;
    friend class CPanTool;
    friend class CPlacementTool;
    friend class CResizeTool;
    friend class CRotateTool;
    friend class CRubberBandTool;
    friend class CSelectTool;
    friend class CShapeTool;
    friend class CSnapPointTool;
    friend class CTextTool;
    friend class CVertexTool;
    friend class CZoomTool;
    std::unique_ptr<CControllerTools> m_pTools;
    // The select state with the arrow, where the drawing tools and the
    // in-place editor end (DiagramControllerShapes.cpp).
    void ReturnToSelect();

};

// The viewports' controller factory that makes CDiagramController.
CViewportController* CreateDiagramController(CDiagramViewport* pViewport);
