// CChangeRecord: what one execution or undo of a command did to the diagram,
// as its listeners read it. A command announces it as it tells its
// listeners; a listener then needs neither the command's type nor its class.
// A command that announces nothing leaves its listeners to look at the
// diagram itself.
#pragma once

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
        // Only the components' places in the drawing order changed.
        Reordered,
        // Only the components' properties (their geometry among them)
        // changed; every component stays where it is in the tree.
        PropertiesChanged,
    };

    CChangeRecord(Kind kind, CComponentList* pComponents) : m_kind(kind)
    {
        if (pComponents) {
            m_components.EnsureCapacity(pComponents->GetSize());
            for (int i = 0; i < pComponents->GetSize(); ++i)
                m_components.Add((*pComponents)[i]);
        }
    }
    CChangeRecord(const CChangeRecord&) = delete;
    CChangeRecord& operator=(const CChangeRecord&) = delete;

    Kind GetKind() const { return m_kind; }
    // Whether the change may have taken a component out of the drawing.
    bool MayRemove() const { return m_kind == Removed; }
    CComponentList* GetComponents() { return &m_components; }

private:
    Kind m_kind;
    CComponentList m_components;
};
