// CComponent: the base of every drawn object and of the diagram root. A node
// of a tree (one parent, ordered children) with typed property values, an
// optional transform, an outline for hit testing and cached bounds. It answers
// IGraphic, IBounds and IPropertyContainer, and is reference counted: created
// with a count of 0, destroyed by the Release that brings it back to 0.
//
// The virtual operations are declared in the order in which the component
// classes rely on them.
#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "framework/CmdTarget.h"
#include "framework/String.h"
#include "model/ChildList.h"
#include "model/CompactList.h"
#include "model/ComponentMemory.h"
#include "model/DescriptorMap.h"
#include "model/GraphicBase.h"
#include "model/IPropertyContainer.h"
#include "model/ObjectList.h"
#include "model/Outline.h"
#include "model/PropertyDescriptions.h"
#include "model/RefCount.h"
#include "model/Transform.h"

class CArchive;
class CBrush;
class CChildBoundsTree;
class CDC;
class CFont;
class CGeometrySnapshot;
class CPen;
class CProperty;
class CSpatialIndex;
class IIdRegistry;
class ILayerTable;

class CComponent;
typedef CObjectList<CComponent*> CComponentList;
// What a list of components holds, looked up in constant time.
typedef std::unordered_set<CComponent*> CComponentSet;
typedef CObjectList<CProperty*> CPropertyValueList;
typedef std::vector<POINT> CPointVector;

class CComponent : public CCmdTarget, public CGraphicBase, public TInterfacePair<IPropertyContainer> {
    DECLARE_SERIAL(CComponent)
public:
    CComponent();
    // Shares the source's property values, copies its transform and clones
    // its children; the owned object is not copied.
    CComponent(const CComponent& other);
    CComponent& operator=(const CComponent&) = delete;
    ~CComponent() override;

    // Every component class lives in the component blocks (model/
    // ComponentMemory.h).
    static void* operator new(size_t nSize) { return AllocateComponentMemory(nSize); }
    static void operator delete(void* p) noexcept { FreeComponentMemory(p); }

    void Serialize(CArchive& ar) override;

    // IEngineObject: the two IPropertyContainer ids, then what the graphic
    // base answers.
    bool QueryInterface(const GUID& iid, void** ppOut) override;
    // One count for every interface pair.
    LONG AddRef() override;
    LONG Release() override;
    LONG GetRefCount() const { return m_nRefCount; }
    // An archive that read the object holds one reference until it closes.
    BOOL AddArchiveRef() override
    {
        AddRef();
        return TRUE;
    }
    void ReleaseArchiveRef() override { Release(); }
    // Made by loading, which replaces every default at once: the
    // constructors of such a component add none (no property values, no
    // default port).
    bool IsConstructedForLoad() const { return m_bConstructedForLoad; }
    // Loading has read the component's whole block, children included: an
    // object that a later reference names is no longer being read.
    bool HasReadRecord() const { return m_bRecordRead; }

    IPropertyContainer* GetPropertyContainer() { return this; }

    int GetId() const { return m_nId; }
    // The id registry stores an id here when it maps the component.
    void SetId(int nId) { m_nId = nId; }
    // The position in the parent's list; a parent that has moved children
    // since it last numbered them numbers them first.
    int GetIndex() const
    {
        if (m_pParent && m_pParent->m_children.StaleFrom() != INT_MAX)
            return m_pParent->CurrentIndexOf(this);
        return m_nIndex;
    }
    BOOL GetTrackingFlag() const { return m_bTracking; }
    const RECT& GetBoundsRect() const { return m_rcBounds; }
    const RECT& GetLogicalBoundsRect() const { return m_rcLogical; }
    const RECT& GetPreviousBounds() const { return m_rcPrevious; }
    // The tracker set puts back the bounds a drag step left, once the
    // components that follow a moved symbol have been moved as well.
    void SetPreviousBounds(const RECT& rect) { m_rcPrevious = rect; }
    // The object written and read with the component and deleted with it.
    CObject* GetOwnedObject() const { return m_pRare ? m_pRare->pOwned.get() : nullptr; }
    void SetOwnedObject(CObject* pObject);

