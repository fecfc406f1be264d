/*
 * Carries out geometry changes through the receiver and then tells the listeners. The commands
 * differ in how they go back: a move by an inverse with the opposite offset, rotation and scaling
 * by snapshots taken at each execution, sizing and spacing by snapshots taken when a component is
 * added. Alignment is a macro of moves kept parallel to its component list. Clones take the saved
 * geometry along, so they can undo what the original did.
 */
#include "document/GeometryCommands.h"

#include "document/AlignmentOffset.h"
#include "document/IDiagramModel.h"
#include "document/ReversedComponents.h"
#include "model/Geometry.h"
#include "model/PointerMap.h"
#include "shapes/SymbolComponent.h"

void AppendWithConnectedSymbols(CComponentList* pComponents, CComponentList* pList)
{
    if (!pList)
        return;
    pList->EnsureCapacity(pList->GetSize() + pComponents->GetSize());
    for (int i = 0; i < pComponents->GetSize(); ++i)
        pList->Add((*pComponents)[i]);
    // One set answers for the whole list what a search of it answered for
    // each connection: a move of thousands of connected symbols stays linear.
    CComponentSet listed(pList->GetData(), pList->GetData() + pList->GetSize());
    // Runs only after all the components are in the set, so a symbol that is itself being changed
    // is already known when a connected neighbour leads to it.
    for (int i = 0; i < pComponents->GetSize(); ++i) {
        if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>((*pComponents)[i]))
            pSymbol->CollectConnectedSymbols(pList, &listed);
    }
}

// ---- Move ----

CMoveCommand::CMoveCommand(IDiagramModel* pReceiver) : CDiagramCommand(pReceiver) { m_nNotifyCode = 2; }

int CMoveCommand::Execute()
{
    // Whether the set fits the page at all does not matter: a set larger
    // than the page moves by the offset as asked.
    if (m_bKeepInPage)
        m_pReceiver->ConstrainOffsetToPage(GetComponents(), &m_dx, &m_dy, nullptr);
    // The offset may have been cut by the step before. If 50 was asked and 30 is left, m_dx is now
    // 30 and the inverse moves by -30.
    m_pReceiver->MoveComponents(GetComponents(), m_dx, m_dy);
    FireChange(CChangeRecord::PropertiesChanged);
    return 1;
}

CDiagramCommand* CMoveCommand::CreateInverse()
{
    CMoveCommand* pInverse = new CMoveCommand(m_pReceiver);
    pInverse->SetOffset(-m_dx, -m_dy);
    // With the page limit on, the way back could stop short for a component that stood outside the
    // page before the move.
    pInverse->m_bKeepInPage = false;
    AppendComponentsInReverse(&pInverse->m_components, GetComponents());
    return pInverse;
}

void CMoveCommand::AppendComponentsTo(CComponentList* pList) { AppendWithConnectedSymbols(GetComponents(), pList); }

CDiagramCommand* CMoveCommand::Clone()
{
    CMoveCommand* pClone = new CMoveCommand(m_pReceiver);
    pClone->SetOffset(m_dx, m_dy);
    pClone->m_bKeepInPage = m_bKeepInPage;
    pClone->AddComponents(GetComponents());
    return pClone;
}

// ---- Rotate ----

CRotateCommand::CRotateCommand(IDiagramModel* pReceiver) : CDiagramCommand(pReceiver) { m_nNotifyCode = 2; }

void CRotateCommand::SetAspect(int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0)
        return;
    m_nAspectWidth = nWidth;
    m_nAspectHeight = nHeight;
}

