// Inserting top-level components into a diagram, deleting them and renaming
// them. Insertion and deletion are each other's inverse: the deletion keeps
// where every component stood, so that its undo puts each back there.
#pragma once

#include <unordered_map>
#include <vector>

#include "document/CommandTypes.h"
#include "document/PerComponentCommand.h"
#include "framework/String.h"
#include "model/RefPtr.h"

class CInsertCommand : public CPerComponentCommand {
public:
    explicit CInsertCommand(IDiagramModel* pReceiver) : CPerComponentCommand(pReceiver) {}

    int GetTypeID() override { return CMDTYPE_INSERT; }
    // Appends the components (or puts each at its saved index), names them
    // after their type and fires. Always 1.
    [[nodiscard]] int Execute() override;
    // A deletion of the components, the last inserted first.
    CDiagramCommand* CreateInverse() override;
    // Gives every component the first free name made of its Type text and a
    // number, then tells the listeners that names changed.
    virtual void NameComponents();

    // 1 inserts every component; 0 passes over those already in the diagram.
    void SetInsertAll(int nInsertAll) { m_nInsertAll = nInsertAll; }
    int GetInsertAll() const { return m_nInsertAll; }
    // An insertion that undoes a deletion puts the components back as they
    // were, names included.
    void SetKeepNames(BOOL bKeep) { m_bKeepNames = bKeep; }
    // Top-level components that left along with the deleted ones (a
    // symbol's labels go with it) and the indices they had: the insertion
    // brings back those their owners do not bring, and puts every one at its
    // index. Not owned; the deletion keeps them alive.
    void SetCarried(const CComponentIndexMap* pCarried) { m_pCarried = pCarried; }
    // After inserting, puts every component with a saved index (and every
    // carried one) at that index, whatever order they were inserted in.
    void SetRestoreOrder(BOOL bRestore) { m_bRestoreOrder = bRestore; }

private:
    void RestoreCarried(CComponent* pDiagram);
    void AppendComingBack(CComponent* pDiagram);

    int m_nInsertAll = 1;
    BOOL m_bKeepNames = FALSE;
    BOOL m_bRestoreOrder = FALSE;
    const CComponentIndexMap* m_pCarried = nullptr;
};

class CDeleteCommand : public CPerComponentCommand {
public:
    explicit CDeleteCommand(IDiagramModel* pReceiver) : CPerComponentCommand(pReceiver) {}
    // Lets go of the components that left along with the deleted ones.
    ~CDeleteCommand() override;

    int GetTypeID() override { return CMDTYPE_DELETE; }
    // Notes where the components stand, removes those that are top-level
    // children and fires. Always 1.
    [[nodiscard]] int Execute() override;
    // An insertion of the removed components, the last removed first (so
    // that what the removal undid at the far ends of connections is redone
    // in reverse), then each put at its saved index, names kept.
    CDiagramCommand* CreateInverse() override;
    // The inverse, then the connectors that went from within other
    // components go back there.
    [[nodiscard]] int Undo() override;

private:
    void ReleaseCarried();
    // Notes a component that left with the listed ones, and holds it.
    void Carry(CComponent* pComponent, int nIndex);
    // Removes the connectors that go with the leaving components, before
    // those leave; the top-level ones become carried.
    void RemoveGoingConnectors(CComponent* pDiagram);

    // Components that were not listed but left the diagram's top level with
    // the listed ones, with the index each had; and the references that hold
    // them.
    CComponentIndexMap m_carried;
    std::vector<CRefPtr<CComponent>> m_carriedHeld;
    // Connectors that went with the listed components from a parent other
    // than the diagram, in the order they went, with the index each had.
    struct STaken {
        CRefPtr<CComponent> pParent;
        CRefPtr<CComponent> pComponent;
        int nIndex;
    };
    std::vector<STaken> m_taken;
};

class CRenameCommand : public CDiagramCommand {
public:
    explicit CRenameCommand(IDiagramModel* pReceiver) : CDiagramCommand(pReceiver) {}

    int GetTypeID() override { return CMDTYPE_RENAME; }
    [[nodiscard]] int Execute() override;
    // Gives every renamed component its former name back.
    [[nodiscard]] int Undo() override;

    void SetNewName(LPCSTR pszName) { m_strNewName = pszName ? pszName : ""; }
    const CString& GetNewName() const { return m_strNewName; }

private:
    CString m_strNewName;
    std::unordered_map<CComponent*, CString> m_oldNames;
};

// Fires an empty rename on the diagram, so that listeners showing names
// refresh them.
void FireNamesChanged(IDiagramModel* pReceiver);

// Names each listed component after its Type text with the first number that
// no other direct child of pParent uses; the listed components' own former
// names do not count. Listed components that are not pParent's children are
// named too.
void NameAfterType(CComponent* pParent, CComponentList* pList);
