/*
 * Keeps up the state that belongs to a diagram as a whole, from construction through reset to
 * destruction. The constructor adds the edit mode and page colour and then goes through
 * ResetDefaults, so a new diagram and a reset one share the same page size, edit groups, single
 * style and single layer. Page and background changes reach the listeners as notification commands
 * sent through Fire, while undo and redo go to the current history. The spatial index is built
 * either at once or at its first use, and ReleaseContents empties it and the id map before the
 * children leave.
 */
#include "document/DiagramModel.h"

#include <ctime>
#include <cstdlib>
#include <ocidl.h>

#include "document/DocumentGuids.h"
#include "document/NotifyCommand.h"
#include "document/UniqueNames.h"
#include "model/BoolProperty.h"
#include "model/ComponentText.h"
#include "model/EditProperties.h"
#include "model/EngineOptions.h"
#include "model/IConnector.h"
#include "model/ISymbol.h"
#include "model/IntProperty.h"
#include "model/LVPropCvtException.h"
#include "model/PropertyIds.h"
#include "model/UnitValue.h"
#include "shapes/LabelComponent.h"
#include "shapes/TabIndexCounter.h"

namespace {

// Adds a value built here; the component keeps its own pooled copy.
void AddOwnValue(CComponent& component, CProperty* pValue)
{
    // Takes ownership: the value is deleted on return, so it must come from new and the caller
    // must not use it afterwards.
    std::unique_ptr<CProperty> value(pValue);
    component.AddProperty(value.get());
}

CEditProperties* NewEditGroup(int nId, BOOL bCanContain)
{
    CEditProperties* pGroup = new CEditProperties(nId);
    if (bCanContain)
        pGroup->SetFlag(CEditProperties::SubCanContain, 1);
    return pGroup;
}

} // namespace

CDiagramModel::CDiagramModel(CDocument* pDocument) : m_resolver(this), m_pDocument(pDocument)
{
    // Commands go to the model's own history until SetCommandHistory names another. It is set
    // before ResetDefaults, which clears the current history.
    m_pHistory = &m_history;
    {
        // The edit mode is added only here. ResetDefaults does not touch it, so a reset diagram
        // stays in the mode it was in.
        CBoolProperty* pEditMode = new CBoolProperty(PROPID_EDIT_MODE);
        pEditMode->SetValue(1);
        AddOwnValue(*this, pEditMode);
    }
    {
        CIntProperty* pPageColor = new CIntProperty(PROPID_DIAGRAM_400);
        pPageColor->SetColorValue(EnginePageColor());
        AddOwnValue(*this, pPageColor);
    }
    // Seeds the generator that the id map draws new ids from. Ids are kept distinct within one
    // diagram, not between diagrams.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    ResetDefaults();
}

CDiagramModel::~CDiagramModel()
{
    ReleaseNotifySinks();
    // The quiet form is used because no listener should be told about a diagram that is being
    // destroyed.
    SetBackgroundQuietly(nullptr, FALSE);
    DeleteStyles();
    DeleteLayers();
    // Only the model's own history is cleared; one set through SetCommandHistory belongs to
    // somebody else.
    m_history.Clear();
    // The children leave while the id map still exists; the component base
    // would remove them without the diagram's own steps.
    ReleaseContents();
}

// ---- Interfaces ----

bool CDiagramModel::QueryInterface(const GUID& iid, void** ppOut)
{
    if (CComponent::QueryInterface(iid, ppOut))
        return true;
    void* pFound = nullptr;
    // Each cast matters: the caller gets a void pointer and must find the address of that
    // interface's own part of the object in it. No reference is added for these two answers, and
    // an unknown id writes null.
    if (IsEqualGUID(iid, IID_IDiagramModel))
        pFound = static_cast<IDiagramModel*>(this);
    else if (IsEqualGUID(iid, IID_IIdResolver))
        pFound = static_cast<IIdResolver*>(&m_resolver);
    if (ppOut)
        *ppOut = pFound;
    return pFound != nullptr;
}

namespace {

// The interface the component answers to iid, with one reference added for
// the caller; null when there is no component or it does not answer.
template <class TInterface>
TInterface* QueryCounted(CComponent* pComponent, const GUID& iid)
{
    void* pFound = nullptr;
    if (!pComponent || !pComponent->QueryInterface(iid, &pFound) || !pFound)
        return nullptr;
    // The cast back is valid only because QueryInterface stored a pointer to exactly this
    // interface type.
    TInterface* pInterface = static_cast<TInterface*>(pFound);
    AddRefInterface(pInterface);
    return pInterface;
}

} // namespace

