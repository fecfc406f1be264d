// CCommandHistory: the executed commands of a diagram, an undo ring and a
// redo ring of 256 commands each. The history owns every command in either
// ring. A new command empties the redo ring; undo and redo move a command
// from one ring to the other, so both together never hold more than 256.
#pragma once

#include "document/CommandRing.h"
#include "document/EventSource.h"
#include "model/EngineObject.h"

class CCommandHistory : public IEngineObject {
public:
    enum { Levels = 256 };

    CCommandHistory();
    CCommandHistory(const CCommandHistory&) = delete;
    CCommandHistory& operator=(const CCommandHistory&) = delete;
    // Deletes every command it holds.
    virtual ~CCommandHistory();

    bool QueryInterface(const GUID& iid, void** ppOut) override;
    // The same listener list as a diagram's; nothing in the program fires
    // through a history.
    void Advise(IDiagramEventSink* pListener) { m_listeners.Advise(pListener); }
    void Unadvise(IDiagramEventSink* pListener) { m_listeners.Unadvise(pListener); }
    void Fire(IDiagramEventSink* pOrigin, CDiagramCommand* pCommand) { m_listeners.Fire(nullptr, pOrigin, pCommand); }

    // Deletes every command of both rings.
    virtual void Clear();
    // Records an executed command: the command it evicts from the undo ring
    // and every command of the redo ring are deleted. Answers 1.
    virtual int AddCommand(CDiagramCommand* pCommand);
    // Executes the command and records it when that succeeded; 0 otherwise,
    // and the command stays the caller's.
    [[nodiscard]] virtual int DoCommand(CDiagramCommand* pCommand);
    // Undoes the newest undoable command, passing over (and moving to the
    // redo ring) the ones that cannot be undone; null when there is none or
    // its undo failed (the history is then as it was).
    [[nodiscard]] virtual CDiagramCommand* Undo();
    // Executes the most recently undone command again; null when there is
    // none or its execution failed (the history is then as it was).
    [[nodiscard]] virtual CDiagramCommand* Redo();

    CDiagramCommand* CanUndo() const { return m_undo.Top(); }
    CDiagramCommand* CanRedo() const { return m_redo.Top(); }
    int GetUndoCount() const { return m_undo.GetCount(); }
    int GetRedoCount() const { return m_redo.GetCount(); }

private:
    static void DeleteAll(CCommandRing& ring);
    // Returns a command that did not run to the ring it came from, with the
    // nPassedOver commands moved on the way to it.
    static void PutBack(CCommandRing& from, CCommandRing& to, CDiagramCommand* pCommand, int nPassedOver);

    CEventSource m_listeners;
    CCommandRing m_undo;
    CCommandRing m_redo;
};
