/*
 * Builds its property sub-commands only when executed, from the layer values set by then, hands
 * them the macro's components and leaves the running to CMacroCommand.
 */
#include "document/FormatMacroCommand.h"

#include "document/PropertyCommands.h"
#include "model/IntProperty.h"
#include "model/NumberProperty.h"
#include "model/PropertyIds.h"

namespace {

const int WholeValueMask = 0x0FFFFFFF;

} // namespace

int CFormatMacroCommand::Execute()
{
    if (m_nLayer != NoLayer) {
        CNumberProperty* pLayer = new CNumberProperty(PROPID_LAYER);
        pLayer->SetValue(m_nLayer);
        AddSubCommand(new CSetPropertiesCommand(m_pReceiver, pLayer, WholeValueMask));
    }
    // NoFlags is negative, so this one test covers it too.
    if (m_nFlags >= 0) {
        CIntProperty* pFlags = new CIntProperty(PROPID_LAYER_FLAGS);
        pFlags->SetValue(m_nFlags);
        AddSubCommand(new CSetPropertiesCommand(m_pReceiver, pFlags, WholeValueMask));
    }
    // The sub-commands just appended know no components yet and would change nothing without this
    // step.
    for (int i = 0; i < GetSubCommandList()->GetSize(); ++i) {
        if (CDiagramCommand* pCommand = GetSubCommand(i))
            pCommand->AddComponents(&m_components);
    }
    return CMacroCommand::Execute();
}