    // ---- The component's own virtual operations, in table order ----
    virtual CComponent* Clone() const;
    virtual BOOL IsClosedShape();
    virtual BOOL HasShadow();
    virtual int Reserved1();
    virtual IIdRegistry* GetModel();
    virtual int AddToIdMap(IIdRegistry* pRegistry);
    virtual void RemoveFromIdMap(IIdRegistry* pRegistry);
    virtual void SetName(LPCSTR pszName);
    virtual CSpatialIndex* GetChildSpatialIndex();
    virtual CSpatialIndex* GetSpatialIndex();
    virtual ILayerTable* GetLayerTable();
    virtual CComponentList* GetChildArray();
    virtual int GetChildCount();
    virtual void SetParent(CComponent* pParent, BOOL bNoInherit);
    virtual CComponent* GetParent();
    virtual int IndexOfChild(CComponent* pChild);
    virtual CComponent* GetChild(int nIndex);
    virtual BOOL AppendChild(CComponent* pChild);
    virtual BOOL AppendChildren(CComponentList* pList);
    virtual BOOL InsertChild(CComponent* pChild, int nIndex);
    virtual BOOL RemoveChildAt(int nIndex);
    virtual BOOL ContainsDescendant(CComponent* pComponent);
    virtual void MakeChildUnselectable(CComponent* pChild);
    virtual int CanMoveIntoContainer(void* pContainer);
    virtual CPropertyDescriptor* GetPropertyDescriptor(int nIndex);
    virtual BOOL GetPropertyInto(int nId, CProperty* pValue);
    virtual void PutProperty(const CProperty* pValue);
    virtual BOOL SetProperty(const CProperty* pValue, int nMask);
    virtual BOOL AddProperty(const CProperty* pValue);
    virtual BOOL SetWholeProperty(const CProperty* pValue);
    virtual BOOL RemoveProperty(int nId);
    virtual IPropertyContainer* GetAncestorPropertyContainer();
    virtual void OnPropertyValueChanged(CProperty* pValue);
    virtual void OnPropertyChanged(int nId);
    virtual void SetProperties(CPropertyValueList* pValues);
    virtual CTransform* GetTransform();
    virtual void SetTransform(CTransform* pTransform);
    virtual void Translate(int dx, int dy);
    virtual BOOL ConstrainMove(int* pdx, int* pdy);
    virtual void Rotate(int nAngle, float cx, float cy, int width, int height);
    virtual BOOL ConstrainRotate(int* pAngle, float* pcx, float* pcy, int* pWidth, int* pHeight);
    virtual void ScaleToSize(SIZE size, int nHandle);
    virtual void Scale(float sx, float sy, float cx, float cy);
    virtual BOOL ConstrainScale(float* psx, float* psy, float* pcx, float* pcy);
    virtual void SetBounds(const RECT& rect);
    virtual void MoveTo(int x, int y);
    virtual void CenterAt(int x, int y);
    virtual void PushTransform();
    virtual void PopTransform();
    virtual CGeometrySnapshot* SaveGeometry();
    virtual BOOL RestoreGeometry(CGeometrySnapshot* pSnapshot);
    // The components that travel with this one (those wholly inside a
    // container, a symbol's labels) appended to the list unless listed; the
    // number added. pListed holds what the list holds and is kept in step, so
    // that a caller collecting for many components pays once per component.
    virtual int CollectCarried(CComponentList* pList, CComponentSet* pListed);
    int CollectCarried(CComponentList* pList);
    virtual int Reserved3(void* pArgument);
    virtual int Reserved4(void* pArgument);
    virtual void UpdateDeviceSizes(CDC* pDC);
    virtual void GetAnchorPointF(int nHandle, float* px, float* py);
    virtual POINT* GetAnchorPoint(POINT* pOut, int nHandle);
    virtual void GetLogicalAnchorPointF(int nHandle, float* px, float* py);
    virtual POINT* GetLogicalAnchorPoint(POINT* pOut, int nHandle);
    virtual void GetHandles(CPointVector& points, int nKind);
    virtual POINT* GetHandle(POINT* pOut, int nIndex, int nKind);
    virtual BOOL IsLayerUnlocked();
    virtual void GetTransformedHandles(CPointVector& points, int nKind);
    virtual BOOL HasVertices();
    virtual BOOL CanDeleteVertex();
    virtual RECT* GetHitRegion(RECT* pOut, CDC* pDC);
    virtual void DrawShadow(CDC* pDC);
    virtual void DrawTrackingOutline(CDC* pDC);
    virtual void SelectShadowObjects(CDC* pDC);
    virtual void DrawShape(CDC* pDC);
    // Also IGraphic::RestoreDC: back to the state PrepareDC or
    // SelectShadowObjects saved (within a drawing pass, the state is left for
    // the next component to change), and the cached pen, brush and font
    // deleted.
    void RestoreDC(CDC* pDC) override;
    virtual int HitTest(POINT point, CComponentList* pResult, int nTolerance);
    virtual int CollectContainedSiblings(CComponentList* pList, CComponentSet* pListed);
    int CollectContainedSiblings(CComponentList* pList);
    virtual COutline* GetOutline();
    virtual COutline* GetBounds(COutline* pOut);
    virtual COutline* UpdateBounds(COutline* pOut, BOOL bNotifyParent);
    virtual void BuildOutline(COutline* pOutline);
    virtual void OnChildBoundsChanged(CComponent* pChild);
    virtual COutline* RecalcBounds();
    virtual COutline* GetFrameOutline();
    virtual POINT* ConstrainPoint(POINT* pOut, POINT point);
    virtual SIZE* ConstrainSize(SIZE* pOut, const RECT& rect);
    virtual RECT* GetLogicalBounds(RECT* pOut);
    virtual BOOL SetFocus();
    virtual void OnAttach(CComponent* pNewParent);
    virtual void OnDetach(CComponent* pOldParent);
    virtual void OnChildAdded(CComponent* pChild);
    virtual void OnChildRemoved(CComponent* pChild);
    virtual void OnBoundsChanged();
    virtual BOOL FollowLink();
    virtual void AcceptsChild(CComponent* pComponent);
    // The group the component belongs to is being dissolved; the component
    // is still its child. Nothing happens in the base.
    virtual void OnUngroup(CComponent* pGroup);
    // Whether the component may draw within a drawing pass (model/
    // DrawingPass.h) without saving the DC: its PrepareDC selects nothing
    // beyond its Line, Fill and Font groups, and its DrawShape gives the DC
    // back as it found it (the current position aside). A class that leaves
    // anything else changed answers FALSE and draws through a saved DC.
    virtual BOOL CanDrawInPass();
    // The members of the drawing state (SDrawingState's bits) that the
    // component's own drawing reads from the DC in a pass; all by default.
    virtual unsigned DrawingStateUsed();

