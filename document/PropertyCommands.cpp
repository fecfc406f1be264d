/*
 * Carries out and takes back changes to the look of components. Each command's Execute first
 * records the old state in maps keyed by component address, then makes the change and fires a
 * change record; Undo walks the component list backwards, puts the recorded state back and fires
 * again. The commands that refit texts share CDCMapping, which must be saved before Execute for
 * measuring to follow the view's mapping. Clones take the parameters and components but not the
 * recorded state, so a clone has nothing to put back until it is executed.
 */
#include "document/PropertyCommands.h"

#include <memory>
#include <unordered_set>
#include <vector>

#include "document/IDiagramModel.h"
#include "framework/DC.h"
#include "framework/MemoryDC.h"
#include "model/GeometrySnapshot.h"
#include "model/Property.h"
#include "model/PropertyIds.h"
#include "shapes/ImageComponent.h"
#include "shapes/LabelComponent.h"
#include "shapes/SymbolComponent.h"
#include "shapes/TextComponent.h"

namespace {

// Calls fn on the component and then on every descendant, depth first.
template <class F>
void ForEachInTree(CComponent* pComponent, F fn)
{
    if (!pComponent)
        return;
    fn(pComponent);
    for (int i = 0; i < pComponent->GetChildCount(); ++i)
        ForEachInTree(pComponent->GetChild(i), fn);
}

// The component, then its children from the last to the first, each with
// its own descendants the same way.
template <class F>
void ForEachInTreeReversed(CComponent* pComponent, F fn)
{
    if (!pComponent)
        return;
    // The parent still comes first; only the order of siblings is turned round. For P with
    // children A (a1, a2) and B, ForEachInTree visits P, A, a1, a2, B and this visits P, B, A, a2,
    // a1.
    fn(pComponent);
    for (int i = pComponent->GetChildCount() - 1; i >= 0; --i)
        ForEachInTreeReversed(pComponent->GetChild(i), fn);
}

// A text's frame as its own points and transform: the frame on the page
// mapped back through a group's transform could land a unit off.
std::unique_ptr<CGeometrySnapshot> SaveTextFrame(CTextComponent* pText)
{
    return std::unique_ptr<CGeometrySnapshot>(pText->SaveGeometry());
}

// Gives a text its frame back and lets its parent know of the new bounds.
// The bounds it had before stay its previous bounds, where the view repaints
// what the text covered.
void RestoreTextFrame(CTextComponent* pText, CGeometrySnapshot* pFrame)
{
    const RECT before = pText->GetBoundsRect();
    pText->RestoreGeometry(pFrame);
    pText->UpdateBounds(nullptr, TRUE);
    pText->SetPreviousBounds(before);
}

} // namespace

// ---- CDCMapping ----

void CDCMapping::Save(CDC* pDC)
{
    *this = CDCMapping();
    // The attribute DC is preferred because GDI queries go to it, while m_hDC takes the output;
    // the two can differ, as in print preview. With no handle the reset above leaves MM_TEXT.
    HDC hDC = pDC ? (pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC) : nullptr;
    if (!hDC)
        return;
    nMapMode = ::GetMapMode(hDC);
    ::GetWindowExtEx(hDC, &windowExt);
    ::GetViewportExtEx(hDC, &viewportExt);
}

void CDCMapping::GrowTexts(CComponent* pComponent) const
{
    ForEachInTree(pComponent, [this](CComponent* pEach) {
        CTextComponent* pText = dynamic_cast<CTextComponent*>(pEach);
        if (!pText)
            return;
        // A new DC for each text, so nothing selected while measuring one carries over to the
        // next. Without a DC the text keeps its frame.
        MemoryDC memory(nullptr);
        if (!memory.hdc)
            return;
        ::SetMapMode(memory.hdc, nMapMode);
        // The other modes have fixed extents and ignore these calls. For MM_ISOTROPIC the window
        // extent has to be set before the viewport extent, as GDI adjusts the viewport to keep
        // both axes at one scale.
        if (nMapMode == MM_ANISOTROPIC || nMapMode == MM_ISOTROPIC) {
            ::SetWindowExtEx(memory.hdc, windowExt.cx, windowExt.cy, nullptr);
            ::SetViewportExtEx(memory.hdc, viewportExt.cx, viewportExt.cy, nullptr);
        }
        BorrowedDC dc(memory.hdc);
        pText->GrowToText(TEXTSIZE_KEEP_CENTER, &dc.dc);
    });
}

