// The diagram's style operations that go through the command history.
#include "document/DiagramModel.h"

#include "document/StyleCommands.h"
#include "model/ComponentText.h"

namespace {

// Adds to the command every editable component whose style is named so.
void CollectStyleUsers(CDiagramModel& diagram, CDiagramCommand* pCommand, const CString& strName)
{
    CComponentList editable;
    diagram.CollectComponents(&editable, nullptr);
    for (int i = 0; i < editable.GetSize(); ++i) {
        if (editable[i] && GetStyleName(editable[i]) == strName)
            pCommand->AddComponent(editable[i]);
    }
}

// A command the history did not take is still ours to delete.
void RunStyleCommand(CDiagramModel& diagram, CDiagramCommand* pCommand)
{
    if (!diagram.ExecuteCommand(pCommand))
        delete pCommand;
}

} // namespace

void CDiagramModel::DeleteStyle(CStyle* pStyle)
{
    if (!pStyle)
        return;
    CStyleDeleteCommand* pCommand = new CStyleDeleteCommand(this);
    CollectStyleUsers(*this, pCommand, pStyle->GetName());
    pCommand->AddStyle(pStyle->Clone());
    RunStyleCommand(*this, pCommand);
}

void CDiagramModel::UpdateStyle(CStyle* pListStyle, CStyle* pEdited)
{
    if (!pEdited)
        return;
    CStyleUpdateCommand* pCommand = new CStyleUpdateCommand(this);
    CollectStyleUsers(*this, pCommand, pEdited->GetName());
    pCommand->AddStyle(pEdited->Clone());
    RunStyleCommand(*this, pCommand);
    if (pListStyle)
        pListStyle->SetProperties(*pEdited);
}
