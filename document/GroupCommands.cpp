#include "document/GroupCommands.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "document/DiagramModel.h"
#include "document/GroupType.h"
#include "document/OrderCommands.h"
#include "model/ComponentText.h"
#include "model/Property.h"
#include "model/PropertyIds.h"
#include "model/Transform.h"
#include "resources/res_shapes.h"
#include "shapes/GroupComponent.h"
#include "shapes/SnapPoint.h"

namespace {

// The diagram a command works on, as the diagram class.
CDiagramModel* ReceiverDiagram(CDiagramCommand* pCommand)
{
    return pCommand ? dynamic_cast<CDiagramModel*>(pCommand->GetReceiver()) : nullptr;
}

// A transform that only moves to the point.
CTransform* NewTranslation(POINT point)
{
    CTransform* pTransform = new CTransform;
    pTransform->Translate(point.x, point.y);
    return pTransform;
}

POINT TopLeft(const RECT& rc) { return POINT{rc.left, rc.top}; }

std::unique_ptr<CTransform> CopyOf(const CTransform* pTransform)
{
    return std::unique_ptr<CTransform>(pTransform ? new CTransform(*pTransform) : nullptr);
}

void AppendAll(CComponentList* pTarget, CComponentList* pSource)
{
    for (int i = 0; i < pSource->GetSize(); ++i)
        pTarget->Add((*pSource)[i]);
}

// What every clone shares: the flag, the components and the saved indices.
template <class TCommand>
TCommand* StartClone(TCommand* pSource)
{
    TCommand* pCopy = new TCommand(pSource->GetReceiver());
    pCopy->SetUndoable(pSource->IsUndoable());
    pCopy->SetNotifyCode(pSource->GetNotifyCode());
    pCopy->AddComponents(pSource->GetComponents());
    for (const auto& entry : *pSource->GetSavedIndices())
        pCopy->SetSavedIndex(entry.first, entry.second);
    return pCopy;
}

// The placements of the command's components that are top-level children,
// before they move into a container.
void SaveTopLevelPlacements(CPerComponentCommand* pCommand, CPlacementMemo* pMemo)
{
    pMemo->Clear();
    CComponentList* pList = pCommand->GetComponents();
    for (int i = 0; i < pList->GetSize(); ++i) {
        if (pCommand->GetSavedIndex((*pList)[i]) >= 0)
            pMemo->Save((*pList)[i]);
    }
}

// Where the listed top-level components and their symbols' labels stand
// among the diagram's children. Moving into a container and out again puts
// each label right behind its symbol, wherever it stood before.
void NoteTopLevelOrder(CPerComponentCommand* pCommand, CComponentIndexMap* pOrder)
{
    pOrder->clear();
    CComponent* pDiagram = ReceiverDiagram(pCommand);
    CComponentList* pList = pCommand->GetComponents();
    for (int i = 0; pDiagram && i < pList->GetSize(); ++i) {
        const int nSaved = pCommand->GetSavedIndex((*pList)[i]);
        if (nSaved < 0)
            continue;
        (*pOrder)[(*pList)[i]] = nSaved;
        if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>((*pList)[i])) {
            for (int j = 0; j < pSymbol->GetLabelCount(); ++j) {
                const int nLabel = pDiagram->IndexOfChild(pSymbol->GetLabel(j));
                if (nLabel >= 0)
                    (*pOrder)[pSymbol->GetLabel(j)] = nLabel;
            }
        }
    }
}

// What a container's change did: the component that entered the drawing
// and the one that left it (either may be null), and the components that
// moved into or out of a container.
std::unique_ptr<CChangeRecord> ContainerChange(CComponent* pEntered, CComponent* pLeft, CComponentList* pMoved)
{
    std::unique_ptr<CChangeRecord> pChange(new CChangeRecord);
    if (pEntered)
        pChange->Add(CChangeRecord::Inserted, pEntered);
    if (pLeft)
        pChange->Add(CChangeRecord::Removed, pLeft);
    pChange->Add(CChangeRecord::Reordered, pMoved);
    return pChange;
}