// ---- CSetPropertiesCommand ----

CSetPropertiesCommand::CSetPropertiesCommand(IDiagramModel* pReceiver) : CDiagramCommand(pReceiver)
{
    m_nNotifyCode = NOTIFY_GEOMETRY_CHANGED;
}

CSetPropertiesCommand::CSetPropertiesCommand(IDiagramModel* pReceiver, CProperty* pValue, int nMask)
    : CSetPropertiesCommand(pReceiver)
{
    SetValue(pValue);
    m_nMask = nMask;
}

CSetPropertiesCommand::~CSetPropertiesCommand()
{
    ReleaseOldValues();
    SetValue(nullptr);
}

void CSetPropertiesCommand::SetValue(CProperty* pValue) { m_pValue = CRefPtr<CProperty>(pValue); }

void CSetPropertiesCommand::ReleaseOldValues() { m_oldValues.clear(); }

void CSetPropertiesCommand::SaveOldValues(CComponent* pComponent)
{
    const int nId = m_pValue->GetId();
    ForEachInTree(pComponent, [this, nId](CComponent* pEach) {
        CProperty* pOld = pEach->FindProperty(nId, FALSE);
        // The first value recorded for a component stays: one that is listed and is also a
        // descendant of a listed group is reached twice. The map holds a reference to the property
        // object rather than a clone, so the undo puts that very object back.
        if (!pOld || m_oldValues.count(pEach))
            return;
        m_oldValues[pEach] = CRefPtr<CProperty>(pOld);
    });
}

void CSetPropertiesCommand::RestoreOldValues(CComponent* pComponent)
{
    ForEachInTreeReversed(pComponent, [this](CComponent* pEach) {
        auto found = m_oldValues.find(pEach);
        if (found != m_oldValues.end())
            pEach->PutProperty(found->second.Get());
    });
}

int CSetPropertiesCommand::Execute()
{
    // Needed before saving, because SaveOldValues does not overwrite entries and a second run
    // would keep those of the first.
    ReleaseOldValues();
    if (m_pValue) {
        // The old values of the whole list are recorded before the receiver changes the first
        // component. With no value nothing is set, yet the change is still fired and 1 returned.
        for (int i = 0; i < m_components.GetSize(); ++i)
            SaveOldValues(m_components[i]);
        if (m_pReceiver)
            m_pReceiver->SetComponentsProperty(&m_components, m_pValue.Get(), m_nMask);
    }
    FireChange(CChangeRecord::PropertiesChanged);
    return 1;
}

int CSetPropertiesCommand::Undo()
{
    for (int i = m_components.GetSize() - 1; i >= 0; --i)
        RestoreOldValues(m_components[i]);
    // The components hold the old values again; a redo saves them afresh,
    // so the command need not keep them alive in between.
    ReleaseOldValues();
    FireChange(CChangeRecord::PropertiesChanged);
    return 1;
}

void CSetPropertiesCommand::CopyTo(CSetPropertiesCommand* pCopy) const
{
    // The copy gets a clone of the value, so a later change to one command's value does not reach
    // the other.
    pCopy->SetValue(m_pValue ? m_pValue->Clone() : nullptr);
    pCopy->m_nMask = m_nMask;
    pCopy->m_nNotifyCode = m_nNotifyCode;
    pCopy->m_bUndoable = m_bUndoable;
    pCopy->AddComponents(const_cast<CComponentList*>(&m_components));
}

CSetPropertiesCommand* CSetPropertiesCommand::Clone()
{
    CSetPropertiesCommand* pCopy = new CSetPropertiesCommand(m_pReceiver);
    CopyTo(pCopy);
    return pCopy;
}

// ---- CPropertyGroupCommand ----

CPropertyGroupCommand::CPropertyGroupCommand(IDiagramModel* pReceiver) : CSetPropertiesCommand(pReceiver) {}

