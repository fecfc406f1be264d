/*
 * Carries a changed or deleted style to its components by running a macro of property commands.
 * Components have to be added before AddStyle, because each property command is given the
 * component list as it stands at that moment. An update just runs the macro. A deletion also
 * changes the diagram's style list, before the macro is executed and again before it is undone, so
 * that the names the macro sets are already in the list.
 */
#include "document/StyleCommands.h"

#include <memory>

#include "document/DiagramModel.h"
#include "document/PropertyCommands.h"
#include "document/Style.h"
#include "model/PropertyIds.h"
#include "model/StringProperty.h"

namespace {

// Of an Orientation value a style gives only the first field, ControlPoint.
const int OrientationStyleMask = 1;
const int WholeValueMask = 0x0FFFFFFF;

} // namespace

// ---- CStyleCommandBase ----

CStyleCommandBase::CStyleCommandBase(CDiagramModel* pDiagram)
    : CDiagramCommand(pDiagram), m_pDiagram(pDiagram), m_macro(pDiagram)
{}

CStyleCommandBase::~CStyleCommandBase() { ClearStyles(); }

void CStyleCommandBase::ClearStyles()
{
    // The components added to the command are left alone; only the style copies and the commands
    // built from them go.
    for (int i = m_styles.GetSize() - 1; i >= 0; --i)
        delete m_styles[i];
    m_styles.RemoveAll();
    m_macro.ClearSubCommands();
}

CStyle* CStyleCommandBase::GetStyle(int nIndex)
{
    return nIndex >= 0 && nIndex < m_styles.GetSize() ? m_styles[nIndex] : nullptr;
}

// Gives access to the list entry itself. A style the caller puts there becomes the command's own,
// since ClearStyles deletes whatever the slot holds.
CStyle** CStyleCommandBase::GetStyleSlot(int nIndex)
{
    return nIndex >= 0 && nIndex < m_styles.GetSize() ? &m_styles[nIndex] : nullptr;
}

void CStyleCommandBase::KeepStyle(CStyle* pStyleCopy) { m_styles.Add(pStyleCopy); }

void CStyleCommandBase::AddPropertyCommand(CProperty* pValue, int nMask)
{
    // The unique_ptr holds the command until the macro takes it, so that an exception from
    // AddComponents does not leak it.
    std::unique_ptr<CSetPropertiesCommand> command(new CSetPropertiesCommand(m_pReceiver, pValue, nMask));
    command->AddComponents(&m_components);
    m_macro.AddSubCommand(command.release());
}

// ---- CStyleUpdateCommand ----

void CStyleUpdateCommand::AddStyle(CStyle* pStyleCopy)
{
    if (!pStyleCopy)
        return;
    KeepStyle(pStyleCopy);
    CPropertyValueList* pValues = pStyleCopy->GetProperties();
    for (int i = 0; i < pValues->GetSize(); ++i) {
        CProperty* pValue = (*pValues)[i];
        // The command owns the value it is given, so it gets a clone; the original stays with the
        // kept style copy.
        if (pValue)
            AddPropertyCommand(pValue->Clone(),
                               pValue->GetId() == PROPID_ORIENTATION ? OrientationStyleMask : WholeValueMask);
    }
}

int CStyleUpdateCommand::Execute() { return m_macro.Execute(); }

int CStyleUpdateCommand::Undo() { return m_macro.Undo(); }

// ---- CStyleDeleteCommand ----

void CStyleDeleteCommand::AddStyle(CStyle* pStyleCopy)
{
    if (!pStyleCopy)
        return;
    KeepStyle(pStyleCopy);
    // The name is settled when the command runs: the first style left once
    // the kept ones are gone, so that deleting the first style does not
    // leave its users naming it.
    AddPropertyCommand(new CStringProperty(PROPID_STYLE), 0xFFFF);
}

CString CStyleDeleteCommand::ChooseRemainingStyle()
{
    // The kept styles must already be out of the list, or the name of one of them could be chosen.
    // With Basic, Red and Blue in the list and Basic deleted, the answer is Red.
    CStyleList* pList = m_pDiagram->GetStyles();
    for (int i = 0; i < pList->GetSize(); ++i) {
        if ((*pList)[i])
            return (*pList)[i]->GetName();
    }
    // Components must never name a style that is not in the list: with
    // none left the diagram gets its default style back.
    m_pAddedDefault = new CStyle(nullptr);
    pList->Add(m_pAddedDefault);
    return m_pAddedDefault->GetName();
}

int CStyleDeleteCommand::Execute()
{
    // The list part runs first because it writes the new style name into the macro's commands.
    RemoveKeptStyles();
    if (!m_macro.Execute()) {
        PutStylesBack();
        return 0;
    }
    return 1;
}

int CStyleDeleteCommand::Undo()
{
    // The styles return before the macro sets their names on the components again. If the macro
    // fails, they are taken out once more.
    PutStylesBack();
    if (!m_macro.Undo()) {
        RemoveKeptStyles();
        return 0;
    }
    return 1;
}

void CStyleDeleteCommand::RemoveKeptStyles()
{
    CStyleList* pList = m_pDiagram->GetStyles();
    for (int i = 0; i < m_styles.GetSize(); ++i) {
        // The kept styles are copies, so their counterparts in the diagram's list are found by
        // name, not by pointer. Only the first match for each kept style is removed.
        const CString strName = m_styles[i]->GetName();
        for (int j = 0; j < pList->GetSize(); ++j) {
            CStyle* pStyle = (*pList)[j];
            if (pStyle && pStyle->HasName(strName)) {
                pList->RemoveAt(j, 1);
                delete pStyle;
                break;
            }
        }
    }
    // ChooseRemainingStyle sets this only when it adds a default, so a pointer from an earlier run
    // must not survive here.
    m_pAddedDefault = nullptr;
    const CString strRemaining = ChooseRemainingStyle();
    // The name is written afresh on each run, since an undo changes the list's order: Basic, Red,
    // Blue with Basic deleted comes back as Red, Blue, Basic.
    for (int i = 0; i < m_macro.GetSubCommandList()->GetSize(); ++i) {
        CSetPropertiesCommand* pCommand = dynamic_cast<CSetPropertiesCommand*>(m_macro.GetSubCommand(i));
        if (pCommand && pCommand->GetValue())
            pCommand->GetValue()->SetText(strRemaining);
    }
}

void CStyleDeleteCommand::PutStylesBack()
{
    CStyleList* pList = m_pDiagram->GetStyles();
    if (m_pAddedDefault) {
        // The default is deleted only while the list still holds it; otherwise the pointer is
        // merely forgotten.
        const int nIndex = pList->IndexOf(m_pAddedDefault);
        if (nIndex >= 0) {
            pList->RemoveAt(nIndex, 1);
            delete m_pAddedDefault;
        }
        m_pAddedDefault = nullptr;
    }
    // The list owns and deletes its styles, so it gets clones, and the command keeps its own
    // copies for the next run.
    for (int i = 0; i < m_styles.GetSize(); ++i)
        pList->Add(m_styles[i]->Clone());
}
