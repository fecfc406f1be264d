#include "document/InsertDeleteCommands.h"

#include <cstdlib>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "document/OrderCommands.h"
#include "model/ComponentText.h"

namespace {

// The numbers that the names "<base><n>" of a parent's children use, for
// each base asked for. A name counts only as "%u" would have written it: no
// sign, no leading zero.
class CUsedNumbers {
public:
    CUsedNumbers(CComponent* pParent, const std::unordered_set<CComponent*>& skipped)
        : m_pParent(pParent), m_skipped(skipped)
    {}

    // The first number free for the base, which is then taken.
    unsigned Take(const CString& strBase)
    {
        std::unordered_set<unsigned>& used = Numbers(strBase);
        unsigned n = 1;
        while (used.count(n))
            ++n;
        used.insert(n);
        return n;
    }

private:
    std::unordered_set<unsigned>& Numbers(const CString& strBase)
    {
        const std::string key(static_cast<LPCSTR>(strBase));
        auto found = m_byBase.find(key);
        if (found != m_byBase.end())
            return found->second;
        std::unordered_set<unsigned>& used = m_byBase[key];
        const int nChildren = m_pParent ? m_pParent->GetChildCount() : 0;
        for (int i = 0; i < nChildren; ++i) {
            CComponent* pChild = m_pParent->GetChild(i);
            if (!pChild || m_skipped.count(pChild))
                continue;
            unsigned n = 0;
            if (ParseNumber(GetComponentNameText(pChild), key, &n))
                used.insert(n);
        }
        return used;
    }

    static bool ParseNumber(const CString& strName, const std::string& base, unsigned* pn)
    {
        const std::string name(static_cast<LPCSTR>(strName));
        if (name.size() <= base.size() || name.compare(0, base.size(), base) != 0)
            return false;
        const std::string digits = name.substr(base.size());
        if (digits[0] == '0' || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const unsigned long long value = std::strtoull(digits.c_str(), nullptr, 10);
        if (value > 0xFFFFFFFFull)
            return false;
        *pn = static_cast<unsigned>(value);
        return true;
    }

    CComponent* m_pParent;
    const std::unordered_set<CComponent*>& m_skipped;
    std::map<std::string, std::unordered_set<unsigned>> m_byBase;
};

} // namespace

void NameAfterType(CComponent* pParent, CComponentList* pList)
{
    if (!pList)
        return;
    std::unordered_set<CComponent*> listed;
    for (int i = 0; i < pList->GetSize(); ++i)
        listed.insert((*pList)[i]);
    // One pass over the children per type, not one per component: naming a
    // large insertion stays linear.
    CUsedNumbers used(pParent, listed);
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        if (!pComponent)
            continue;
        const CString strBase = GetComponentTypeText(pComponent);
        CString strName;
        strName.Format("%s%u", static_cast<LPCSTR>(strBase), used.Take(strBase));
        pComponent->SetName(strName);
    }
}

void FireNamesChanged(IDiagramModel* pReceiver)
{
    if (!pReceiver)
        return;
    CRenameCommand notice(pReceiver);
    pReceiver->Fire(nullptr, &notice);
}

// ---- CInsertCommand ----

int CInsertCommand::Execute()
{
    CComponent* pDiagram = GetDiagramComponent();
    CComponentList* pList = GetComponents();
    if (pDiagram) {
        if (GetSavedIndexCount() == 0 && m_nInsertAll) {
            pDiagram->AppendChildren(pList);
        } else {
            for (int i = 0; i < pList->GetSize(); ++i) {
                CComponent* pComponent = (*pList)[i];
                if (!m_nInsertAll && pDiagram->IndexOfChild(pComponent) != -1)
                    continue;
                const int nSaved = GetSavedIndex(pComponent);
                if (nSaved >= 0 && nSaved < pDiagram->GetChildCount())
                    pDiagram->InsertChild(pComponent, nSaved);
                else
                    pDiagram->AppendChild(pComponent);
            }
        }
    }
    if (pDiagram && m_bRestoreOrder)
        RestoreCarried(pDiagram);
    if (!m_bKeepNames)
        NameComponents();
    FireToReceiver();
    return 1;
}