// The same for the background, which the diagram holds beside its children.
std::unique_ptr<CChangeRecord> BackgroundChange(CComponent* pEntered, CComponent* pLeft, CComponentList* pMoved)
{
    std::unique_ptr<CChangeRecord> pChange = ContainerChange(pEntered, pLeft, pMoved);
    pChange->SetBackgroundChanged();
    return pChange;
}

void RestoreTopLevelOrder(CDiagramCommand* pCommand, const CComponentIndexMap& order)
{
    CComponentList moved;
    for (const auto& entry : order)
        moved.Add(entry.first);
    RestoreChildOrder(ReceiverDiagram(pCommand), order, &moved);
}

} // namespace

// ---- Placements ----

void CPlacementMemo::Save(CComponent* pComponent)
{
    if (!pComponent || !m_noted.insert(pComponent))
        return;
    CProperty* pEdit = pComponent->FindProperty(PROPID_EDIT, FALSE);
    if (pEdit && pEdit->GetId() != PROPID_EDIT)
        pEdit = nullptr;
    m_entries.push_back(Entry{pComponent, CopyOf(pComponent->GetTransform()), CRefPtr<CProperty>(pEdit)});
    if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pComponent)) {
        for (int i = 0; i < pSymbol->GetLabelCount(); ++i)
            Save(pSymbol->GetLabel(i));
    }
}

void CPlacementMemo::SaveChildrenOf(CComponent* pParent)
{
    for (int i = 0; pParent && i < pParent->GetChildCount(); ++i)
        Save(pParent->GetChild(i));
}

void CPlacementMemo::Restore()
{
    for (const Entry& entry : m_entries) {
        CComponent* pComponent = entry.pComponent;
        pComponent->SetTransform(CopyOf(entry.pTransform.get()).release());
        if (entry.pEdit && pComponent->FindProperty(PROPID_EDIT, FALSE) != entry.pEdit.Get())
            pComponent->PutProperty(entry.pEdit.Get());
    }
    // A recalculation covers the children: the outermost are enough.
    for (const Entry& entry : m_entries) {
        if (!m_noted.count(entry.pComponent->GetParent()))
            entry.pComponent->UpdateBounds(nullptr, TRUE);
    }
}

void CPlacementMemo::Clear()
{
    m_entries.clear();
    m_noted.clear();
}

void CPlacementMemo::CopyTo(CPlacementMemo* pOther) const
{
    pOther->Clear();
    for (const Entry& entry : m_entries) {
        pOther->m_entries.push_back(Entry{entry.pComponent, CopyOf(entry.pTransform.get()), entry.pEdit});
    }
    pOther->m_noted = m_noted;
}

// ---- Group ----

int CAddToGroupCommand::Execute()
{
    // A redo starts from an empty container.
    if (m_pContainer)
        m_pContainer->RemoveAllChildren();
    else
        m_pContainer = CRefPtr<CComponent>(new CGroupComponent);
    ClearSavedIndices();
    SaveIndices(GetComponents());
    SaveTopLevelPlacements(this, &m_placements);
    NoteTopLevelOrder(this, &m_order);
    m_pruned.NoteBefore(GetComponents());
    GetReceiver()->GroupComponents(GetComponents(), m_pContainer.Get(), -1);
    m_pruned.KeepBroken();
    if (m_pContainer->GetChildCount() > 0)
        FireChange(ContainerChange(m_pContainer.Get(), nullptr, GetComponents()));
    return 1;
}

int CAddToGroupCommand::Undo()
{
    if (m_pContainer && m_pContainer->GetChildCount() > 0) {
        GetReceiver()->UngroupComponent(m_pContainer.Get(), GetSavedIndices());
        RestoreTopLevelOrder(this, m_order);
        m_placements.Restore();
        m_pruned.Rejoin();
        FireChange(ContainerChange(nullptr, m_pContainer.Get(), GetComponents()));
    }
    return 1;
}

