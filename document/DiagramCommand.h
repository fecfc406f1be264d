// CDiagramCommand: one undoable change of a diagram. The creator sets the
// parameters and the components, then hands the command to the diagram's
// command stack, which executes it and keeps it for undo and redo. Execution
// ends by handing the command to the diagram's listeners.
//
// A command holds one reference on each of its components, so a component
// that has left the diagram stays alive while a command names it and an undo
// can bring the very same object back.
#pragma once

#include <memory>

#include "document/ChangeRecord.h"
#include "model/Component.h"
#include "model/EngineObject.h"
#include "framework/FlatHashMap.h"
#include "model/RefCount.h"

class IDiagramModel;

class CDiagramCommand : public TInterfacePair<IEngineObject> {
public:
    explicit CDiagramCommand(IDiagramModel* pReceiver);
    CDiagramCommand(const CDiagramCommand&) = delete;
    CDiagramCommand& operator=(const CDiagramCommand&) = delete;

    // The command's own id answers the command itself.
    bool QueryInterface(const GUID& iid, void** ppOut) override;
    // Commands are owned by their creator or the history, which delete them;
    // the count is kept for holders that want one but never frees.
    LONG AddRef() override;
    LONG Release() override;

    virtual int GetTypeID() = 0;
    // Releases every component.
    virtual ~CDiagramCommand();
    virtual BOOL IsUndoable();
    virtual void SetUndoable(BOOL bUndoable);
    // Non-zero on success. The base does nothing. A command that answers 0
    // has left the diagram as it found it.
    [[nodiscard]] virtual int Execute();
    // Reverses the execution; non-zero on success, and 0 leaves the diagram
    // as it was before the call. The base runs the inverse, when there is
    // one, deletes it and answers its result; without one it answers 1.
    [[nodiscard]] virtual int Undo();
    // A new command (owned by the caller) that reverses this one, or null.
    virtual CDiagramCommand* CreateInverse();
    virtual int GetNotifyCode();
    virtual void SetNotifyCode(int nCode);
    virtual void AppendComponentsTo(CComponentList* pList);
    // Appends the component and takes a reference, once per component.
    virtual void AddComponent(CComponent* pComponent);
    virtual void AddComponents(CComponentList* pList);
    // Room for nCount components more, so that adding a long list grows
    // neither the list nor its lookup table again and again.
    void ReserveComponents(int nCount);
    virtual void RemoveComponent(CComponent* pComponent);
    // Whether AddComponent does no more than list and hold the component
    // once: AddComponents may then list many at once. A class whose
    // AddComponent does more answers false.
    virtual bool AddsComponentsPlainly() const { return true; }
    virtual void RemoveAllComponents();

    IDiagramModel* GetReceiver() const { return m_pReceiver; }
    CComponentList* GetComponents() { return &m_components; }
    int GetComponentCount() const { return m_components.GetSize(); }
    LONG GetRefCount() const { return m_nRefCount; }

    // Whether the command holds the component; constant time on long lists.
    bool HoldsComponent(CComponent* pComponent) const;

    // What the execution or undo the listeners hear of did; null when the
    // command does not say, and the listeners look at the diagram.
    CChangeRecord* GetChange() const { return m_pChange.get(); }
    // Says what the command did before it is told by hand (a notice made on
    // the stack); null components: the command's own.
    void Announce(CChangeRecord::Kind kind, CComponentList* pComponents = nullptr);
    void Announce(std::unique_ptr<CChangeRecord> pChange) { m_pChange = std::move(pChange); }

protected:
    // The execution's last step: every listener of the receiver hears of
    // the command with the record of what it did (null components: the
    // command's own).
    void FireChange(CChangeRecord::Kind kind, CComponentList* pComponents = nullptr);
    // The same with a record of several kinds of change.
    void FireChange(std::unique_ptr<CChangeRecord> pChange);

    LONG m_nRefCount = 0;
    BOOL m_bUndoable = TRUE;
    IDiagramModel* m_pReceiver;
    CComponentList m_components;
    int m_nNotifyCode = 1;

private:
    std::unique_ptr<CChangeRecord> m_pChange;
    // The components of a long list, for lookups; rebuilt whenever the list
    // was changed behind it (a derived command may fill it directly).
    mutable CFlatHashSet<CComponent*> m_held;
    mutable int m_nHeldFor = -1;
    // Brings the lookup set up to date with room for nRoom components.
    void TrackHeld(int nRoom) const;
    // AddComponents into an empty command of a list without repeats or
    // nulls, in one pass; false (nothing added) for any other list.
    bool AddDistinctComponents(CComponentList* pList);
};
