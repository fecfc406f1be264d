// Inserting top-level components into a diagram, deleting them and renaming
// them. Insertion and deletion are each other's inverse: the deletion keeps
// where every component stood, so that its undo puts each back there.
#pragma once

#include <unordered_map>

#include "document/CommandTypes.h"
#include "document/PerComponentCommand.h"
#include "framework/String.h"

class CInsertCommand : public CPerComponentCommand {
public:
    explicit CInsertCommand(IDiagramModel* pReceiver) : CPerComponentCommand(pReceiver) {}

    int GetTypeID() override { return CMDTYPE_INSERT; }
    // Appends the components (or puts each at its saved index), names them
    // after their type and fires. Always 1.
    int Execute() override;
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

private:
    int m_nInsertAll = 1;
    BOOL m_bKeepNames = FALSE;
};

class CDeleteCommand : public CPerComponentCommand {
public:
    explicit CDeleteCommand(IDiagramModel* pReceiver) : CPerComponentCommand(pReceiver) {}

    int GetTypeID() override { return CMDTYPE_DELETE; }
    // Notes where the components stand, removes those that are top-level
    // children and fires. Always 1.
    int Execute() override;
    // An insertion of the removed components at their saved indices, in
    // ascending index order, keeping their names.
    CDiagramCommand* CreateInverse() override;
};

class CRenameCommand : public CDiagramCommand {
public:
    explicit CRenameCommand(IDiagramModel* pReceiver) : CDiagramCommand(pReceiver) {}

    int GetTypeID() override { return CMDTYPE_RENAME; }
    int Execute() override;
    // Gives every renamed component its former name back.
    int Undo() override;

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