CDiagramCommand* CAddToGroupCommand::Clone()
{
    CAddToGroupCommand* pCopy = StartClone(this);
    pCopy->SetContainer(GetContainer());
    m_placements.CopyTo(&pCopy->m_placements);
    pCopy->m_pruned = m_pruned;
    pCopy->m_order = m_order;
    return pCopy;
}

// ---- Ungroup ----

int CUngroupCommandBase::Execute()
{
    ClearSavedIndices();
    m_savedChildren.clear();
    m_placements.Clear();
    SaveIndices(GetComponents());
    CComponentList* pComponents = GetComponents();
    CComponentList dissolved, freed;
    for (int i = 0; i < pComponents->GetSize(); ++i) {
        CComponent* pComponent = (*pComponents)[i];
        if (!HasGroupType(pComponent))
            continue;
        if (pComponent->GetChildCount() > 0) {
            std::unique_ptr<CComponentList> pChildren(new CComponentList);
            AppendAll(pChildren.get(), pComponent->GetChildArray());
            AppendAll(&freed, pChildren.get());
            m_savedChildren[pComponent] = std::move(pChildren);
            m_placements.Save(pComponent);
            m_placements.SaveChildrenOf(pComponent);
        }
        GetReceiver()->UngroupComponent(pComponent, nullptr);
        dissolved.Add(pComponent);
    }
    std::unique_ptr<CChangeRecord> pChange(new CChangeRecord(CChangeRecord::Removed, &dissolved));
    pChange->Add(CChangeRecord::Reordered, &freed);
    FireChange(std::move(pChange));
    return 1;
}

int CUngroupCommandBase::Undo()
{
    std::vector<CComponent*> groups;
    CComponentList* pComponents = GetComponents();
    for (int i = 0; i < pComponents->GetSize(); ++i) {
        CComponent* pComponent = (*pComponents)[i];
        if (HasGroupType(pComponent) && GetSavedChildren(pComponent))
            groups.push_back(pComponent);
    }
    // The saved places were taken before any group was dissolved: a group
    // goes back to its place once every group in front of it is back, so the
    // foremost comes first, whatever the order of the selection.
    auto place = [this](CComponent* pGroup) {
        const int nIndex = GetSavedIndex(pGroup);
        return nIndex < 0 ? INT_MAX : nIndex;
    };
    std::stable_sort(groups.begin(), groups.end(), [&](CComponent* a, CComponent* b) { return place(a) < place(b); });
    CComponentList regrouped, members;
    for (CComponent* pGroup : groups) {
        GetReceiver()->GroupComponents(GetSavedChildren(pGroup), pGroup, GetSavedIndex(pGroup));
        regrouped.Add(pGroup);
        AppendAll(&members, GetSavedChildren(pGroup));
    }
    m_placements.Restore();
    std::unique_ptr<CChangeRecord> pChange(new CChangeRecord(CChangeRecord::Inserted, &regrouped));
    pChange->Add(CChangeRecord::Reordered, &members);
    FireChange(std::move(pChange));
    return 1;
}

CComponentList* CUngroupCommandBase::GetSavedChildren(CComponent* pGroup) const
{
    auto found = m_savedChildren.find(pGroup);
    return found == m_savedChildren.end() ? nullptr : found->second.get();
}

void CUngroupCommandBase::CopyStateTo(CUngroupCommandBase* pCopy) const
{
    for (const auto& entry : m_savedChildren) {
        std::unique_ptr<CComponentList>& pChildren = pCopy->m_savedChildren[entry.first];
        pChildren.reset(new CComponentList);
        AppendAll(pChildren.get(), entry.second.get());
    }
    m_placements.CopyTo(&pCopy->m_placements);
}

CDiagramCommand* CUngroupSelectedCommand::Clone()
{
    CUngroupSelectedCommand* pCopy = StartClone(this);
    CopyStateTo(pCopy);
    return pCopy;
}

