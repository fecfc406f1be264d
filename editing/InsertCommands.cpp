/*
 * Carries out the commands that make a symbol of the selection and add a label to a symbol, and
 * enables them to suit the selection. A new label belongs to its symbol first, then gets its
 * default properties and position, and only then goes through the controller's insert step, so a
 * failed step has to detach it again.
 */
#include "editing/InsertCommands.h"

#include "document/DiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/ViewportDC.h"
#include "framework/CmdUI.h"
#include "framework/Rect.h"
#include "model/RefPtr.h"
#include "resources/res_app.h"
#include "resources/res_editing.h"
#include "resources/res_toolbars.h"
#include "shapes/LabelComponent.h"
#include "shapes/SymbolComponent.h"

BEGIN_MESSAGE_MAP(CInsertCommands, CControllerCommandTarget)
// clang-format off
ON_COMMAND(ID_INSERT_MAKE_SYMBOL, &ThisClass::OnInsertMakeSymbol)
ON_UPDATE_COMMAND_UI(ID_INSERT_MAKE_SYMBOL, &ThisClass::OnUpdateInsertMakeSymbol)
ON_COMMAND(ID_INSERT_LABEL, &ThisClass::OnInsertLabel)
ON_UPDATE_COMMAND_UI(ID_INSERT_LABEL, &ThisClass::OnUpdateInsertLabel)
// clang-format on
END_MESSAGE_MAP()

void CInsertCommands::OnInsertMakeSymbol() { m_controller.MakeSymbol(m_controller.m_selection.GetList()); }

void CInsertCommands::OnUpdateInsertMakeSymbol(CCmdUI* pCmdUI)
{
    const CUpdateFacts facts = GetFacts();
    bool bAlready = false;
    if (facts.nSelected == 1) {
        CComponent* pOnly = m_controller.m_selection[0];
        // Only a lone symbol or label is refused; two selected symbols can still be made into one.
        bAlready = dynamic_cast<CSymbolComponent*>(pOnly) || dynamic_cast<CLabelComponent*>(pOnly);
    }
    pCmdUI->Enable(facts.bEdit && facts.nSelected >= 1 && !bAlready);
}

void CInsertCommands::OnInsertLabel()
{
    // Only the first selected component is looked at. If it is not a symbol the cast gives null,
    // and AddSymbolLabel then does nothing.
    CSymbolComponent* pSymbol = m_controller.m_selection.GetSize() > 0 ? dynamic_cast<CSymbolComponent*>(m_controller.m_selection[0]) : nullptr;
    AddSymbolLabel(m_controller, pSymbol);
}

CLabelComponent* CInsertCommands::AddSymbolLabel(CDiagramController& controller, CSymbolComponent* pSymbol,
                                                 const POINT* pCentre)
{
    if (!pSymbol || !controller.m_pViewport)
        return nullptr;
    CRefPtr<CLabelComponent> pLabel;
    {
        // The DC is needed only while the label is created, and the block releases it before the
        // later steps.
        CViewportDC dc(controller.m_pViewport, 1);
        pLabel = CRefPtr<CLabelComponent>(pSymbol->AddLabel("Label", &dc));
    }
    if (!pLabel)
        return nullptr;
    controller.ApplyDefaultProperties(pLabel.Get());
    MakeLabelFrameless(pLabel.Get());
    if (pCentre) {
        CRect bounds(pLabel->GetBoundsRect());
        bounds.NormalizeRect();
        // Moves the label by the distance between the two centres. Bounds from (0,0) to (40,20)
        // have their centre at (20,10), so a wanted centre of (100,50) gives an offset of (80,40).
        pLabel->OffsetSpacing(pCentre->x - (bounds.left + bounds.right) / 2, pCentre->y - (bounds.top + bounds.bottom) / 2);
    }
    // The symbol took the label in before the step ran: a step that did
    // not run leaves no label behind outside the history.
    if (!controller.InsertComponent(pLabel.Get(), 0)) {
        pSymbol->DetachLabel(pLabel.Get());
        return nullptr;
    }
    return pLabel.Get();
}

void CInsertCommands::OnUpdateInsertLabel(CCmdUI* pCmdUI)
{
    const CUpdateFacts facts = GetFacts();
    // The count is tested before the cast, so an empty selection is never indexed.
    pCmdUI->Enable(facts.bEdit && facts.bWritable && facts.nSelected == 1 &&
                   dynamic_cast<CSymbolComponent*>(m_controller.m_selection[0]) != nullptr);
}
