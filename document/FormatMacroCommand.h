// Moves components to a layer: the layer number and the layer's flags are
// set through property commands that the execution appends to the macro.
#pragma once

#include "document/MacroCommand.h"

class CFormatMacroCommand : public CMacroCommand {
public:
    enum : int { NoLayer = -1, NoFlags = static_cast<int>(0x80000000) };

    explicit CFormatMacroCommand(IDiagramModel* pReceiver) : CMacroCommand(pReceiver) {}

    int GetTypeID() override { return CMDTYPE_FORMAT_MACRO; }
    // Appends a command for the layer number and one for the flags (each
    // only when set), then runs every sub-command over this command's
    // components. A redo appends another pair; the undo, running all of
    // them backwards, still ends on the values of before the first run.
    [[nodiscard]] int Execute() override;

    void SetLayerName(LPCSTR pszName) { m_strLayerName = pszName ? pszName : ""; }
    const CString& GetLayerName() const { return m_strLayerName; }
    void SetLayerNumber(int nLayer) { m_nLayer = nLayer; }
    int GetLayerNumber() const { return m_nLayer; }
    // A value of 0 or more is applied.
    void SetLayerFlags(int nFlags) { m_nFlags = nFlags; }
    int GetLayerFlags() const { return m_nFlags; }

private:
    CString m_strLayerName;
    int m_nLayer = NoLayer;
    int m_nFlags = NoFlags;
};
