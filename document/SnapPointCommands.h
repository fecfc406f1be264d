// Commands that give a symbol new snap points as ports and take them away
// again. The two are each other's inverse: the removal notes where each snap
// point stood among the symbol's children, and the addition that undoes it
// puts it back there.
#pragma once

#include <vector>

#include "document/CommandTypes.h"
#include "document/PerComponentCommand.h"
#include "document/PortJoins.h"
#include "framework/String.h"
#include "model/RefPtr.h"
#include "model/Transform.h"

class CSnapPoint;
class CSymbolComponent;

// What both commands share: the symbol, held for the command's life. The
// saved-index map of the base holds positions among the symbol's children
// here, not among the diagram's.
class CSnapPointCommand : public CPerComponentCommand {
public:
    explicit CSnapPointCommand(IDiagramModel* pReceiver) : CPerComponentCommand(pReceiver) {}

    // Releases the symbol held before and holds the new one.
    void SetSymbol(CSymbolComponent* pSymbol) { m_symbol = CRefPtr<CSymbolComponent>(pSymbol); }
    CSymbolComponent* GetSymbol() const { return m_symbol.Get(); }

protected:
    // The same symbol, saved indices and snap points (in reverse order when
    // asked) given to another command of this family.
    void CopyTo(CSnapPointCommand* pOther, bool bReverse);
    // Tells the listeners what the command did: the snap points that
    // entered or left the drawing (as the kind says), those that moved
    // between the symbol and another parent, and the symbol's change.
    void FireSnapPointChange(CChangeRecord::Kind kind, CComponentList* pEnteredOrLeft, CComponentList* pMoved);

    // The connections a removal took out with its snap points, for the
    // addition that undoes it to list again.
    CUnlistedConnections m_unlisted;

    // Where a snap point stood before an addition took it from another
    // parent (a snap point standing alone on the page, say), and how: the
    // removal that undoes the addition gives it back to that parent as it
    // was.
    struct CFormerPlace {
        CRefPtr<CSnapPoint> snapPoint;
        CComponent* pParent;
        // The parent is held unless it is the diagram, whose history holds
        // the command: that would keep both alive for ever.
        CRefPtr<CComponent> heldParent;
        int nIndex;
        bool bHadTransform;
        CTransform transform;
        CString strName;
    };
    std::vector<CFormerPlace> m_formerPlaces;
    // Where each snap point stood among the symbol's own ports when a
    // removal took it away; the addition that undoes the removal puts it
    // back there.
    CComponentIndexMap m_portIndices;
    // Gives the snap point back to the parent it had before the addition,
    // when it had one.
    void ReturnToFormerPlace(CSnapPoint* pSnapPoint);

private:
    CRefPtr<CSymbolComponent> m_symbol;
};

class CAddSnapPointCommand : public CSnapPointCommand {
public:
    explicit CAddSnapPointCommand(IDiagramModel* pReceiver) : CSnapPointCommand(pReceiver) {}

    int GetTypeID() override { return CMDTYPE_ADD_SNAP_POINT; }
    // Makes each snap point a child and a port of the symbol, keeping its
    // place on the page, and makes again the connections its removal took
    // apart; 0 without a symbol.
    [[nodiscard]] int Execute() override;
    // A removal of the same snap points, in reverse order.
    CDiagramCommand* CreateInverse() override;
    virtual CDiagramCommand* Clone();
    // Each snap point is named after its type with the diagram's next free
    // number; listeners that show names hear of it.
    virtual void NameComponents();

    // With 0 a snap point that already is a child of the symbol stays where
    // it stands and only becomes a port.
    void SetInsertAll(BOOL bInsertAll) { m_bInsertAll = bInsertAll; }
    BOOL GetInsertAll() const { return m_bInsertAll; }
    // An addition that undoes a removal gives the snap points back as they
    // were: with the names they had, and a child of the symbol only where
    // the removal found one.
    void SetRestoring(BOOL bRestoring) { m_bRestoring = bRestoring; }

private:
    // Takes the snap point into the symbol's children at its saved place,
    // keeping its page position inside the symbol's coordinates.
    void InsertIntoSymbol(CSnapPoint* pSnapPoint);

    BOOL m_bInsertAll = TRUE;
    BOOL m_bRestoring = FALSE;
};

class CRemoveSnapPointCommand : public CSnapPointCommand {
public:
    explicit CRemoveSnapPointCommand(IDiagramModel* pReceiver) : CSnapPointCommand(pReceiver) {}

    int GetTypeID() override { return CMDTYPE_REMOVE_SNAP_POINT; }
    // Notes each snap point's place among the symbol's children, then takes
    // every one that is an own port of the symbol out of its ports and
    // children. Its connections go with it: a record left behind would join
    // the far port to a port of no symbol. 0 without a symbol.
    [[nodiscard]] int Execute() override;
    // An addition (insert-all) of the same snap points in reverse order, with
    // the places and connections noted here.
    CDiagramCommand* CreateInverse() override;
    virtual CDiagramCommand* Clone();
};