ISymbol* CDiagramModel::CResolver::FindSymbolById(int nId)
{
    // An id that is not registered and an id of a component that is no symbol both give null.
    // Otherwise the caller owes one Release.
    return QueryCounted<ISymbol>(m_pModel->m_idMap.Find(nId), IID_ISymbol);
}

IConnector* CDiagramModel::CResolver::FindConnectorById(int nId)
{
    return QueryCounted<IConnector>(m_pModel->m_idMap.Find(nId), IID_IConnector);
}

void CDiagramModel::Fire(IDiagramEventSink* pOrigin, CDiagramCommand* pCommand)
{
    m_listeners.Fire(this, pOrigin, pCommand);
}

void CDiagramModel::NotifyObservers(int a, int b, int c)
{
    for (int i = 0; i < m_observers.GetSize(); ++i) {
        if (m_observers[i])
            m_observers[i]->OnObserverNotify(a, b, c);
    }
}

// ---- Reset ----

void CDiagramModel::ResetDefaults()
{
    // The contents go first, since releasing children raises the changed flag that is cleared
    // further down.
    ReleaseContents();
    if (m_pHistory)
        m_pHistory->Clear();
    SetBackgroundQuietly(nullptr, FALSE);
    SIZE ignored;
    // Calling the base directly avoids the notification and the background stretching of
    // SetPageSize. The index is therefore rebuilt explicitly at the end, over the new page.
    CGraphicBase::SetSize(&ignored, DefaultPageWidth, DefaultPageHeight);
    SetPageColor(EnginePageColor());
    m_nChanged = 0;
    RemoveProperty(PROPID_EDIT);
    AddOwnValue(*this, NewEditGroup(PROPID_EDIT, TRUE));
    RemoveProperty(PROPID_DIAGRAM_EDIT);
    AddOwnValue(*this, NewEditGroup(PROPID_DIAGRAM_EDIT, FALSE));
    DeleteStyles();
    m_styles.Add(new CStyle(nullptr));
    DeleteLayers();
    m_layers.Add(new CLayer(nullptr));
    Notify(NOTIFY_DEFAULTS_RESET);
    RebuildIndex();
    // Cleared a second time because listeners run inside Notify and may have raised the flag
    // again.
    m_nChanged = 0;
}

void CDiagramModel::ReleaseContents()
{
    // The index is emptied whole rather than entry by entry; a child that
    // leaves meanwhile finds nothing of its own left in it to take out.
    m_index.Create(m_rcBounds);
    // A waiting rebuild is dropped too, or the next use of the index would fill it again from the
    // children that are leaving.
    m_bIndexWaits = false;
    // Checked before the release, as the count no longer tells afterwards whether anything was
    // lost.
    if (GetChildCount() > 0)
        m_nChanged = 1;
    // So is the id map, instead of each child's tree giving back its ids one
    // at a time.
    m_idMap.RemoveAll();
    // Up only while the children leave, so that later single removals get their normal upkeep.
    m_bReleasingContents = true;
    ReleaseAllChildren();
    m_bReleasingContents = false;
}

void CDiagramModel::DeleteStyles()
{
    // The list holds plain pointers that the model owns, so the styles are deleted one by one
    // before the entries are dropped.
    for (int i = m_styles.GetSize() - 1; i >= 0; --i)
        delete m_styles[i];
    m_styles.RemoveAll();
}

void CDiagramModel::DeleteLayers()
{
    for (int i = m_layers.GetSize() - 1; i >= 0; --i)
        delete m_layers[i];
    m_layers.RemoveAll();
}

void CDiagramModel::ReleaseNotifySinks()
{
    // Each leaves the list before its reference goes.
    while (!m_notifySinks.empty()) {
        // The moved reference outlives pop_back, so a component that dies at the end of the pass
        // is no longer in the list.
        const CRefPtr<CComponent> pSink = std::move(m_notifySinks.back());
        m_notifySinks.pop_back();
    }
}

void CDiagramModel::RebuildIndex()
{
    m_bIndexWaits = false;
    m_index.Create(m_rcBounds);
    m_index.InsertComponents(GetChildArray());
}

