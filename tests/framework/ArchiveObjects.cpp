/*
 * Registers the test classes under their archive names and gives those with data their way to
 * store and load it, in the same field order both ways. A tree node stores its children inside its
 * own record and its peer last, so loading recurses through the tree. Nodes whose loading has
 * begun but not ended sit on a shared stack, by which a reference to an ancestor is recognised.
 */
#include "ArchiveObjects.h"

#include <algorithm>

IMPLEMENT_SERIAL_NAMED(CGoldA, CObject, 1, "ga")
IMPLEMENT_SERIAL_NAMED(CGoldB, CGoldA, VERSIONABLE_SCHEMA | 2, "gb")
IMPLEMENT_SERIAL_NAMED(COtherThing, CObject, 1, "other")
IMPLEMENT_SERIAL(CTreeNode, CObject, 1)
IMPLEMENT_SERIAL_NAMED(CCountedThing, CObject, 1, "counted")
IMPLEMENT_DYNAMIC(CPlainThing, CObject)
IMPLEMENT_DYNCREATE(CMadeThing, CObject)

int CTreeNode::s_live = 0;
int CCountedThing::s_live = 0;

LONG CCountedThing::Release()
{
    const LONG n = --m_nRef;
    // The count starts at zero, so a new object needs an AddRef before a Release can bring it back
    // to zero and delete it.
    if (n == 0)
        delete this;
    return n;
}

void CCountedThing::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_value;
    else
        ar >> m_value;
}

namespace {
// The nodes whose data is being read, outermost first.
std::vector<CTreeNode*> s_loading;

bool IsLoading(const CTreeNode* p) { return std::find(s_loading.begin(), s_loading.end(), p) != s_loading.end(); }
} // namespace

void CGoldA::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_value;
    else
        ar >> m_value;
}

void CGoldB::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        m_loadedSchema = ar.GetObjectSchema();
    CGoldA::Serialize(ar);
}

CTreeNode::~CTreeNode()
{
    for (CTreeNode* c : m_children)
        delete c;
    --s_live;
}

CTreeNode* CTreeNode::AddChild(DWORD value, LPCSTR name)
{
    CTreeNode* c = new CTreeNode;
    c->m_pParent = this;
    c->m_value = value;
    c->m_name = name;
    m_children.push_back(c);
    return c;
}

void CTreeNode::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_value << m_name << m_weight;
        ar.WriteCount(m_children.size());
        for (CTreeNode* c : m_children)
            ar << c;
        ar << m_pPeer;
    } else {
        s_loading.push_back(this);
        // Popping in a destructor keeps the stack right when a read below throws; otherwise a
        // pointer to a dead node could stay there for the next load.
        struct Pop {
            ~Pop() { s_loading.pop_back(); }
        } pop;
        ar >> m_value >> m_name >> m_weight;
        const DWORD_PTR n = ar.ReadCount();
        for (DWORD_PTR i = 0; i < n; ++i) {
            CTreeNode* c = nullptr;
            ar >> c;
            if (!c)
                continue;
            if (c->m_pParent || IsLoading(c))
                AfxThrowArchiveException(CArchiveException::badIndex);
            // The parent is set once the child has been read whole, so a second reference to it is
            // refused above.
            c->m_pParent = this;
            m_children.push_back(c);
        }
        // A peer is a node read before (one with a parent, or an ancestor); a
        // new one would belong to nobody.
        CTreeNode* pPeer = nullptr;
        ar >> pPeer;
        if (pPeer && !pPeer->m_pParent && !IsLoading(pPeer)) {
            delete pPeer;
            AfxThrowArchiveException(CArchiveException::badIndex);
        }
        m_pPeer = pPeer;
    }
}
