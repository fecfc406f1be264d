// Shared pieces of the diagram document tests: commands that record what
// they do, a listener that records what it hears, and a census of reference
// counts.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/CommandTypes.h"
#include "document/DiagramCommand.h"
#include "document/DiagramModel.h"
#include "document/IDiagramEventSink.h"
#include "model/Property.h"

// Appends "<name>+" when executed and "<name>-" when undone; counts the
// commands alive so that a test can tell which ones the history deleted.
class CLoggingCommand : public CDiagramCommand {
public:
    CLoggingCommand(IDiagramModel* pReceiver, std::vector<std::string>* pLog, std::string name)
        : CDiagramCommand(pReceiver), m_pLog(pLog), m_name(std::move(name))
    {
        ++s_nAlive;
    }
    ~CLoggingCommand() override { --s_nAlive; }

    int GetTypeID() override { return CMDTYPE_NOTIFY; }
    int Execute() override
    {
        if (m_pLog)
            m_pLog->push_back(m_name + (m_bThrows ? "+threw" : "+"));
        if (m_bThrows)
            throw std::runtime_error(m_name);
        return m_bSucceeds ? 1 : 0;
    }
    int Undo() override
    {
        if (m_pLog)
            m_pLog->push_back(m_name + (m_bUndoThrows ? "-threw" : m_bUndoSucceeds ? "-" : "-failed"));
        if (m_bUndoThrows)
            throw std::runtime_error(m_name);
        return m_bUndoSucceeds ? 1 : 0;
    }

    BOOL m_bSucceeds = TRUE;
    BOOL m_bUndoSucceeds = TRUE;
    // Throw instead of answering, as an operation that runs out of memory.
    bool m_bThrows = false;
    bool m_bUndoThrows = false;
    static int s_nAlive;

private:
    std::vector<std::string>* m_pLog;
    std::string m_name;
};

// Puts its components into the diagram and takes them out again, firing as
// a command does. Enough of an edit to run the history over a real diagram.
class CTestInsertCommand : public CDiagramCommand {
public:
    explicit CTestInsertCommand(CDiagramModel* pDiagram) : CDiagramCommand(pDiagram), m_pDiagram(pDiagram) {}
    int GetTypeID() override { return CMDTYPE_INSERT; }
    int Execute() override
    {
        for (int i = 0; i < GetComponents()->GetSize(); ++i)
            m_pDiagram->AppendChild((*GetComponents())[i]);
        FireChange(CChangeRecord::Inserted);
        return 1;
    }
    int Undo() override
    {
        for (int i = GetComponents()->GetSize() - 1; i >= 0; --i)
            m_pDiagram->RemoveComponent((*GetComponents())[i]);
        FireChange(CChangeRecord::Removed);
        return 1;
    }

private:
    CDiagramModel* m_pDiagram;
};

// A listener that notes, per call, its own tag and the command's notification
// code. It lives on the stack: its count starts at one that nobody releases.
class CRecordingListener : public TInterfacePair<IDiagramEventSink> {
public:
    CRecordingListener(std::vector<std::string>* pLog, std::string tag) : m_pLog(pLog), m_tag(std::move(tag)) {}
    bool QueryInterface(const GUID&, void** ppOut) override
    {
        if (ppOut)
            *ppOut = nullptr;
        return false;
    }
    LONG AddRef() override { return ++m_nRefCount; }
    LONG Release() override { return --m_nRefCount; }
    void OnDiagramEvent(IDiagramModel* pSource, CDiagramCommand* pCommand) override
    {
        m_pSource = pSource;
        if (m_pLog)
            m_pLog->push_back(m_tag + ":" + std::to_string(pCommand ? pCommand->GetNotifyCode() : -1));
        // A copy runs, so that the action may replace itself.
        if (std::function<void()> onEvent = m_onEvent)
            onEvent();
    }

    LONG m_nRefCount = 1;
    IDiagramModel* m_pSource = nullptr;
    std::function<void()> m_onEvent;

private:
    std::vector<std::string>* m_pLog;
    std::string m_tag;
};

// The reference counts of components and of every property value they
// hold, taken at one moment and compared with a later one.
class CReferenceCensus {
public:
    explicit CReferenceCensus(const std::vector<CComponent*>& components)
    {
        for (CComponent* pComponent : components)
            Count(pComponent);
    }
    bool operator==(const CReferenceCensus& other) const { return m_counts == other.m_counts; }
    std::string Describe() const
    {
        std::string text;
        for (const auto& entry : m_counts)
            text += entry.first + "=" + std::to_string(entry.second) + " ";
        return text;
    }

private:
    void Count(CComponent* pComponent)
    {
        char key[64];
        wsprintfA(key, "c%p", static_cast<void*>(pComponent));
        m_counts[key] = pComponent->GetRefCount();
        for (int i = 0; i < pComponent->GetPropertyValueCount(); ++i) {
            CProperty* pValue = pComponent->GetPropertyValueAt(i);
            wsprintfA(key, "p%p", static_cast<void*>(pValue));
            m_counts[key] = pValue->GetRefCount();
        }
    }
    std::map<std::string, LONG> m_counts;
};

inline void ExpectSameCensus(const CReferenceCensus& before, const CReferenceCensus& after)
{
    EXPECT_TRUE(before == after) << "before: " << before.Describe() << "\nafter:  " << after.Describe();
}

// A diagram on the heap with one reference held by the test.
struct DiagramHolder {
    DiagramHolder() : p(new CDiagramModel(nullptr)) { p->AddRef(); }
    ~DiagramHolder() { p->Release(); }
    DiagramHolder(const DiagramHolder&) = delete;
    DiagramHolder& operator=(const DiagramHolder&) = delete;
    CDiagramModel* operator->() const { return p; }
    CDiagramModel* p;
};