CDiagramCommand* CUngroupCommand::Clone()
{
    CUngroupCommand* pCopy = StartClone(this);
    CopyStateTo(pCopy);
    return pCopy;
}

// ---- Make Symbol ----

CMakeSymbolCommand::CMakeSymbolCommand(IDiagramModel* pReceiver)
    : CPerComponentCommand(pReceiver), m_pDelete(new CDeleteCommand(pReceiver)),
      m_pInsert(new CInsertCommand(pReceiver))
{}

void CMakeSymbolCommand::DropBuiltParts()
{
    // A redo builds the symbol afresh: the copies and ports of the last
    // build go first, or the symbol would hold them twice.
    m_pSymbol->RemoveAllChildren();
    for (CSnapPoint* pPort : m_builtPorts) {
        for (int i = m_pSymbol->GetPortCount() - 1; i >= 0; --i) {
            if (m_pSymbol->GetPort(i) == pPort)
                m_pSymbol->RemovePort(i);
        }
    }
    m_builtPorts.clear();
}

int CMakeSymbolCommand::Execute()
{
    if (m_bBuilt) {
        // A redo brings back the very symbol the first execution built, its
        // copies and ports the same objects: the commands after it in the
        // history name them.
        ClearSavedIndices();
        SaveIndices(GetComponents());
        if (!RunParts())
            return 0;
        if (m_pSymbol->GetChildCount() > 0)
            FireChange(Exchange(false));
        return 1;
    }
    if (m_pSymbol) {
        DropBuiltParts();
    } else {
        m_pSymbol = CRefPtr<CSymbolComponent>(new CSymbolComponent);
        m_pSymbol->Create();
    }
    CString strSymbol;
    strSymbol.LoadString(IDS_TYPE_SYMBOL);
    if (GetComponentTypeText(m_pSymbol.Get()).IsEmpty())
        m_pSymbol->SetTypeName(strSymbol);
    if (GetComponentNameText(m_pSymbol.Get()).IsEmpty())
        m_pSymbol->SetName(strSymbol);
    ClearSavedIndices();
    SaveIndices(GetComponents());
    const int nPortsBefore = m_pSymbol->GetPortCount();
    GetReceiver()->BuildSymbol(GetComponents(), m_pSymbol.Get());
    for (int i = nPortsBefore; i < m_pSymbol->GetPortCount(); ++i)
        m_builtPorts.push_back(m_pSymbol->GetPort(i));
    m_pDelete->AddComponents(GetComponents());
    m_pInsert->AddComponent(m_pSymbol.Get());
    m_bBuilt = true;
    if (!RunParts())
        return 0;
    if (m_pSymbol->GetChildCount() > 0)
        FireChange(Exchange(false));
    return 1;
}

int CMakeSymbolCommand::Undo()
{
    if (!m_pSymbol || m_pSymbol->GetChildCount() == 0)
        return 1;
    if (!m_pInsert->Undo())
        return 0;
    if (!m_pDelete->Undo()) {
        // The symbol goes back in, so that the step is still whole in the
        // diagram; should that be refused too, the symbol stays out and the
        // members stay deleted, and the undo still answers that it failed.
        if (m_pInsert->Execute())
            FireChange(CChangeRecord::Inserted, m_pInsert->GetComponents());
        return 0;
    }
    FireChange(Exchange(true));
    return 1;
}

void CMakeSymbolCommand::AppendDeleted(CComponentList* pOut)
{
    if (CChangeRecord* pDeleted = m_pDelete->GetChange())
        pDeleted->AppendComponents(CChangeRecord::Removed, pOut);
}

std::unique_ptr<CChangeRecord> CMakeSymbolCommand::Exchange(bool bUndone)
{
    CComponentList members;
    AppendDeleted(&members);
    std::unique_ptr<CChangeRecord> pChange(new CChangeRecord);
    pChange->Add(bUndone ? CChangeRecord::Removed : CChangeRecord::Inserted, m_pSymbol.Get());
    pChange->Add(bUndone ? CChangeRecord::Inserted : CChangeRecord::Removed, &members);
    return pChange;
}

