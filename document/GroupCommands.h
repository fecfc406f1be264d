// Commands that move top-level components into a container and out again:
// Group, Ungroup, Make Symbol, Set Background and Clear Background. They rest on the
// diagram's GroupComponents and UngroupComponent and keep where each
// component stood among the top-level children.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "document/CommandTypes.h"
#include "document/InsertDeleteCommands.h"
#include "document/PerComponentCommand.h"
#include "document/PortJoins.h"
#include "framework/FlatHashMap.h"
#include "model/Property.h"
#include "model/RefPtr.h"
#include "model/Transform.h"
#include "shapes/SymbolComponent.h"
#include "shapes/TransformedGroup.h"

class CDiagramModel;

// The transforms and Edit groups of components as a command found them.
// Moving components into a container and out again keeps where they appear
// but not how their places are written (a member comes out with a
// transform it did not have, or unselectable); an undo puts the very values
// back. Components are not held: while the command can undo, the diagram
// has them.
class CPlacementMemo {
public:
    CPlacementMemo() = default;
    CPlacementMemo(const CPlacementMemo&) = delete;
    CPlacementMemo& operator=(const CPlacementMemo&) = delete;
    ~CPlacementMemo() { Clear(); }

    // Notes the component once, and a symbol's labels with it.
    void Save(CComponent* pComponent);
    void SaveChildrenOf(CComponent* pParent);
    // Puts every noted value back, then recalculates the bounds of each
    // component whose parent was not noted.
    void Restore();
    void Clear();
    void CopyTo(CPlacementMemo* pOther) const;

private:
    struct Entry {
        CComponent* pComponent;
        std::unique_ptr<CTransform> pTransform;
        CRefPtr<CProperty> pEdit; // or null
    };
    std::vector<Entry> m_entries;
    CFlatHashSet<CComponent*> m_noted;
};

// Puts the components into a container: the one given, or a new group. A
// member keeps only its connections to the other members; the undo joins
// the others again.
class CAddToGroupCommand : public CPerComponentCommand {
public:
    explicit CAddToGroupCommand(IDiagramModel* pReceiver) : CPerComponentCommand(pReceiver) {}

    int GetTypeID() override { return CMDTYPE_ADD_TO_GROUP; }
    // Fires only when the container received children. Always 1.
    [[nodiscard]] int Execute() override;
    // Takes the components out of the container back to their places.
    [[nodiscard]] int Undo() override;
    virtual CDiagramCommand* Clone();

    // The container (a group or a symbol), held by the command; null makes
    // the execution create a group.
    CComponent* GetContainer() const { return m_pContainer.Get(); }
    void SetContainer(CComponent* pContainer) { m_pContainer = CRefPtr<CComponent>(pContainer); }

private:
    CRefPtr<CComponent> m_pContainer;
    CPlacementMemo m_placements;
    CPrunedJoins m_pruned;
    // The members' and their labels' indices among the diagram's children.
    CComponentIndexMap m_order;
};

// Dissolves every component whose Type is "Group"; the others stay as they
// are. The undo puts each group's children back into that very group.
class CUngroupCommandBase : public CPerComponentCommand {
public:
    explicit CUngroupCommandBase(IDiagramModel* pReceiver) : CPerComponentCommand(pReceiver) {}

    // Always 1, also when there was no group to dissolve.
    [[nodiscard]] int Execute() override;
    [[nodiscard]] int Undo() override;

    // The children the group had when it was dissolved, or null.
    CComponentList* GetSavedChildren(CComponent* pGroup) const;

protected:
    void CopyStateTo(CUngroupCommandBase* pCopy) const;

private:
    // The children are not held: while the command can undo, the diagram
    // has them.
    std::unordered_map<CComponent*, std::unique_ptr<CComponentList>> m_savedChildren;
    CPlacementMemo m_placements;
};

// Ungroup from the menu.
class CUngroupSelectedCommand : public CUngroupCommandBase {
public:
    explicit CUngroupSelectedCommand(IDiagramModel* pReceiver) : CUngroupCommandBase(pReceiver) {}
    int GetTypeID() override { return CMDTYPE_UNGROUP_SELECTED; }
    virtual CDiagramCommand* Clone();
};

