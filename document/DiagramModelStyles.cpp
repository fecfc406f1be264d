// The diagram's style operations that go through the command history.
#include "document/DiagramModel.h"

#include <memory>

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

} // namespace

void CDiagramModel::DeleteStyle(CStyle* pStyle)
{
    if (!pStyle)
        return;
    auto pCommand = std::make_unique<CStyleDeleteCommand>(this);
    CollectStyleUsers(*this, pCommand.get(), pStyle->GetName());
    pCommand->AddStyle(pStyle->Clone());
    // A refused delete leaves the style and its users as they were.
    static_cast<void>(RunCommand(*this, std::move(pCommand)));
}

void CDiagramModel::UpdateStyle(CStyle* pListStyle, CStyle* pEdited)
{
    if (!pEdited)
        return;
    auto pCommand = std::make_unique<CStyleUpdateCommand>(this);
    CollectStyleUsers(*this, pCommand.get(), pEdited->GetName());
    pCommand->AddStyle(pEdited->Clone());
    // The list's style follows only a change the diagram took.
    if (RunCommand(*this, std::move(pCommand)) && pListStyle)
        pListStyle->SetProperties(*pEdited);
}