BOOL CMakeSymbolCommand::RunParts()
{
    // The members leave, the symbol comes in; a refusal of either leaves
    // the diagram as it was.
    if (!m_pDelete->Execute())
        return FALSE;
    if (!m_pInsert->Execute()) {
        // Should the members refuse to come back, the diagram changed after
        // all, and its listeners hear of it.
        if (!m_pDelete->Undo()) {
            CComponentList left;
            AppendDeleted(&left);
            FireChange(CChangeRecord::Removed, &left);
        }
        return FALSE;
    }
    return TRUE;
}

CDiagramCommand* CMakeSymbolCommand::Clone()
{
    CMakeSymbolCommand* pCopy = StartClone(this);
    pCopy->m_pSymbol = m_pSymbol;
    pCopy->m_builtPorts = m_builtPorts;
    pCopy->m_bBuilt = m_bBuilt;
    // Inner commands of its own, naming the same components.
    pCopy->m_pDelete->AddComponents(m_pDelete->GetComponents());
    pCopy->m_pInsert->AddComponents(m_pInsert->GetComponents());
    for (const auto& entry : *m_pDelete->GetSavedIndices())
        pCopy->m_pDelete->SetSavedIndex(entry.first, entry.second);
    return pCopy;
}

// ---- Set Background ----

int CSetBackgroundCommand::Execute()
{
    CDiagramModel* pDiagram = ReceiverDiagram(this);
    if (!pDiagram)
        return 0;
    if (m_pGroup)
        m_pGroup->RemoveAllChildren();
    else
        m_pGroup = CRefPtr<CTransformedGroup>(new CTransformedGroup);
    ClearSavedIndices();
    SaveIndices(GetComponents());
    SaveTopLevelPlacements(this, &m_placements);
    NoteTopLevelOrder(this, &m_order);
    m_pruned.NoteBefore(GetComponents());
    pDiagram->GroupComponents(GetComponents(), m_pGroup.Get(), -1);
    m_pruned.KeepBroken();
    m_pGroup->SetReferencePoint(TopLeft(m_pGroup->GetBoundsRect()));
    RECT rcPage = pDiagram->GetPageRect();
    --rcPage.right;
    --rcPage.bottom;
    m_pGroup->SetBounds(rcPage);
    pDiagram->RemoveComponent(m_pGroup.Get());
    // Kept, with a reference of the command's own, until the undo gives it
    // back to the diagram.
    m_pPrevious = CRefPtr<CComponent>(pDiagram->GetBackground());
    pDiagram->SetBackground(m_pGroup.Get(), FALSE);
    FireChange(BackgroundChange(m_pGroup.Get(), m_pPrevious.Get(), GetComponents()));
    return 1;
}

int CSetBackgroundCommand::Undo()
{
    CDiagramModel* pDiagram = ReceiverDiagram(this);
    if (!m_pGroup || !pDiagram)
        return 1;
    // The diagram takes its own reference on the earlier background; the
    // command lets go of the one it kept.
    CComponent* pPrevious = m_pPrevious.Get();
    pDiagram->SetBackground(pPrevious, FALSE);
    m_pPrevious = CRefPtr<CComponent>();
    m_pGroup->SetTransform(NewTranslation(m_pGroup->GetReferencePoint()));
    if (m_pGroup->GetChildCount() > 0) {
        pDiagram->UngroupComponent(m_pGroup.Get(), GetSavedIndices());
        RestoreTopLevelOrder(this, m_order);
        m_placements.Restore();
        m_pruned.Rejoin();
    }
    // The group stays with the command: a redo fills the very same group,
    // which keeps its id, as the other container commands do.
    FireChange(BackgroundChange(pPrevious, m_pGroup.Get(), GetComponents()));
    return 1;
}

