// Small serialisable classes that the archive tests store and load.
#pragma once

#include "framework/Archive.h"

#include <vector>

// A 32-bit value, stored as it is. Fixed schema 1, archive name "ga".
class CGoldA : public CObject {
    DECLARE_SERIAL(CGoldA)
public:
    CGoldA() = default;
    explicit CGoldA(DWORD v) : m_value(v) {}
    void Serialize(CArchive& ar) override;
    DWORD m_value = 0;
};

// Versionable schema 2, archive name "gb"; remembers the schema it was read with.
class CGoldB : public CGoldA {
    DECLARE_SERIAL(CGoldB)
public:
    CGoldB() = default;
    explicit CGoldB(DWORD v) : CGoldA(v) {}
    void Serialize(CArchive& ar) override;
    UINT m_loadedSchema = 0;
};

// A class of its own, for wrong-class reads. Name "other".
class COtherThing : public CObject {
    DECLARE_SERIAL(COtherThing)
};

// A tree node that owns its children and refers to a peer it does not own;
// counts live nodes so that tests see what a failed load leaves behind. A
// child must be a node of its own: one that already has a parent, or that is
// still being read (an ancestor), is refused, so that damaged data cannot give
// a node two owners.
class CTreeNode : public CObject {
    DECLARE_SERIAL(CTreeNode)
public:
    CTreeNode() { ++s_live; }
    ~CTreeNode() override;
    void Serialize(CArchive& ar) override;
    CTreeNode* AddChild(DWORD value, LPCSTR name);

    static int s_live;
    DWORD m_value = 0;
    CString m_name;
    double m_weight = 0;
    std::vector<CTreeNode*> m_children;
    CTreeNode* m_pPeer = nullptr;
    CTreeNode* m_pParent = nullptr;
};

// Lives by a reference count, as the shared objects of the engine do: the
// last Release deletes it. Counts live objects. Archive name "counted".
class CCountedThing : public CObject {
    DECLARE_SERIAL(CCountedThing)
public:
    CCountedThing() { ++s_live; }
    explicit CCountedThing(DWORD v) : CCountedThing() { m_value = v; }
    ~CCountedThing() override { --s_live; }
    LONG AddRef() { return ++m_nRef; }
    LONG Release();
    BOOL AddArchiveRef() override
    {
        AddRef();
        return TRUE;
    }
    void ReleaseArchiveRef() override { Release(); }
    void Serialize(CArchive& ar) override;

    static int s_live;
    LONG m_nRef = 0;
    DWORD m_value = 0;
};

// Not creatable by name: dynamic only.
class CPlainThing : public CObject {
    DECLARE_DYNAMIC(CPlainThing)
};

// Creatable, not serialisable.
class CMadeThing : public CObject {
    DECLARE_DYNCREATE(CMadeThing)
};