    // ---- IGraphic ----
    void Draw(CDC* pDC) override;
    void PrepareDC(CDC* pDC) override;

    // ---- IBounds: children move first, then the component itself ----
    POINT* SetPosition(POINT* pOut, int x, int y) override;

    // ---- IPropertyContainer, by full property id ----
    int GetPropertyCount() override;
    CPropertyDescriptor* GetDescriptorAt(int nIndex) override;
    CPropertyDescriptor* FindDescriptor(int nId) override;
    CPropertyDescriptor* FindDescriptorByName(LPCWSTR pszName) override;
    BOOL ReservedQuery(int nId, void** ppOut) override;
    BOOL GetValue(int nId, VARIANT* pOut) override;
    BOOL GetGroupInterface(int nId, IPropertyContainer** ppOut) override;
    BOOL GetValueText(int nId, BSTR* pOut) override;
    BOOL SetValue(int nId, const VARIANT* pValue) override;
    BOOL SetValueText(int nId, LPCWSTR pszText) override;
    BOOL GetReservedValue(int nId, LONG* pOut) override;
    BOOL GetColorValue(int nId, DWORD* pOut) override;
    BOOL GetScalarValue(int nId, LONG* pOut) override;
    BOOL GetLongValue(int nId, LONG* pOut) override;
    BOOL GetStringValue(int nId, CString* pOut) override;
    BOOL SetReservedValue(int nId, LONG value) override;
    BOOL SetColorValue(int nId, DWORD value) override;
    BOOL SetScalarValue(int nId, LONG value) override;
    BOOL SetLongValue(int nId, LONG value) override;
    BOOL SetStringValue(int nId, LPCSTR pszValue) override;
    // Each class answers its own map.
    CDescriptorMap* GetDescriptorMap() override;

    // ---- Operations that are not virtual ----
    // A component whose outline or logical bounds changed without telling
    // its parent (UpdateBounds without notification, a symbol's refreshed
    // entry) calls this, so that the parent's next recalculation takes the
    // new bounds into account as well.
    void NoteBoundsChangedQuietly();
    // The value that owns the id (a scalar's id, a group's id or a member's);
    // borrowed, no reference added. Asks the parents when bSearchParents.
    CProperty* FindProperty(int nId, BOOL bSearchParents);
    int GetPropertyValueCount() const { return static_cast<int>(m_properties.size()); }
    // The nIndex-th value of the list, head first.
    CProperty* GetPropertyValueAt(int nIndex) const;
    // Replaces every value by its pooled equal, then does so for the children.
    void ReinternProperties();