CDiagramCommand* CSetBackgroundCommand::Clone()
{
    CSetBackgroundCommand* pCopy = StartClone(this);
    pCopy->m_pGroup = m_pGroup;
    pCopy->m_pPrevious = m_pPrevious;
    m_placements.CopyTo(&pCopy->m_placements);
    pCopy->m_pruned = m_pruned;
    pCopy->m_order = m_order;
    return pCopy;
}

// ---- Clear Background ----

int CClearBackgroundCommand::Execute()
{
    CDiagramModel* pDiagram = ReceiverDiagram(this);
    CComponent* pBackground = pDiagram ? pDiagram->GetBackground() : nullptr;
    if (!pBackground)
        return 0;
    // Held by the command until the undo gives it back: the diagram lets go
    // of it below.
    m_pBackground = CRefPtr<CComponent>(pBackground);
    m_children.RemoveAll();
    AppendAll(&m_children, pBackground->GetChildArray());
    m_placements.Clear();
    m_placements.Save(pBackground);
    m_placements.SaveChildrenOf(pBackground);
    CTransformedGroup* pGroup = dynamic_cast<CTransformedGroup*>(pBackground);
    m_ptSavedReference = pGroup ? pGroup->GetReferencePoint() : POINT{0, 0};
    if (pGroup)
        pBackground->SetTransform(NewTranslation(pGroup->GetReferencePoint()));
    pDiagram->AppendChild(pBackground);
    pDiagram->UngroupComponent(pBackground, nullptr);
    // A background that is no group to dissolve is not lost: it stays in
    // the drawing as it was drawn. An empty group has nothing to show.
    if (HasGroupType(pBackground) && pBackground->GetChildCount() == 0)
        pDiagram->RemoveComponent(pBackground);
    pDiagram->SetBackground(nullptr, FALSE);
    // The children came out; the background left the drawing, or stands
    // among them.
    const bool bStays = pDiagram->IndexOfChild(pBackground) >= 0;
    std::unique_ptr<CChangeRecord> pChange = BackgroundChange(nullptr, bStays ? nullptr : pBackground, &m_children);
    if (bStays)
        pChange->Add(CChangeRecord::Reordered, pBackground);
    FireChange(std::move(pChange));
    return 1;
}

int CClearBackgroundCommand::Undo()
{
    CDiagramModel* pDiagram = ReceiverDiagram(this);
    if (!m_pBackground || !pDiagram)
        return 0;
    CComponent* pBackground = m_pBackground.Get();
    // A background that stayed in the drawing moves back; a group that was
    // dissolved enters it again.
    const bool bStayed = pDiagram->IndexOfChild(pBackground) >= 0;
    pDiagram->GroupComponents(&m_children, pBackground, -1);
    // The background comes back exactly as it was cleared, however it had
    // been stretched over the page.
    m_placements.Restore();
    if (CTransformedGroup* pGroup = dynamic_cast<CTransformedGroup*>(pBackground))
        pGroup->SetReferencePoint(m_ptSavedReference);
    pDiagram->RemoveComponent(pBackground);
    pDiagram->SetBackground(pBackground, FALSE);
    std::unique_ptr<CChangeRecord> pChange = BackgroundChange(bStayed ? nullptr : pBackground, nullptr, &m_children);
    if (bStayed)
        pChange->Add(CChangeRecord::Reordered, pBackground);
    m_pBackground = CRefPtr<CComponent>();
    FireChange(std::move(pChange));
    return 1;
}

CDiagramCommand* CClearBackgroundCommand::Clone()
{
    CClearBackgroundCommand* pCopy = StartClone(this);
    pCopy->m_pBackground = m_pBackground;
    AppendAll(&pCopy->m_children, &m_children);
    m_placements.CopyTo(&pCopy->m_placements);
    pCopy->m_ptSavedReference = m_ptSavedReference;
    return pCopy;
}
