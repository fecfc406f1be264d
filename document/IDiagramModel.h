// IDiagramModel: the primary interface of a diagram. Its first operations are
// those of the diagram's listener list; then come the diagram-wide state and
// settings. The editing operations that commands call are added after these.
#pragma once

#include <unordered_map>

#include "framework/String.h"
#include "model/Component.h"
#include "framework/FlatHashMap.h"
#include "model/EngineObject.h"
#include "model/RefCount.h"

class CCommandHistory;
class CDiagramCommand;
class CSymbolComponent;
class IDiagramEventSink;
class IFillPicture;

// Where components stood among their parent's children, by component.
typedef CFlatHashMap<CComponent*, int> CComponentIndexMap;

class IDiagramModel : public IEngineObject {
public:
    virtual void Advise(IDiagramEventSink* pListener) = 0;
    virtual void Unadvise(IDiagramEventSink* pListener) = 0;
    // Hands the command to every listener but pOrigin (null reaches all).
    virtual void Fire(IDiagramEventSink* pOrigin, CDiagramCommand* pCommand) = 0;
    virtual ~IDiagramModel() = default;
    virtual int GetChangedFlag() = 0;
    virtual void Reserved() = 0;
    virtual CCommandHistory* GetCommandHistory() = 0;
    // Replaces the history that the command stack forwards to; the old one
    // is not touched.
    virtual void SetCommandHistory(CCommandHistory* pHistory) = 0;
    virtual void NotifyObservers(int a, int b, int c) = 0;
    // Empties the diagram and restores the defaults of a new one.
    virtual void ResetDefaults() = 0;
    // pszBase followed by the first number that no direct child's name uses.
    virtual void MakeUniqueName(LPCSTR pszBase, CString* pOut) = 0;
    virtual BOOL IsEditMode() = 0;
    virtual void SetEditMode(BOOL bEditMode) = 0;
    virtual BOOL IsReadOnly() = 0;
    virtual void SetReadOnly(BOOL bReadOnly) = 0;
    virtual BOOL IsSelectable() = 0;
    virtual void SetSelectable(BOOL bSelectable) = 0;
    virtual BOOL ArePropertiesEditable() = 0;
    virtual void SetPropertiesEditable(BOOL bEditable) = 0;
    virtual void SetChangedFlag(int nFlag) = 0;

    // ---- Editing operations ----
    // They change the listed components in place and, unless said otherwise,
    // set the changed flag. None of them tells the listeners or records
    // anything for undo: the commands that call them do.

    // Page constraints; none sets the changed flag. The page is the model's
    // own position and size.
    virtual BOOL FitsInPage(POINT topLeft, CComponent* pComponent) = 0;
    virtual BOOL CanMoveComponents(CComponentList* pList, int dx, int dy) = 0;
    // 0, leaving *px and *py untouched, when the moving rectangle (pRect, or
    // the union of the list's rectangles) is larger than the page.
    virtual BOOL ConstrainPositionToPage(CComponentList* pList, int* px, int* py, const RECT* pRect) = 0;
    virtual BOOL ConstrainOffsetToPage(CComponentList* pList, int* pdx, int* pdy, const RECT* pRect) = 0;
    virtual BOOL ClampPointsToPage(POINT* pPoints, int nCount) = 0;

    // Geometry.
    virtual void MoveComponents(CComponentList* pList, int dx, int dy) = 0;
    virtual void RotateComponents(CComponentList* pList, int nAngle, int nAspectWidth, int nAspectHeight) = 0;
    virtual void ScaleComponents(CComponentList* pList, float sx, float sy, int nHandle) = 0;
    virtual void AlignComponents(CComponentList* pList, int nMode) = 0;
    virtual void ChangeOrder(CComponentList* pList, int nMode) = 0;
    virtual void SpaceDown(CComponentList* pList) = 0;
    virtual void StackDown(CComponentList* pList, int nGap) = 0;
    virtual void SpaceAcross(CComponentList* pList) = 0;
    virtual void StackAcross(CComponentList* pList, int nGap) = 0;
    virtual void SetComponentsWidth(CComponentList* pList, int nWidth, int nHandle) = 0;
    virtual void SetComponentsHeight(CComponentList* pList, int nHeight, int nHandle) = 0;
    virtual void SetComponentsSize(CComponentList* pList, SIZE size, int nHandle) = 0;

    // Structure. A negative index appends the group; pIndices (or null)
    // tells where the children of a dissolved group go.
    virtual void GroupComponents(CComponentList* pList, CComponent* pGroup, int nIndex) = 0;
    virtual void UngroupComponent(CComponent* pGroup, CComponentIndexMap* pIndices) = 0;
    virtual CSymbolComponent* BuildSymbol(CComponentList* pList, CSymbolComponent* pSymbol) = 0;
    virtual int Echo(int nValue) = 0;

    // Vertices, through each component's vertex list (a connector's path
    // line for a connector).
    virtual void InsertVertex(CComponentList* pList, int nIndex, POINT point) = 0;
    virtual void DeleteVertex(CComponentList* pList, int nIndex) = 0;
    virtual void MoveVertex(CComponentList* pList, int nIndex, int dx, int dy) = 0;
    virtual void MoveVertexFree(CComponentList* pList, int nIndex, int dx, int dy) = 0;

    // Properties.
    virtual void SetComponentsProperty(CComponentList* pList, const CProperty* pValue, int nMask) = 0;
    // Only the component's name changes; no changed flag.
    virtual void SetComponentName(CComponent* pComponent, LPCSTR pszName) = 0;
    virtual void SetTextOfAllTexts(CComponentList* pList, LPCSTR pszText) = 0;
    virtual void SetLineColor(CComponentList* pList, COLORREF color) = 0;
    virtual void SetLineWidth(CComponentList* pList, int nWidth) = 0;
    virtual void SetLineStyle(CComponentList* pList, int nStyle) = 0;
    virtual void SetFillColor(CComponentList* pList, COLORREF color) = 0;
    virtual void SetFillStyle(CComponentList* pList, int nStyle) = 0;
    virtual void SetFillHatch(CComponentList* pList, int nHatch) = 0;
    virtual void SetFillImage(CComponentList* pList, IFillPicture* pImage) = 0;
    virtual void SetFontName(CComponentList* pList, LPCSTR pszFaceName) = 0;
    virtual void SetFontSize(CComponentList* pList, int nPoints) = 0;
    virtual void SetFontColor(CComponentList* pList, COLORREF color) = 0;
    virtual void SetFontWeight(CComponentList* pList, int nWeight) = 0;
    virtual void SetFontItalic(CComponentList* pList, BOOL bItalic) = 0;
    virtual void SetFontUnderline(CComponentList* pList, BOOL bUnderline) = 0;
    virtual void SetFontStrikeout(CComponentList* pList, BOOL bStrikeout) = 0;
};

// A member of a diagram's observer list: told three integers at a time.
// Nothing in the program registers one yet.
class IDiagramObserver {
public:
    virtual void OnObserverNotify(int a, int b, int c) = 0;

protected:
    ~IDiagramObserver() = default;
};