int CRotateCommand::Execute()
{
    // Both records are taken afresh before anything turns, so undo after a redo returns to where
    // that redo started.
    m_centres.clear();
    m_snapshots.Clear();
    CComponentList* pList = GetComponents();
    m_snapshots.TakeAll(pList);
    for (int i = 0; i < pList->GetSize(); ++i) {
        float cx = 0, cy = 0;
        (*pList)[i]->GetAnchorPointF(HANDLE_CENTER, &cx, &cy);
        m_centres[(*pList)[i]] = std::make_pair(cx, cy);
    }
    m_pReceiver->RotateComponents(pList, m_nAngle, m_nAspectWidth, m_nAspectHeight);
    FireChange(CChangeRecord::PropertiesChanged);
    return 1;
}

int CRotateCommand::Undo()
{
    CComponentList* pList = GetComponents();
    // This restores the components that have a snapshot; the loops below serve those without one.
    m_snapshots.RestoreAll(pList);
    // The rotation back is not constrained: it returns to where the
    // constrained rotation started.
    CPointerMap visited;
    // The connections of all listed symbols are entered before the first one turns, so that a
    // connection between two of them is not dragged by either.
    for (int i = 0; i < pList->GetSize(); ++i) {
        if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>((*pList)[i]))
            visited.AddSymbolConnections(pSymbol);
    }
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        // Already restored above; turning it as well would rotate it twice.
        if (m_snapshots.Has(pComponent))
            continue;
        float cx = 0, cy = 0;
        auto found = m_centres.find(pComponent);
        if (found != m_centres.end()) {
            cx = found->second.first;
            cy = found->second.second;
        } else {
            pComponent->GetAnchorPointF(HANDLE_CENTER, &cx, &cy);
        }
        // For an angle of 900, which is 90 degrees, the component turns by -900 about the centre
        // found.
        pComponent->Rotate(-m_nAngle, cx, cy, m_nAspectWidth, m_nAspectHeight);
        if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pComponent))
            pSymbol->CollectConnectionGraph(&visited);
    }
    FireChange(CChangeRecord::PropertiesChanged);
    return 1;
}

void CRotateCommand::AppendComponentsTo(CComponentList* pList) { AppendWithConnectedSymbols(GetComponents(), pList); }

void CRotateCommand::RemoveComponent(CComponent* pComponent)
{
    // The records are keyed by the component's pointer and go before the base class lets go of it.
    // A leftover entry could match another component later created at the same address.
    m_snapshots.Drop(pComponent);
    m_centres.erase(pComponent);
    CDiagramCommand::RemoveComponent(pComponent);
}

CDiagramCommand* CRotateCommand::Clone()
{
    CRotateCommand* pClone = new CRotateCommand(m_pReceiver);
    pClone->m_nAngle = m_nAngle;
    pClone->m_nAspectWidth = m_nAspectWidth;
    pClone->m_nAspectHeight = m_nAspectHeight;
    pClone->AddComponents(GetComponents());
    // The clone has not been executed itself, so its undo depends on these copies.
    pClone->m_centres = m_centres;
    pClone->m_snapshots.CopyFrom(m_snapshots);
    return pClone;
}

// ---- Scale ----

CScaleCommand::CScaleCommand(IDiagramModel* pReceiver) : CDiagramCommand(pReceiver) { m_nNotifyCode = 2; }

int CScaleCommand::Execute()
{
    // Taken anew at each run, so undo goes back to the start of the latest one.
    m_snapshots.Clear();
    m_snapshots.TakeAll(GetComponents());
    m_pReceiver->ScaleComponents(GetComponents(), m_sx, m_sy, m_nHandle);
    FireChange(CChangeRecord::PropertiesChanged);
    return 1;
}

int CScaleCommand::Undo()
{
    m_snapshots.RestoreAll(GetComponents());
    FireChange(CChangeRecord::PropertiesChanged);
    return 1;
}

