// CDiagramModel: the root of one diagram. It is a component whose children
// are the top-level drawn objects and whose own bounds are the page. Around
// that it keeps what belongs to the diagram as a whole: the listeners, the
// command history, the id registry of every component of the tree, the
// spatial index of its direct children, the background, the styles and the
// layers, the diagram-wide properties (edit mode 390, page colour 400) and a
// changed flag.
//
// The model holds one reference on its background, whoever else holds it:
// a background command that keeps a replaced background for its undo holds
// its own reference, and replacing or resetting never frees what another
// holder still uses.
#pragma once

#include <memory>
#include <vector>

#include "document/CommandHistory.h"
#include "document/DiagramIdMap.h"
#include "document/EventSource.h"
#include "document/ICommandStack.h"
#include "document/IDiagramModel.h"
#include "document/IIdResolver.h"
#include "document/Layer.h"
#include "document/PageSetup.h"
#include "document/Style.h"
#include "model/Component.h"
#include "model/RefPtr.h"
#include "model/SpatialIndex.h"

class CDocument;

typedef CObjectList<CStyle*> CStyleList;
typedef CObjectList<CLayer*> CLayerList;

class CDiagramModel : public CComponent,
                      public TInterfacePair<IDiagramModel>,
                      public ICommandStack,
                      public ILayerTable {
public:
    enum { DefaultPageWidth = 768, DefaultPageHeight = 1050 };

    explicit CDiagramModel(CDocument* pDocument = nullptr);
    CDiagramModel(const CDiagramModel&) = delete;
    CDiagramModel& operator=(const CDiagramModel&) = delete;
    ~CDiagramModel() override;

    // One query for every interface of the model: the component's, then
    // the diagram's own, then the id resolver.
    bool QueryInterface(const GUID& iid, void** ppOut) override;
    // Every pair counts the component's single count.
    LONG AddRef() override { return CComponent::AddRef(); }
    LONG Release() override { return CComponent::Release(); }

    // The diagram's payload in a file: the model as a component with its
    // tree, then the page setup, background, styles and layers. Loading
    // replaces all of them, clears the changed flag and tells the listeners.
    void Serialize(CArchive& ar) override;

    // ---- IDiagramModel ----
    void Advise(IDiagramEventSink* pListener) override { m_listeners.Advise(pListener); }
    void Unadvise(IDiagramEventSink* pListener) override { m_listeners.Unadvise(pListener); }
    void Fire(IDiagramEventSink* pOrigin, CDiagramCommand* pCommand) override;
    int GetChangedFlag() override { return m_nChanged; }
    void Reserved() override {}
    CCommandHistory* GetCommandHistory() override { return m_pHistory; }
    void SetCommandHistory(CCommandHistory* pHistory) override { m_pHistory = pHistory; }
    void NotifyObservers(int a, int b, int c) override;
    void ResetDefaults() override;
    void MakeUniqueName(LPCSTR pszBase, CString* pOut) override;
    BOOL IsEditMode() override;
    void SetEditMode(BOOL bEditMode) override;
    BOOL IsReadOnly() override;
    void SetReadOnly(BOOL bReadOnly) override;
    BOOL IsSelectable() override;
    void SetSelectable(BOOL bSelectable) override;
    BOOL ArePropertiesEditable() override;
    void SetPropertiesEditable(BOOL bEditable) override;
    void SetChangedFlag(int nFlag) override { m_nChanged = nFlag; }

    // ---- Editing operations (DiagramEdit*.cpp) ----
    BOOL FitsInPage(POINT topLeft, CComponent* pComponent) override;
    BOOL CanMoveComponents(CComponentList* pList, int dx, int dy) override;
    BOOL ConstrainPositionToPage(CComponentList* pList, int* px, int* py, const RECT* pRect) override;
    BOOL ConstrainOffsetToPage(CComponentList* pList, int* pdx, int* pdy, const RECT* pRect) override;
    BOOL ClampPointsToPage(POINT* pPoints, int nCount) override;
    void MoveComponents(CComponentList* pList, int dx, int dy) override;
    void RotateComponents(CComponentList* pList, int nAngle, int nAspectWidth, int nAspectHeight) override;
    void ScaleComponents(CComponentList* pList, float sx, float sy, int nHandle) override;
    void AlignComponents(CComponentList* pList, int nMode) override;
    void ChangeOrder(CComponentList* pList, int nMode) override;
    void SpaceDown(CComponentList* pList) override;
    void StackDown(CComponentList* pList, int nGap) override;
    void SpaceAcross(CComponentList* pList) override;
    void StackAcross(CComponentList* pList, int nGap) override;
    void SetComponentsWidth(CComponentList* pList, int nWidth, int nHandle) override;
    void SetComponentsHeight(CComponentList* pList, int nHeight, int nHandle) override;
    void SetComponentsSize(CComponentList* pList, SIZE size, int nHandle) override;
    void GroupComponents(CComponentList* pList, CComponent* pGroup, int nIndex) override;
    void UngroupComponent(CComponent* pGroup, CComponentIndexMap* pIndices) override;
    CSymbolComponent* BuildSymbol(CComponentList* pList, CSymbolComponent* pSymbol) override;
    int Echo(int nValue) override { return nValue; }
    void InsertVertex(CComponentList* pList, int nIndex, POINT point) override;
    void DeleteVertex(CComponentList* pList, int nIndex) override;
    void MoveVertex(CComponentList* pList, int nIndex, int dx, int dy) override;
    void MoveVertexFree(CComponentList* pList, int nIndex, int dx, int dy) override;
    void SetComponentsProperty(CComponentList* pList, const CProperty* pValue, int nMask) override;
    void SetComponentName(CComponent* pComponent, LPCSTR pszName) override;
    void SetTextOfAllTexts(CComponentList* pList, LPCSTR pszText) override;
    void SetLineColor(CComponentList* pList, COLORREF color) override;
    void SetLineWidth(CComponentList* pList, int nWidth) override;
    void SetLineStyle(CComponentList* pList, int nStyle) override;
    void SetFillColor(CComponentList* pList, COLORREF color) override;
    void SetFillStyle(CComponentList* pList, int nStyle) override;
    void SetFillHatch(CComponentList* pList, int nHatch) override;
    void SetFillImage(CComponentList* pList, IFillPicture* pImage) override;
    void SetFontName(CComponentList* pList, LPCSTR pszFaceName) override;
    void SetFontSize(CComponentList* pList, int nPoints) override;
    void SetFontColor(CComponentList* pList, COLORREF color) override;
    void SetFontWeight(CComponentList* pList, int nWeight) override;
    void SetFontItalic(CComponentList* pList, BOOL bItalic) override;
    void SetFontUnderline(CComponentList* pList, BOOL bUnderline) override;
    void SetFontStrikeout(CComponentList* pList, BOOL bStrikeout) override;

    // ---- ICommandStack: forwarded to the current history ----
    [[nodiscard]] int ExecuteCommand(CDiagramCommand* pCommand) override;
    [[nodiscard]] CDiagramCommand* Undo() override;
    [[nodiscard]] CDiagramCommand* Redo() override;
    CDiagramCommand* CanUndo() override;
    CDiagramCommand* CanRedo() override;

    // ---- ILayerTable ----
    CLayer* FindLayer(int nNumber) override;

    // ---- The component operations the diagram answers for its tree ----
    IIdRegistry* GetModel() override { return &m_idMap; }
    CSpatialIndex* GetChildSpatialIndex() override { return &Index(); }
    ILayerTable* GetLayerTable() override { return this; }
    BOOL AppendChild(CComponent* pChild) override;
    BOOL AppendChildren(CComponentList* pList) override;
    BOOL InsertChild(CComponent* pChild, int nIndex) override;
    BOOL RemoveChildAt(int nIndex) override;
    void MakeChildUnselectable(CComponent* pChild) override;
    void OnChildAdded(CComponent* pChild) override;
    void OnChildRemoved(CComponent* pChild) override;
    void OnPropertyValueChanged(CProperty* pValue) override;
    // The page is the model's outline and bounds, whatever its children
    // cover.
    void BuildOutline(COutline* pOutline) override;
    COutline* RecalcBounds() override;
    void OnChildBoundsChanged(CComponent* pChild) override;
    // Moving the page keeps its size and moves none of the children.
    POINT* SetPosition(POINT* pOut, int x, int y) override;

    // ---- The diagram's own operations ----
    CDocument* GetDocument() const { return m_pDocument; }
    CDiagramIdMap& GetIdMap() { return m_idMap; }
    IIdResolver* GetIdResolver() { return &m_resolver; }
    CEventSource& GetListeners() { return m_listeners; }
    CCommandHistory& GetOwnHistory() { return m_history; }

    // Replaces the background (null clears it) and tells the listeners.
    void SetBackground(CComponent* pBackground, BOOL bShared);
    CComponent* GetBackground() const { return m_pBackground.Get(); }
    BOOL IsBackgroundShared() const { return m_bBackgroundShared; }
    // Fires a notification with the code that carries the listed components.
    void NotifyComponents(CComponentList* pList, int nCode);
    // Fires a notification without components.
    void Notify(int nCode);
    // 1 when the component was a direct child and has been removed.
    BOOL RemoveComponent(CComponent* pComponent);
    // While one lives, every child that leaves the diagram leaves a hole in
    // the list of children instead of moving the ones behind it up; the
    // holes close, and the children are renumbered, once when it ends. Each
    // child still leaves as it would alone, in the same order, and finds
    // every remaining child at the index it had: removing many children
    // costs one pass over the list, not one per child. Any component may be
    // given; only a diagram batches.
    class CRemovalBatch {
    public:
        explicit CRemovalBatch(CComponent* pDiagram);
        ~CRemovalBatch();
        CRemovalBatch(const CRemovalBatch&) = delete;
        CRemovalBatch& operator=(const CRemovalBatch&) = delete;

    private:
        CDiagramModel* m_pModel;
    };
    void SetPageColor(COLORREF color);
    COLORREF GetPageColor();
    // Answers the old size; a background is stretched over the new page.
    SIZE SetPageSize(SIZE size);
    SIZE GetPageSize();
    RECT GetPageRect() const { return m_rcBounds; }

    // Direct children whose bounds lie wholly inside / meet the rectangle,
    // appended in drawing order; answer the list's count.
    int FindComponentsInRect(CComponentList* pResult, const RECT& rect);
    int FindComponentsInRectEx(CComponentList* pResult, const RECT& rect);
    // Direct children whose outline is hit, in drawing order.
    int HitTestPoint(CComponentList* pResult, int x, int y, int nTolerance);
    // The components whose properties may be edited, depth first from the
    // children of pRoot (the diagram's when null).
    void CollectComponents(CComponentList* pResult, CComponent* pRoot);
    // The first direct child hosting a control whose window is hWnd or
    // holds it.
    CComponent* FindControlComponent(HWND hWnd);
    // Whether any child is a control window (most diagrams have none).
    BOOL HasControlChildren() const { return m_nControlChildren > 0; }
    // The next and previous tab stops after and before a tab index, wrapping
    // round; null when no child is a tab stop.
    CComponent* NextTabStop(int nTabIndex);
    CComponent* PrevTabStop(int nTabIndex);

    // The observer list; no references are taken.
    void AddObserver(IDiagramObserver* pObserver) { m_observers.Add(pObserver); }
    void RemoveObserver(IDiagramObserver* pObserver) { m_observers.RemoveValue(pObserver); }

    // ---- Page setup ----
    CPageSetup& GetPageSetup() { return m_pageSetup; }
    // Copies of the page setup for the page-setup dialog. A stored printer
    // that is not installed here is replaced first, which counts as a change.
    void GetPageSetupData(PAGESETUPDLGA* pRecord);
    // Takes the dialog's result and tells the listeners (code 4).
    void ApplyPageSetupData(const PAGESETUPDLGA* pRecord);
    // The page setup's own printer blocks for a print job.
    void GetPrinterSettings(PRINTDLGA* pPrint);
    // Hundredths of millimetres for the metric units, thousandths of inches
    // for the others.
    void SetPageUnits(WORD wUnit);

    // ---- Styles ----
    CStyleList* GetStyles() { return &m_styles; }
    // The first style whose name equals the name exactly, or null.
    CStyle* FindStyle(LPCSTR pszName);
    // Appends a copy; the caller keeps its own.
    void AddStyle(CStyle* pStyle);
    // Through one undoable command: removes the style of that name from the
    // list and moves the components that use it to a style that remains.
    void DeleteStyle(CStyle* pStyle);
    // Through one undoable command, sets the edited style's values on the
    // components that use it; then the list's style takes the edited
    // values, outside the history.
    void UpdateStyle(CStyle* pListStyle, CStyle* pEdited);

    // ---- Layers ----
    using CComponent::SetLayer;
    CLayerList* GetLayers() { return &m_layers; }
    // Appends a new layer; neither the id nor the name is checked.
    void AddLayer(int nId, LPCSTR pszName, int nAttributes);
    // Renames the layer and gives it new attributes, which the diagram and
    // its top-level components on that layer take over. Nothing for an
    // unknown id.
    void SetLayer(int nId, LPCSTR pszName, int nAttributes);
    // Moves the diagram (to layer 0) and the top-level components on the
    // layer (to the diagram's layer) off it, then deletes it. Answers 1.
    int DeleteLayer(int nId);

protected:
    POINT* OffsetGraphic(POINT* pOut, int dx, int dy) override;
    POINT* OffsetBounds(POINT* pOut, int dx, int dy) override;

private:
    // The id resolver part, which answers its own interface id.
    class CResolver : public TInterfacePair<IIdResolver> {
    public:
        explicit CResolver(CDiagramModel* pModel) : m_pModel(pModel) {}
        bool QueryInterface(const GUID& iid, void** ppOut) override { return m_pModel->QueryInterface(iid, ppOut); }
        LONG AddRef() override { return m_pModel->AddRef(); }
        LONG Release() override { return m_pModel->Release(); }
        int GetId() override { return m_pModel->CComponent::GetId(); }
        ISymbol* FindSymbolById(int nId) override;
        IConnector* FindConnectorById(int nId) override;

    private:
        CDiagramModel* m_pModel;
    };

    // Holds the new background and lets the old one go, without telling
    // anyone.
    void SetBackgroundQuietly(CComponent* pBackground, BOOL bShared);
    // What every child that enters the diagram goes through once attached.
    void AdmitChild(CComponent* pChild);
    // Makes sure the component's style name is in the style list.
    void EnsureStyle(CComponent* pComponent);
    void RebuildIndex();
    // RebuildIndex at the first use of the index rather than now, over the
    // bounds the diagram has now: a diagram just read gets its page from the
    // view that shows it, which builds the index again anyway.
    void RebuildIndexWhenUsed();
    // The index, built first when a rebuild waits.
    CSpatialIndex& Index();
    // The tab stop after (nDirection 1) or before (-1) the tab index.
    CComponent* FindTabStop(int nTabIndex, int nDirection);
    void DeleteStyles();
    void DeleteLayers();
    // Every child leaves at the diagram's end or reset: the children that
    // nobody else holds die without the upkeep nobody would see.
    void ReleaseContents();
    void ReleaseNotifySinks();
    // The entry of the child among the notify sinks, or the end.
    std::vector<CRefPtr<CComponent>>::iterator FindNotifySink(CComponent* pChild);
    // A copy of the model's Edit group with one flag changed, stored back.
    LONG GetEditFlag(int nSubId, LONG fallback);
    void SetEditFlag(int nSubId, BOOL bValue);

    CEventSource m_listeners;
    CObjectList<IDiagramObserver*> m_observers;
    CCommandHistory* m_pHistory = nullptr;
    CResolver m_resolver;
    CDocument* m_pDocument;
    int m_nChanged = 0;
    CRefPtr<CComponent> m_pBackground;
    BOOL m_bBackgroundShared = FALSE;
    CDiagramIdMap m_idMap;
    CPageSetup m_pageSetup;
    CCommandHistory m_history;
    CSpatialIndex m_index;
    // A rebuild waits (RebuildIndexWhenUsed), over these bounds.
    bool m_bIndexWaits = false;
    RECT m_rcIndexWaits = {0, 0, 0, 0};
    // Every child is leaving (ReleaseContents): the id map was emptied whole.
    bool m_bReleasingContents = false;
    // The children that take property notifications, each held.
    std::vector<CRefPtr<CComponent>> m_notifySinks;
    // The children that are control windows.
    int m_nControlChildren = 0;
    // The removal batches that live, and the lowest index where one of them
    // may have left a hole (the list's size when none has).
    int m_nRemovalBatches = 0;
    int m_nFirstHole = 0;
    void CloseHoles();
    CStyleList m_styles;
    CLayerList m_layers;
};