void CPropertyGroupCommand::SaveTextRects(CComponent* pComponent)
{
    ForEachInTree(pComponent, [this](CComponent* pEach) {
        if (CTextComponent* pText = dynamic_cast<CTextComponent*>(pEach))
            m_textRects[pEach] = SaveTextFrame(pText);
    });
}

void CPropertyGroupCommand::RestoreTextRects(CComponent* pComponent)
{
    ForEachInTreeReversed(pComponent, [this](CComponent* pEach) {
        CTextComponent* pText = dynamic_cast<CTextComponent*>(pEach);
        auto found = m_textRects.find(pEach);
        if (pText && found != m_textRects.end())
            RestoreTextFrame(pText, found->second.get());
    });
}

int CPropertyGroupCommand::Execute()
{
    // The order matters: frames are recorded while the texts still have their old size, then the
    // base sets the value, then the texts are measured with it. Growing earlier would fit them to
    // the old font.
    m_textRects.clear();
    for (int i = 0; i < m_components.GetSize(); ++i)
        SaveTextRects(m_components[i]);
    const int nResult = CSetPropertiesCommand::Execute();
    for (int i = 0; i < m_components.GetSize(); ++i)
        m_mapping.GrowTexts(m_components[i]);
    return nResult;
}

void CPropertyGroupCommand::CollectLabelOwners(CComponentList* pOwners)
{
    // What the list holds is looked up in a set: a font given to every
    // label of a large drawing searched the whole list once per label.
    std::unordered_set<CComponent*> listed;
    // Filled with what the caller's list already holds. AppendComponentsTo passes the listed
    // components, so a symbol listed beside its own label is not added again; Undo passes an empty
    // list and gets every owner once.
    listed.reserve(static_cast<size_t>(pOwners->GetSize()));
    for (int i = 0; i < pOwners->GetSize(); ++i)
        listed.insert((*pOwners)[i]);
    for (int i = 0; i < m_components.GetSize(); ++i) {
        ForEachInTree(m_components[i], [pOwners, &listed](CComponent* pEach) {
            CLabelComponent* pLabel = dynamic_cast<CLabelComponent*>(pEach);
            CComponent* pOwner = pLabel ? pLabel->GetOwner() : nullptr;
            if (pOwner && listed.insert(pOwner).second)
                pOwners->Add(pOwner);
        });
    }
}

void CPropertyGroupCommand::AppendComponentsTo(CComponentList* pList)
{
    CSetPropertiesCommand::AppendComponentsTo(pList);
    if (pList)
        CollectLabelOwners(pList);
}

int CPropertyGroupCommand::Undo()
{
    // A symbol shrinks with its label; the bounds it had stay its previous
    // ones, where the view repaints what it covered (its handles too). Each
    // label refitted refreshes its symbol, so they are kept aside first.
    CComponentList owners;
    CollectLabelOwners(&owners);
    // Runs parallel to owners: before[i] belongs to owners[i], so owners must not change until the
    // loop below has used both.
    std::vector<RECT> before;
    for (int i = 0; i < owners.GetSize(); ++i)
        before.push_back(owners[i]->GetBoundsRect());
    // Frames go back while the new values are still set; the base undo then restores the values
    // and fires the change, when both are in place.
    for (int i = m_components.GetSize() - 1; i >= 0; --i)
        RestoreTextRects(m_components[i]);
    for (int i = 0; i < owners.GetSize(); ++i)
        owners[i]->SetPreviousBounds(before[static_cast<size_t>(i)]);
    return CSetPropertiesCommand::Undo();
}

CSetPropertiesCommand* CPropertyGroupCommand::Clone()
{
    CPropertyGroupCommand* pCopy = new CPropertyGroupCommand(m_pReceiver);
    CopyTo(pCopy);
    pCopy->m_mapping = m_mapping;
    return pCopy;
}

// ---- CEditTextCommand ----

CEditTextCommand::CEditTextCommand(IDiagramModel* pReceiver) : CDiagramCommand(pReceiver)
{
    m_nNotifyCode = NOTIFY_GEOMETRY_CHANGED;
}

