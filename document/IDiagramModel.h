// IDiagramModel: the primary interface of a diagram. Its first operations are
// those of the diagram's listener list; then come the diagram-wide state and
// settings. The editing operations that commands call are added after these.
#pragma once

#include "framework/String.h"
#include "model/EngineObject.h"
#include "model/RefCount.h"

class CCommandHistory;
class CDiagramCommand;
class IDiagramEventSink;

class IDiagramModel : public IEngineObject {
public:
    virtual void Advise(IDiagramEventSink* pListener) = 0;
    virtual void Unadvise(IDiagramEventSink* pListener) = 0;
    // Hands the command to every listener but pOrigin (null reaches all).
    virtual void Fire(IDiagramEventSink* pOrigin, CDiagramCommand* pCommand) = 0;
    virtual ~IDiagramModel() = default;
    virtual int GetChangedFlag() = 0;
    virtual void Reserved() = 0;
    virtual CCommandHistory* GetCommandHistory() = 0;
    // Replaces the history that the command stack forwards to; the old one
    // is not touched.
    virtual void SetCommandHistory(CCommandHistory* pHistory) = 0;
    virtual void NotifyObservers(int a, int b, int c) = 0;
    // Empties the diagram and restores the defaults of a new one.
    virtual void ResetDefaults() = 0;
    // pszBase followed by the first number that no direct child's name uses.
    virtual void MakeUniqueName(LPCSTR pszBase, CString* pOut) = 0;
    virtual BOOL IsEditMode() = 0;
    virtual void SetEditMode(BOOL bEditMode) = 0;
    virtual BOOL IsReadOnly() = 0;
    virtual void SetReadOnly(BOOL bReadOnly) = 0;
    virtual BOOL IsSelectable() = 0;
    virtual void SetSelectable(BOOL bSelectable) = 0;
    virtual BOOL ArePropertiesEditable() = 0;
    virtual void SetPropertiesEditable(BOOL bEditable) = 0;
    virtual void SetChangedFlag(int nFlag) = 0;
};

// A member of a diagram's observer list: told three integers at a time.
// Nothing in the program registers one yet.
class IDiagramObserver {
public:
    virtual void OnObserverNotify(int a, int b, int c) = 0;

protected:
    ~IDiagramObserver() = default;
};
