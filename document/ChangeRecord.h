// CChangeRecord: what one execution or undo of a command did to the diagram,
// as its listeners read it. A command announces it as it tells its
// listeners; a listener then needs neither the command's type nor its class.
//
// A record lists one or more kinds of change, each with its components in
// the order the command names them (a group's execution: the group entered,
// its members moved into it). A notification changes nothing by itself: its
// record gives the notice's code and, for the notices that carry one, the
// path or library name; the notice's components are the command's own.
#pragma once

#include <memory>
#include <vector>

#include "document/CommandTypes.h"
#include "framework/String.h"
#include "model/Component.h"

class CChangeRecord {
public:
    enum Kind {
        // The components entered the drawing.
        Inserted,
        // The components left the drawing, with everything they hold and
        // carry; nothing else did.
        Removed,
        // Only the components' names changed.
        Renamed,
        // Only the components' places in the drawing changed: their order
        // among their siblings, or the container that holds them (a group
        // or the background took them in or gave them up). Every one stays
        // in the drawing.
        Reordered,
        // Only the components' properties (their geometry among them)
        // changed; every component stays where it is in the tree.
        PropertiesChanged,
    };

    CChangeRecord() = default;
    CChangeRecord(Kind kind, CComponentList* pComponents) { Add(kind, pComponents); }
    CChangeRecord(const CChangeRecord&) = delete;
    CChangeRecord& operator=(const CChangeRecord&) = delete;

    // A notice's record; the name is copied (null: the notice carries none).
    static std::unique_ptr<CChangeRecord> Notice(int nCode, LPCSTR lpszName)
    {
        std::unique_ptr<CChangeRecord> pRecord(new CChangeRecord);
        pRecord->m_nNotice = nCode;
        pRecord->m_bNamed = lpszName != nullptr;
        if (lpszName)
            pRecord->m_strName = lpszName;
        return pRecord;
    }

    // Adds one kind of change with its components (copied; null: none).
    void Add(Kind kind, CComponentList* pComponents)
    {
        std::unique_ptr<Part> pPart(new Part{kind, CComponentList()});
        if (pComponents) {
            pPart->components.EnsureCapacity(pComponents->GetSize());
            for (int i = 0; i < pComponents->GetSize(); ++i)
                pPart->components.Add((*pComponents)[i]);
        }
        m_parts.push_back(std::move(pPart));
    }
    void Add(Kind kind, CComponent* pComponent)
    {
        CComponentList one;
        if (pComponent)
            one.Add(pComponent);
        Add(kind, &one);
    }

    int GetPartCount() const { return static_cast<int>(m_parts.size()); }
    Kind GetKind(int nPart) const { return m_parts[static_cast<size_t>(nPart)]->kind; }
    CComponentList* GetComponents(int nPart) { return &m_parts[static_cast<size_t>(nPart)]->components; }
    // The components of every part of the kind, in the parts' order.
    void AppendComponents(Kind kind, CComponentList* pOut)
    {
        for (const auto& pPart : m_parts)
            if (pPart->kind == kind)
                for (int i = 0; i < pPart->components.GetSize(); ++i)
                    pOut->Add(pPart->components[i]);
    }
    bool Has(Kind kind) const
    {
        for (const auto& pPart : m_parts)
            if (pPart->kind == kind)
                return true;
        return false;
    }

    // Whether the change may have taken a component out of the drawing.
    bool MayRemove() const { return IsNotice() ? !NoticeCannotRemove(m_nNotice) : Has(Removed); }
    // Whether the record names every component that left: a notice such as
    // the reset of the defaults takes components without naming them.
    bool NamesWhatLeft() const { return !IsNotice(); }

    // The diagram's background was replaced or changed its contents.
    void SetBackgroundChanged() { m_bBackground = true; }
    bool ChangesBackground() const { return m_bBackground; }

    bool IsNotice() const { return m_nNotice >= 0; }
    // The notice's code (NotifyCode), or -1 for a change.
    int GetNotice() const { return m_nNotice; }
    // The path or name the notice carries, or null.
    LPCSTR GetName() const { return m_bNamed ? static_cast<LPCSTR>(m_strName) : nullptr; }

private:
    struct Part {
        Kind kind;
        CComponentList components;
    };
    // The notices that cannot take a component out of the drawing. The
    // order and text changes that tell of their components, and the
    // background's change, come from commands whose own records say what
    // they did.
    static bool NoticeCannotRemove(int nCode)
    {
        switch (nCode) {
        case NOTIFY_BACKGROUND_CHANGED:
        case NOTIFY_COMPONENTS_CHANGED:
        case NOTIFY_PAGE_SETUP_APPLIED:
        case NOTIFY_SELECTION_CHANGED:
        case NOTIFY_DOCUMENT_OPENED:
        case NOTIFY_DOCUMENT_TITLE:
        case NOTIFY_OPEN_LIBRARY:
        case NOTIFY_LIBRARY_OPENED:
        case NOTIFY_LIBRARY_CLOSED:
            return true;
        default:
            return false;
        }
    }

    std::vector<std::unique_ptr<Part>> m_parts;
    int m_nNotice = -1;
    bool m_bNamed = false;
    CString m_strName;
    bool m_bBackground = false;
};
