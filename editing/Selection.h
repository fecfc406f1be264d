// CSelection: the components one view has selected, in the order they were
// selected (the last is the primary one), and the one place of the view that
// hears when components leave the diagram. It holds a reference on each
// entry, so that a selected component outlives any change of the diagram
// until the selection has heard of it (and no new component can take its
// address meanwhile).
//
// Everything else in the view that keeps a component between two messages
// (the format toolbars' cache, the keyboard target, a press waiting to
// deselect, a running drag's tracker set) registers as a holder. When a
// change of the diagram may have removed components, the selection drops the
// ones that are gone and tells every holder to drop its own. Gone
// components are only compared, never followed: a reloaded diagram has
// already freed the components it replaced.
#pragma once

#include <unordered_set>
#include <vector>

#include "model/Component.h"
#include "model/RefPtr.h"

class CDiagramCommand;

// What the diagram holds at one moment: its components, their ports and all
// their descendants, and its background.
class CComponentPresence {
public:
    explicit CComponentPresence(CComponent* pRoot);
    // Everything but the components that left, with all they hold and
    // carry: as large as the change, not as the diagram.
    static CComponentPresence AllBut(CComponentList* pLeft);
    bool Holds(CComponent* pComponent) const { return (m_present.count(pComponent) != 0) != m_bAllBut; }
    // Null stays, since it names nothing.
    bool IsGone(CComponent* pComponent) const { return pComponent && !Holds(pComponent); }
    // Whether an entry of the list is gone.
    bool AnyGone(CComponentList* pList) const;

private:
    CComponentPresence() = default;

    // What is present, or, with m_bAllBut, what is not.
    std::unordered_set<CComponent*> m_present;
    bool m_bAllBut = false;
};

class ISelectionHolder {
public:
    // Whether the holder keeps any component now; the diagram is walked only
    // when someone does.
    virtual bool HoldsComponents() = 0;
    // Components left the diagram: drop every one that present says is gone.
    // nLost is the number of entries the selection itself lost.
    virtual void DropGoneComponents(const CComponentPresence& present, int nLost) = 0;

protected:
    ~ISelectionHolder() = default;
};

class CSelection {
public:
    CSelection() = default;
    CSelection(const CSelection&) = delete;
    CSelection& operator=(const CSelection&) = delete;

    // The entries, for the code that works on a component list. Entries
    // added through it directly are held from the next change the
    // selection hears on.
    CComponentList* GetList() { return &m_list; }
    int GetSize() const { return m_list.GetSize(); }
    CComponent* operator[](int nIndex) { return m_list[nIndex]; }
    CComponent* GetLast();
    bool Contains(CComponent* pComponent);

    void Add(CComponent* pComponent);
    // Every occurrence; the number removed.
    int Remove(CComponent* pComponent);
    // Every occurrence of each component of the list, in one pass over the
    // entries however many there are; the number removed.
    int Remove(CComponentList* pList);
    void RemoveAll();
    // The entries become the list's.
    void ReplaceWith(CComponentList* pList);

    void AddHolder(ISelectionHolder* pHolder);
    void RemoveHolder(ISelectionHolder* pHolder);

    // Every change of the diagram comes here (a null command for an unknown
    // change). Changes that may remove components (all but the selection
    // notices, the document's own notices and the changes whose record says
    // nothing left) drop the gone entries and tell the holders; answers the
    // number of entries the selection lost. Where the record names what
    // left, only that is looked at; otherwise the whole diagram is.
    int OnDiagramEvent(CComponent* pRoot, CDiagramCommand* pCommand);
    // Drops what is no longer under the root, here and in every holder.
    int DropGone(CComponent* pRoot);

private:
    // A reference on every entry of the list.
    void HoldEntries();
    // Whether the selection or a holder keeps any component.
    bool AnyHeld() const;
    int DropGone(const CComponentPresence& present);

    CComponentList m_list;
    std::vector<CRefPtr<CComponent>> m_held;
    std::vector<ISelectionHolder*> m_holders;
};