// The same under its own id, for the controller's own ungrouping.
class CUngroupCommand : public CUngroupCommandBase {
public:
    explicit CUngroupCommand(IDiagramModel* pReceiver) : CUngroupCommandBase(pReceiver) {}
    int GetTypeID() override { return CMDTYPE_UNGROUP; }
    virtual CDiagramCommand* Clone();
};

// Replaces the components by a symbol built from copies of them: the
// components leave the diagram through an inner deletion, the symbol enters
// through an inner insertion.
class CMakeSymbolCommand : public CPerComponentCommand {
public:
    explicit CMakeSymbolCommand(IDiagramModel* pReceiver);

    int GetTypeID() override { return CMDTYPE_MAKE_SYMBOL; }
    // Fires only when the symbol received children. Always 1.
    [[nodiscard]] int Execute() override;
    // The symbol leaves, the components come back to their places.
    [[nodiscard]] int Undo() override;
    virtual CDiagramCommand* Clone();

    // The symbol, held by the command; null makes the execution create one.
    CSymbolComponent* GetSymbol() const { return m_pSymbol.Get(); }
    void SetSymbol(CSymbolComponent* pSymbol) { m_pSymbol = CRefPtr<CSymbolComponent>(pSymbol); }
    CDeleteCommand* GetDeleteCommand() const { return m_pDelete.get(); }
    CInsertCommand* GetInsertCommand() const { return m_pInsert.get(); }

private:
    // Runs the delete of the members and the insert of the symbol.
    BOOL RunParts();
    // Takes from the symbol what the last execution built into it.
    void DropBuiltParts();
    // What the inner deletion took out, the labels it carried among them.
    void AppendDeleted(CComponentList* pOut);
    // The record of the exchange: the members left and the symbol entered,
    // or the other way round once undone.
    std::unique_ptr<CChangeRecord> Exchange(bool bUndone);

    CRefPtr<CSymbolComponent> m_pSymbol;
    std::unique_ptr<CDeleteCommand> m_pDelete;
    std::unique_ptr<CInsertCommand> m_pInsert;
    // The ports the last execution added; the symbol holds them.
    std::vector<CSnapPoint*> m_builtPorts;
    // Whether an execution built the symbol: later ones (redos) reuse it.
    bool m_bBuilt = false;
};

// Gathers the components into a group stretched over the page and makes
// that group the diagram's background.
class CSetBackgroundCommand : public CPerComponentCommand {
public:
    explicit CSetBackgroundCommand(IDiagramModel* pReceiver) : CPerComponentCommand(pReceiver) {}

    int GetTypeID() override { return CMDTYPE_SET_BACKGROUND; }
    [[nodiscard]] int Execute() override;
    // The earlier background comes back and the components return to their
    // places; the emptied group waits for a redo.
    [[nodiscard]] int Undo() override;
    virtual CDiagramCommand* Clone();

    CTransformedGroup* GetGroup() const { return m_pGroup.Get(); }
    // The background that the execution replaced, held until the undo gives
    // it back to the diagram.
    CComponent* GetPreviousBackground() const { return m_pPrevious.Get(); }

private:
    CRefPtr<CTransformedGroup> m_pGroup;
    CRefPtr<CComponent> m_pPrevious;
    CPlacementMemo m_placements;
    CPrunedJoins m_pruned;
    // The members' and their labels' indices among the diagram's children.
    CComponentIndexMap m_order;
};

// Returns the background's children to the drawing; the undo makes the very
// same background of them again.
class CClearBackgroundCommand : public CPerComponentCommand {
public:
    explicit CClearBackgroundCommand(IDiagramModel* pReceiver) : CPerComponentCommand(pReceiver) {}

    int GetTypeID() override { return CMDTYPE_CLEAR_BACKGROUND; }
    // 0 when the diagram has no background.
    [[nodiscard]] int Execute() override;
    // 0 when no background was cleared.
    [[nodiscard]] int Undo() override;
    virtual CDiagramCommand* Clone();

    // The background cleared, held from the execution until its undo gives
    // it back to the diagram.
    CComponent* GetBackground() const { return m_pBackground.Get(); }

private:
    CRefPtr<CComponent> m_pBackground;
    // The background's children in their order; the diagram holds them.
    CComponentList m_children;
    CPlacementMemo m_placements;
    POINT m_ptSavedReference = {0, 0};
};