    void InheritLayer();
    // Whether the child is in this component's list, without searching the
    // list for one that names another parent or none: such a child is in it
    // only while it is being attached, at its own index.
    BOOL HoldsChild(CComponent* pChild);
    BOOL RemoveChild(CComponent* pChild);
    void RemoveAllChildren();
    void RemoveChildList(CComponentList* pList);
    // The children from nFrom on may have moved in the list: their indices
    // are written again when one is next read, so that removing children one
    // at a time from the front costs the removals and one numbering.
    void RenumberChildren(int nFrom);
    // Writes the indices that RenumberChildren left to be written.
    void NumberChildren()
    {
        if (m_children.StaleFrom() != INT_MAX)
            NumberStaleChildren();
    }
    static void SortByIndex(CComponentList* pList);
    void SetTrackingFlag(BOOL bOn);

    void SetTypeName(LPCSTR pszType);
    BOOL SetTypeNameFromResource(UINT nStringId);
    BOOL InitTypeName(UINT nStringId);
    void SetLayer(int nLayer);
    BOOL IsLayerLocked();
    BOOL IsVisible();

    CTransform* GetTransformCopy(CTransform* pOut);
    void AssignTransform(const CTransform& transform);
    CTransform* GetAncestorsTransform(CTransform* pInOut);
    CTransform* GetFullTransform(CTransform* pInOut);
    void PushAncestorTransforms();
    void PopAncestorTransforms();
    // The own Fill group paints a gradient, which no brush can.
    BOOL HasGradientFill();

    BOOL PtInBounds(POINT point);
    BOOL IntersectsBounds(const RECT& rect);

    // The class-wide descriptor map of CComponent.
    static CDescriptorMap& GetComponentDescriptorMap();

    // The registration of a derived class, once per run: its map starts as a
    // copy of its base class's map (which the base constructor has filled),
    // then describeOwn(map, pBooleans) adds the class's own entries in order
    // and answers false at the first that fails. A failure, or a base without
    // its descriptors, leaves the map empty for the next construction to try.
    template <class FDescribe>
    static bool DescribeDerivedProperties(CDescriptorMap& map, const CDescriptorMap& baseMap, FDescribe describeOwn)
    {
        return DescribePropertiesOnce(map, [&](CDescriptorMap& target, CPropertyEnumList* pBooleans) {
            if (!baseMap.IsDescribed())
                return false;
            target.CopyFrom(baseMap);
            return describeOwn(target, pBooleans);
        });
    }

protected:
    // Registers the eight descriptors of CComponent once per run; a derived
    // class's registrar starts from a copy of this map.
    static bool DescribeComponentProperties();
    // A count of stored objects, refused unless that many can still follow.
    static DWORD ReadObjectCount(CArchive& ar);
    // The typed operations of both directions share one routing.
    template <class FGroup, class FScalar>
    BOOL TypedGet(int nId, FGroup group, FScalar scalar);
    template <class FGroup, class FScalar>
    BOOL TypedSet(int nId, FGroup group, FScalar scalar);
    // What appending and inserting do once the child stands at nIndex:
    // the reference, the index, the parent and the notifications.
    void AttachChild(CComponent* pChild, int nIndex);
    // Numbers the children from the first whose index may be out of date.
    void NumberStaleChildren();
    // The position of a child while some indices are out of date: found at
    // once when only removals at one place moved the children, else after
    // numbering them.
    int CurrentIndexOf(const CComponent* pChild);
    // Every child leaves, in list order, at the end of this component's life
    // or of its contents: a child that nobody else holds dies on leaving
    // and so skips taking over the layer of no parent, which nobody would
    // see. A child held elsewhere leaves as RemoveChildAt has it leave. The
    // list order is the order in which a loaded drawing lies in memory, so
    // that the processor fetches the next children ahead; each leaves a
    // hole, closed at the end.
    void ReleaseAllChildren();
    // The list entry whose value has exactly that id, or -1.
    int FindEntry(int nId) const;
    void InsertAtHead(CProperty* pReferenced);
    // The eight values every new component starts with.
    void AddDefaultProperties();
    void ReleaseAllProperties();
    // The bounds each child adds to this component's outline and logical
    // bounds: rebuilt from every child, or brought up to date for the
    // children that changed.
    void RebuildChildBounds();
    void RefreshChildBounds(CComponent* pChild);
    void ForgetChildBounds();
    // RemoveChildAt of this class; bEnding when the child leaves through
    // ReleaseAllChildren. With bLeaveHole the child's entry becomes null and
    // no other child moves or is renumbered: the caller closes the holes of
    // many removals at once.
    BOOL TakeOutChildAt(int nIndex, BOOL bEnding, BOOL bLeaveHole = FALSE);
    // An appended child gets its leaf; any other change of the list drops
    // the tree until the next recalculation.
    void TrackAttachedChild(CComponent* pChild, int nIndex);
    // Completes the outline with the children's polygons, in child order,
    // when a reader first asks for them.
    static void AppendChildOutlines(COutline& outline, void* pContext);
    // Bounds are united from the tree instead of from every child.
    void UniteChildBounds();
    // The tree over the children brought up to date (made when there is
    // none), for a reader that needs every leaf right; null without children.
    const CChildBoundsTree* GetCurrentChildBounds();
    // A rectangle moved by IBounds and IGraphic moves that the parent was not
    // told of: its tree learns of it as of a quiet recalculation.
    void OnBoundsRectMoved() override;
    // A value came, went or was replaced in the list (null: any number of
    // them): a change that may decide the Shadow group makes the shadow be
    // asked again, and tells the parent's tree, in which a child with a
    // shadow may draw anywhere.
    void NoteValueChanged(const CProperty* pValue);
    // IBounds::Offset and IGraphic::Offset.
    POINT* OffsetBounds(POINT* pOut, int dx, int dy) override;
    POINT* OffsetGraphic(POINT* pOut, int dx, int dy) override;
    // The gradient of the own Fill group painted inside the hit region,
    // under the shape, with the DC saved around it.
    void PaintGradientFill(CDC* pDC);
    // Saves the DC before the component selects objects of its own: within
    // a drawing pass as a saved level, so that RestoreDC finds it.
    void SaveDCForOwnObjects(CDC* pDC);
    // Reads a 32-bit property that drawing needs, with a fallback for a
    // missing or unreadable value.
    // UpdateDeviceSizes of the own values only: each Font group sized again
    // for pFontDC and each Line group for pLineDC, in list order.
    void UpdateGroupDeviceSizes(CDC* pFontDC, CDC* pLineDC);
    LONG ReadLongOr(int nId, LONG fallback);
    DWORD ReadColorOr(int nId, DWORD fallback);