CDiagramCommand* CScaleCommand::CreateInverse()
{
    // A factor of 0 has no reciprocal; such a scale can be taken back only through Undo and its
    // snapshots.
    if (m_sx == 0.0f || m_sy == 0.0f)
        return nullptr;
    CScaleCommand* pInverse = new CScaleCommand(m_pReceiver);
    // Factors of 2 and -0.5 give 0.5 and -2: the sign survives, so a flipped axis is flipped
    // again.
    pInverse->SetFactors(1.0f / m_sx, 1.0f / m_sy);
    pInverse->SetHandle(FlipHandleCode(m_sx, m_sy, m_nHandle));
    AppendComponentsInReverse(&pInverse->m_components, GetComponents());
    return pInverse;
}

void CScaleCommand::AppendComponentsTo(CComponentList* pList) { AppendWithConnectedSymbols(GetComponents(), pList); }

void CScaleCommand::RemoveComponent(CComponent* pComponent)
{
    m_snapshots.Drop(pComponent);
    CDiagramCommand::RemoveComponent(pComponent);
}

CDiagramCommand* CScaleCommand::Clone()
{
    CScaleCommand* pClone = new CScaleCommand(m_pReceiver);
    pClone->SetFactors(m_sx, m_sy);
    pClone->SetHandle(m_nHandle);
    pClone->AddComponents(GetComponents());
    // Lets the clone undo the original's scaling without having run.
    pClone->m_snapshots.CopyFrom(m_snapshots);
    return pClone;
}

// ---- Align ----

CAlignCommand::CAlignCommand(IDiagramModel* pReceiver) : CMacroCommand(pReceiver) {}

void CAlignCommand::AddComponent(CComponent* pComponent)
{
    // Looked up, not searched: an alignment of thousands is built in one
    // pass.
    if (!pComponent || HoldsComponent(pComponent))
        return;
    // The component and its move are both appended at the end, which gives them the same index. A
    // duplicate let through above would break this pairing.
    CDiagramCommand::AddComponent(pComponent);
    CMoveCommand* pMove = new CMoveCommand(m_pReceiver);
    pMove->AddComponent(pComponent);
    AddSubCommand(pMove);
}

void CAlignCommand::RemoveComponent(CComponent* pComponent)
{
    // The index must be found before the base class removes the component, because it also names
    // the move to delete.
    const int nIndex = GetComponents()->IndexOf(pComponent);
    if (nIndex < 0)
        return;
    CCommandList* pMoves = GetSubCommandList();
    if (nIndex < pMoves->GetSize()) {
        delete (*pMoves)[nIndex];
        pMoves->RemoveAt(nIndex, 1);
    }
    CDiagramCommand::RemoveComponent(pComponent);
}

int CAlignCommand::Execute()
{
    CComponentList* pList = GetComponents();
    // An empty list has no last component to align with, and this counts as done.
    if (pList->GetSize() == 0)
        return 1;
    CComponent* pDominant = (*pList)[pList->GetSize() - 1];
    RECT r;
    pDominant->GetBoundsInterface()->GetRect(&r);
    CCommandList* pMoves = GetSubCommandList();
    // The offsets are all computed before any move runs. Aligning left edges, a component at 40
    // with the dominant one at 100 gets an offset of 60 across.
    for (int i = 0; i < pList->GetSize() && i < pMoves->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        // The dominant component is the last in the list and stays where it is, so its own move
        // gets no new offset.
        if (pComponent == pDominant)
            break;
        RECT b;
        pComponent->GetBoundsInterface()->GetRect(&b);
        // A component in place keeps the offset its move had.
        const SIZE offset = AlignmentOffset(r, b, m_nMode);
        // The cast relies on the sub-commands being the moves that AddComponent appended.
        if (offset.cx != 0 || offset.cy != 0)
            static_cast<CMoveCommand*>((*pMoves)[i])->SetOffset(offset.cx, offset.cy);
    }
    // The moves keep their default page limit, so a component may stop short of the alignment at
    // the page's edge.
    return CMacroCommand::Execute();
}

// ---- Commands that put saved geometry back ----

