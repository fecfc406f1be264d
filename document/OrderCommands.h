// Bring to Front, Send to Back, Bring Forward and Send Backward.
#pragma once

#include "document/CommandTypes.h"
#include "document/PerComponentCommand.h"

class CChangeOrderCommand : public CPerComponentCommand {
public:
    enum { BringToFront = 0, SendToBack = 1, BringForward = 2, SendBackward = 3 };

    explicit CChangeOrderCommand(IDiagramModel* pReceiver, int nKind = BringToFront)
        : CPerComponentCommand(pReceiver), m_nKind(nKind)
    {}

    int GetTypeID() override { return CMDTYPE_CHANGE_ORDER; }
    // Notes where the components stand, then reorders the diagram's
    // children. Always 1.
    [[nodiscard]] int Execute() override;
    // Puts every component back at its saved index. Always 1.
    [[nodiscard]] int Undo() override;

    void SetKind(int nKind) { m_nKind = nKind; }
    int GetKind() const { return m_nKind; }

private:
    int m_nKind;
};

// Moves the listed components inside the parent's child array so that each
// stands at its index again, in ascending index order; the others keep
// their order. Only the array and the children's index fields change: the
// components never leave the parent.
void RestoreChildOrder(CComponent* pParent, const CComponentIndexMap& indices, CComponentList* pList);