void CInsertCommand::RestoreCarried(CComponent* pDiagram)
{
    // What its owner did not bring back comes back on its own; then every
    // component that left goes to the index it had.
    CComponentIndexMap indices;
    if (m_pCarried)
        indices = *m_pCarried;
    CComponentList moved;
    for (const auto& entry : indices) {
        if (pDiagram->IndexOfChild(entry.first) < 0 && !entry.first->GetParent())
            pDiagram->AppendChild(entry.first);
        moved.Add(entry.first);
    }
    CComponentList* pList = GetComponents();
    for (int i = 0; i < pList->GetSize(); ++i) {
        const int nSaved = GetSavedIndex((*pList)[i]);
        if (nSaved >= 0) {
            indices[(*pList)[i]] = nSaved;
            moved.Add((*pList)[i]);
        }
    }
    RestoreChildOrder(pDiagram, indices, &moved);
}

void CInsertCommand::NameComponents()
{
    NameAfterType(GetDiagramComponent(), GetComponents());
    FireNamesChanged(GetReceiver());
}

CDiagramCommand* CInsertCommand::CreateInverse()
{
    CDeleteCommand* pDelete = new CDeleteCommand(GetReceiver());
    CComponentList* pList = GetComponents();
    for (int i = pList->GetSize() - 1; i >= 0; --i)
        pDelete->AddComponent((*pList)[i]);
    return pDelete;
}

// ---- CDeleteCommand ----

CDeleteCommand::~CDeleteCommand() { ReleaseCarried(); }

void CDeleteCommand::ReleaseCarried()
{
    CComponentIndexMap carried;
    carried.swap(m_carried);
    for (const auto& entry : carried)
        entry.first->Release();
}

int CDeleteCommand::Execute()
{
    ClearSavedIndices();
    ReleaseCarried();
    SaveIndices(GetComponents());
    if (CComponent* pDiagram = GetDiagramComponent()) {
        CComponentList* pChildren = pDiagram->GetChildArray();
        const std::vector<CComponent*> before(pChildren->GetData(), pChildren->GetData() + pChildren->GetSize());
        // Only what the diagram holds is removed: a listed component that is
        // another's child stays where it is.
        CComponentList* pList = GetComponents();
        int nRemoved = 0;
        for (int i = 0; i < pList->GetSize(); ++i) {
            if (GetSavedIndex((*pList)[i]) >= 0 && pDiagram->RemoveChild((*pList)[i]))
                ++nRemoved;
        }
        // A removed symbol takes its labels with it: note what else left,
        // so that the undo can put it back where it stood.
        if (pDiagram->GetChildCount() != static_cast<int>(before.size()) - nRemoved) {
            std::unordered_set<CComponent*> remaining(pChildren->GetData(),
                                                      pChildren->GetData() + pChildren->GetSize());
            for (size_t i = 0; i < before.size(); ++i) {
                CComponent* pLeft = before[i];
                if (pLeft && !remaining.count(pLeft) && GetSavedIndex(pLeft) < 0 && !m_carried.count(pLeft)) {
                    pLeft->AddRef();
                    m_carried[pLeft] = static_cast<int>(i);
                }
            }
        }
    }
    FireToReceiver();
    return 1;
}

CDiagramCommand* CDeleteCommand::CreateInverse()
{
    // Components the deletion did not remove are not part of the undo.
    CInsertCommand* pInsert = new CInsertCommand(GetReceiver());
    pInsert->SetInsertAll(1);
    pInsert->SetKeepNames(TRUE);
    pInsert->SetRestoreOrder(TRUE);
    pInsert->SetCarried(&m_carried);
    CComponentList* pList = GetComponents();
    for (int i = pList->GetSize() - 1; i >= 0; --i) {
        const int nSaved = GetSavedIndex((*pList)[i]);
        if (nSaved >= 0) {
            pInsert->AddComponent((*pList)[i]);
            pInsert->SetSavedIndex((*pList)[i], nSaved);
        }
    }
    return pInsert;
}

// ---- CRenameCommand ----

int CRenameCommand::Execute()
{
    m_oldNames.clear();
    CComponentList* pList = GetComponents();
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        m_oldNames[pComponent] = GetComponentNameText(pComponent);
        pComponent->SetName(m_strNewName);
    }
    FireToReceiver();
    return 1;
}

int CRenameCommand::Undo()
{
    CComponentList* pList = GetComponents();
    for (int i = pList->GetSize() - 1; i >= 0; --i) {
        auto found = m_oldNames.find((*pList)[i]);
        if (found != m_oldNames.end())
            (*pList)[i]->SetName(found->second);
    }
    FireToReceiver();
    return 1;
}