void CDiagramModel::RebuildIndexWhenUsed()
{
    m_bIndexWaits = true;
    // The bounds are saved now because the page may change before the index is first used.
    m_rcIndexWaits = m_rcBounds;
}

CSpatialIndex& CDiagramModel::Index()
{
    if (m_bIndexWaits) {
        // Lowered before the build, so that a nested call gets the index as it stands instead of
        // starting the build again.
        m_bIndexWaits = false;
        m_index.Create(m_rcIndexWaits);
        m_index.InsertComponents(GetChildArray());
    }
    return m_index;
}

// ---- Notifications ----

void CDiagramModel::Notify(int nCode)
{
    // The command lives on the stack, so a listener must not keep its address after Fire returns.
    CNotifyCommand notification(this, nCode);
    Fire(nullptr, &notification);
}

void CDiagramModel::NotifyComponents(CComponentList* pList, int nCode)
{
    CNotifyCommand notification(this, nCode);
    notification.AddComponents(pList);
    Fire(nullptr, &notification);
}

// ---- Command stack ----

int CDiagramModel::ExecuteCommand(CDiagramCommand* pCommand)
{
    // SetCommandHistory accepts null. Without a history nothing is executed and the answer is 0;
    // the four methods below answer null.
    return m_pHistory ? m_pHistory->DoCommand(pCommand) : 0;
}

CDiagramCommand* CDiagramModel::Undo() { return m_pHistory ? m_pHistory->Undo() : nullptr; }
CDiagramCommand* CDiagramModel::Redo() { return m_pHistory ? m_pHistory->Redo() : nullptr; }
CDiagramCommand* CDiagramModel::CanUndo() { return m_pHistory ? m_pHistory->CanUndo() : nullptr; }
CDiagramCommand* CDiagramModel::CanRedo() { return m_pHistory ? m_pHistory->CanRedo() : nullptr; }

// ---- Diagram-wide settings ----

BOOL CDiagramModel::IsEditMode()
{
    LONG value = 0;
    return GetLongValue(PROPID_EDIT_MODE, &value) && value != 0;
}

void CDiagramModel::SetEditMode(BOOL bEditMode) { SetLongValue(PROPID_EDIT_MODE, bEditMode ? 1 : 0); }

LONG CDiagramModel::GetEditFlag(int nSubId, LONG fallback)
{
    const CEditProperties* pEdit = dynamic_cast<CEditProperties*>(FindProperty(PROPID_EDIT, FALSE));
    // The fallback covers a missing property, one of another type and a group with another id.
    // With the fallbacks used below, a diagram without the group is writable, selectable and open
    // to property editing.
    return pEdit && pEdit->GetId() == PROPID_EDIT ? pEdit->GetFlag(nSubId) : fallback;
}

void CDiagramModel::SetEditFlag(int nSubId, BOOL bValue)
{
    const CEditProperties* pEdit = dynamic_cast<CEditProperties*>(FindProperty(PROPID_EDIT, FALSE));
    if (!pEdit || pEdit->GetId() != PROPID_EDIT)
        return;
    // The stored group is not altered in place; the change is made on a clone and goes back
    // through SetProperty.
    std::unique_ptr<CEditProperties> copy(static_cast<CEditProperties*>(pEdit->Clone()));
    copy->SetFlag(nSubId, bValue ? 1 : 0);
    // Sub ids count from 1 and mask bits from 0: sub id 3 gives 1 << 2, which is 4. Only that flag
    // is taken from the clone. A sub id below 1 would make the shift invalid.
    SetProperty(copy.get(), 1 << (nSubId - 1));
}

BOOL CDiagramModel::IsReadOnly() { return GetEditFlag(CEditProperties::SubEditReadOnly, 0) != 0; }
void CDiagramModel::SetReadOnly(BOOL bReadOnly) { SetEditFlag(CEditProperties::SubEditReadOnly, bReadOnly); }
BOOL CDiagramModel::IsSelectable() { return GetEditFlag(CEditProperties::SubCanSelect, 1) != 0; }
void CDiagramModel::SetSelectable(BOOL bSelectable) { SetEditFlag(CEditProperties::SubCanSelect, bSelectable); }
BOOL CDiagramModel::ArePropertiesEditable() { return GetEditFlag(CEditProperties::SubCanEditProps, 1) != 0; }