CSnapshotCommand::CSnapshotCommand(IDiagramModel* pReceiver) : CDiagramCommand(pReceiver) { m_nNotifyCode = 2; }

void CSnapshotCommand::AddComponent(CComponent* pComponent)
{
    // The geometry is noted at this moment, so components must be added before they are changed.
    // The base class goes first, because a component it did not take into the list gets no
    // snapshot.
    CDiagramCommand::AddComponent(pComponent);
    if (pComponent && HoldsComponent(pComponent))
        m_snapshots.Take(pComponent);
}

void CSnapshotCommand::RemoveComponent(CComponent* pComponent)
{
    m_snapshots.Drop(pComponent);
    CDiagramCommand::RemoveComponent(pComponent);
}

int CSnapshotCommand::Undo()
{
    // Unlike rotation and scaling, a second execution does not renew the snapshots, so undo goes
    // back past both.
    m_snapshots.RestoreAll(GetComponents());
    FireChange(CChangeRecord::PropertiesChanged);
    return 1;
}

void CSnapshotCommand::CopySnapshotsTo(CSnapshotCommand* pClone) const { pClone->m_snapshots.CopyFrom(m_snapshots); }

int CSameSizeCommand::Execute()
{
    const bool bWidth = m_nWidth != Unchanged;
    const bool bHeight = m_nHeight != Unchanged;
    // A side left at Unchanged must not reach the receiver as a size of -1, hence a separate call
    // for each combination.
    if (bWidth && bHeight)
        m_pReceiver->SetComponentsSize(GetComponents(), SIZE{m_nWidth, m_nHeight}, m_nHandle);
    else if (bWidth)
        m_pReceiver->SetComponentsWidth(GetComponents(), m_nWidth, m_nHandle);
    else if (bHeight)
        m_pReceiver->SetComponentsHeight(GetComponents(), m_nHeight, m_nHandle);
    // Listeners are told even when both sides are Unchanged and no component was touched.
    FireChange(CChangeRecord::PropertiesChanged);
    return 1;
}

CDiagramCommand* CSameSizeCommand::Clone()
{
    CSameSizeCommand* pClone = new CSameSizeCommand(m_pReceiver);
    pClone->m_nWidth = m_nWidth;
    pClone->m_nHeight = m_nHeight;
    pClone->m_nHandle = m_nHandle;
    pClone->AddComponents(GetComponents());
    // Copied last: adding a component notes its present geometry, while the clone must return to
    // what the original saved.
    CopySnapshotsTo(pClone);
    return pClone;
}

int CSpaceEvenlyCommand::Execute()
{
    // The axes are handled one after the other and independently; ModeNone leaves an axis alone.
    // ModeFixedGap with a gap of 10 stacks the components 10 apart, while ModeEven ignores the
    // gap.
    if (m_nHorzMode == ModeFixedGap)
        m_pReceiver->StackAcross(GetComponents(), m_nHorzGap);
    else if (m_nHorzMode == ModeEven)
        m_pReceiver->SpaceAcross(GetComponents());
    if (m_nVertMode == ModeFixedGap)
        m_pReceiver->StackDown(GetComponents(), m_nVertGap);
    else if (m_nVertMode == ModeEven)
        m_pReceiver->SpaceDown(GetComponents());
    FireChange(CChangeRecord::PropertiesChanged);
    return 1;
}

CDiagramCommand* CSpaceEvenlyCommand::Clone()
{
    CSpaceEvenlyCommand* pClone = new CSpaceEvenlyCommand(m_pReceiver);
    pClone->m_nHorzMode = m_nHorzMode;
    pClone->m_nVertMode = m_nVertMode;
    pClone->m_nHorzGap = m_nHorzGap;
    pClone->m_nVertGap = m_nVertGap;
    pClone->AddComponents(GetComponents());
    // As in CSameSizeCommand, the original's snapshots come after the components.
    CopySnapshotsTo(pClone);
    return pClone;
}