int CEditTextCommand::Execute()
{
    m_oldTexts.clear();
    m_oldRects.clear();
    for (int i = 0; i < m_components.GetSize(); ++i) {
        // Looks at the listed components themselves, not their descendants: a text inside a listed
        // group is left alone unless it is listed too.
        CTextComponent* pText = dynamic_cast<CTextComponent*>(m_components[i]);
        if (!pText)
            continue;
        m_oldTexts[pText] = pText->GetText();
        m_oldRects[pText] = SaveTextFrame(pText);
        pText->SetText(m_strText);
        m_mapping.GrowTexts(pText);
    }
    if (m_pReceiver)
        m_pReceiver->SetChangedFlag(1);
    FireChange(CChangeRecord::PropertiesChanged);
    return 1;
}

int CEditTextCommand::Undo()
{
    for (int i = m_components.GetSize() - 1; i >= 0; --i) {
        CTextComponent* pText = dynamic_cast<CTextComponent*>(m_components[i]);
        if (!pText)
            continue;
        // The text goes back before the frame, so that the frame restored last has the final say
        // over the size.
        auto text = m_oldTexts.find(pText);
        if (text != m_oldTexts.end())
            pText->SetText(text->second);
        auto rect = m_oldRects.find(pText);
        if (rect != m_oldRects.end())
            RestoreTextFrame(pText, rect->second.get());
    }
    FireChange(CChangeRecord::PropertiesChanged);
    return 1;
}

CEditTextCommand* CEditTextCommand::Clone()
{
    CEditTextCommand* pCopy = new CEditTextCommand(m_pReceiver);
    pCopy->m_strText = m_strText;
    pCopy->m_mapping = m_mapping;
    pCopy->m_nNotifyCode = m_nNotifyCode;
    pCopy->m_bUndoable = m_bUndoable;
    pCopy->AddComponents(&m_components);
    return pCopy;
}

// ---- CImageTransparencyCommand ----

CImageTransparencyCommand::CImageTransparencyCommand(IDiagramModel* pReceiver) : CDiagramCommand(pReceiver) {}

int CImageTransparencyCommand::Execute()
{
    m_oldTransparent.clear();
    m_oldColors.clear();
    for (int i = 0; i < m_components.GetSize(); ++i) {
        CImageComponent* pImage = dynamic_cast<CImageComponent*>(m_components[i]);
        if (!pImage)
            continue;
        // Each setting records its old value only when it is to be changed. With a colour set and
        // no SetTransparent call, m_oldColors gets an entry per picture and m_oldTransparent stays
        // empty, so the undo leaves the flag as it is.
        if (m_bSetTransparent) {
            m_oldTransparent[pImage] = static_cast<DWORD>(pImage->GetTransparentBitmap());
            pImage->SetTransparentBitmap(m_bTransparent);
        }
        if (m_bSetColor) {
            m_oldColors[pImage] = pImage->GetTransparencyColor();
            pImage->SetTransparencyColor(m_color);
        }
    }
    FireChange(CChangeRecord::PropertiesChanged);
    return 1;
}

int CImageTransparencyCommand::Undo()
{
    for (int i = m_components.GetSize() - 1; i >= 0; --i) {
        CImageComponent* pImage = dynamic_cast<CImageComponent*>(m_components[i]);
        if (!pImage)
            continue;
        // Goes by the recorded entries rather than the m_bSet flags, so calling a setter after
        // Execute does not change what is undone.
        auto flag = m_oldTransparent.find(pImage);
        if (flag != m_oldTransparent.end())
            pImage->SetTransparentBitmap(static_cast<BOOL>(flag->second));
        auto color = m_oldColors.find(pImage);
        if (color != m_oldColors.end())
            pImage->SetTransparencyColor(color->second);
    }
    FireChange(CChangeRecord::PropertiesChanged);
    return 1;
}

CImageTransparencyCommand* CImageTransparencyCommand::Clone()
{
    CImageTransparencyCommand* pCopy = new CImageTransparencyCommand(m_pReceiver);
    pCopy->m_bTransparent = m_bTransparent;
    pCopy->m_color = m_color;
    // The m_bSet flags go along with the values; without them the clone's Execute would skip both
    // settings.
    pCopy->m_bSetTransparent = m_bSetTransparent;
    pCopy->m_bSetColor = m_bSetColor;
    pCopy->m_nNotifyCode = m_nNotifyCode;
    pCopy->m_bUndoable = m_bUndoable;
    pCopy->AddComponents(&m_components);
    return pCopy;
}