void CDiagramModel::SetPropertiesEditable(BOOL bEditable) { SetEditFlag(CEditProperties::SubCanEditProps, bEditable); }

void CDiagramModel::SetPageColor(COLORREF color)
{
    SetColorValue(PROPID_DIAGRAM_400, color);
    m_nChanged = 1;
}

COLORREF CDiagramModel::GetPageColor()
{
    DWORD color = 0;
    GetColorValue(PROPID_DIAGRAM_400, &color);
    return color;
}

void CDiagramModel::MakeUniqueName(LPCSTR pszBase, CString* pOut)
{
    if (!pOut)
        return;
    // A null base counts as an empty one, and the name is then the number alone. With base "Box"
    // and number 3 the result is "Box3".
    const CString strBase = pszBase ? pszBase : "";
    const std::unordered_set<CComponent*> none;
    CUsedNameNumbers used(this, none);
    pOut->Format("%s%u", static_cast<LPCSTR>(strBase), used.Take(strBase));
}

// ---- Page and background ----

SIZE CDiagramModel::GetPageSize()
{
    SIZE size;
    CGraphicBase::GetSize(&size);
    return size;
}

SIZE CDiagramModel::SetPageSize(SIZE size)
{
    SIZE old;
    // From here on m_rcBounds is the new page, which both the index rebuild and the comparison
    // with the background rely on.
    CGraphicBase::SetSize(&old, size.cx, size.cy);
    Notify(NOTIFY_PAGE_CHANGED);
    RebuildIndex();
    if (m_pBackground) {
        const RECT rcBack = m_pBackground->GetBoundsRect();
        const int nBackWidth = rcBack.right - rcBack.left;
        const int nBackHeight = rcBack.bottom - rcBack.top;
        // A background without extent cannot be stretched to anything.
        if (!EqualRect(&rcBack, &m_rcBounds) && nBackWidth != 0 && nBackHeight != 0) {
            // The factors are new extent over old: a background 400 wide on a page 500 wide gives
            // 1.25. Without the casts integer division would make that 1.
            m_pBackground->Scale(static_cast<float>(size.cx) / static_cast<float>(nBackWidth),
                                 static_cast<float>(size.cy) / static_cast<float>(nBackHeight),
                                 static_cast<float>(rcBack.left), static_cast<float>(rcBack.top));
        }
    }
    m_nChanged = 1;
    return old;
}

void CDiagramModel::SetBackground(CComponent* pBackground, BOOL bShared)
{
    SetBackgroundQuietly(pBackground, bShared);
    Notify(NOTIFY_BACKGROUND_CHANGED);
    m_nChanged = 1;
}

void CDiagramModel::SetBackgroundQuietly(CComponent* pBackground, BOOL bShared)
{
    // The new one is held before the old one goes, in case they are the same.
    m_pBackground = CRefPtr<CComponent>(pBackground);
    m_bBackgroundShared = bShared;
}

// ---- Page setup ----

void CDiagramModel::GetPageSetupData(PAGESETUPDLGA* pRecord)
{
    // An answer other than 1 counts as a change to the diagram. The check comes before GetData so
    // that the record describes the printer now in force.
    if (m_pageSetup.EnsurePrinter() != 1)
        m_nChanged = 1;
    m_pageSetup.GetData(pRecord);
}

void CDiagramModel::ApplyPageSetupData(const PAGESETUPDLGA* pRecord)
{
    // Stored before the notification, so that listeners who read the page setup find the new
    // values.
    m_pageSetup.SetData(pRecord);
    Notify(NOTIFY_PAGE_SETUP_APPLIED);
    m_nChanged = 1;
}

void CDiagramModel::GetPrinterSettings(PRINTDLGA* pPrint)
{
    if (m_pageSetup.EnsurePrinter() != 1)
        m_nChanged = 1;
    m_pageSetup.GetPrinterHandles(pPrint);
}

void CDiagramModel::SetPageUnits(WORD wUnit)
{
    // The caller's exact unit is not kept; it only decides between the two units the page setup
    // works with.
    m_pageSetup.SetUnits(IsMetricUnit(wUnit) ? CPageSetup::UnitHundredthsOfMillimeters
                                             : CPageSetup::UnitThousandthsOfInches);
}