    // The pen, brush and font that a tracking outline or a shadow makes for
    // itself, held until RestoreDC; few components ever draw either.
    struct SOwnGdiObjects {
        std::unique_ptr<CPen> pPen;
        std::unique_ptr<CBrush> pBrush;
        std::unique_ptr<CFont> pFont;
    };
    SOwnGdiObjects& OwnGdiObjects();

    // What few components ever hold, made on first use: the pen, brush and
    // font of a tracking outline or a shadow, a transform (the shapes of a
    // drawing that was never rotated or scaled have none) and the owned
    // object. A big drawing holds one null pointer per component instead.
    struct SRareParts {
        std::unique_ptr<SOwnGdiObjects> pGdiObjects;
        std::unique_ptr<CTransform> pTransform;
        std::unique_ptr<CObject> pOwned;
    };
    SRareParts& RareParts();
    // The own transform, or null.
    CTransform* OwnTransform() const { return m_pRare ? m_pRare->pTransform.get() : nullptr; }
    // The own transform taken out of the component to be changed and given
    // back through SetTransform: a new identity when there is none.
    CTransform* TakeTransformOrNew();

    int m_nId = 0;
    int m_nIndex = 0;
    std::unique_ptr<SRareParts> m_pRare;
    COutline m_outline;
    RECT m_rcLogical = {0, 0, 0, 0};
    RECT m_rcPrevious = {0, 0, 0, 0};
    CComponent* m_pParent = nullptr;
    // With the bounds tree over them.
    CChildList m_children;
    // Head first; each value holds one reference taken by the list.
    TCompactList<CProperty*> m_properties;
    LONG m_nRefCount = 0;
    // The flags share one word with the count; the constructors set them.
    bool m_bTracking : 1;
    bool m_bConstructedForLoad : 1;
    // The component block has been read completely, children included.
    bool m_bRecordRead : 1;
    // What HasShadow found in the own values, -1 until it is asked again:
    // every drawing of a big diagram asks it of each component.
    signed char m_nShadowState = -1;
    // What IsVisible found in the own Visible and layer flag values, -1
    // until it is asked again: every drawing asks it of each component.
    signed char m_nVisibleState = -1;
};
