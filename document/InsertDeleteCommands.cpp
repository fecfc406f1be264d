#include "document/InsertDeleteCommands.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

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
    if (!m_bKeepNames)
        NameComponents();
    FireToReceiver();
    return 1;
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

int CDeleteCommand::Execute()
{
    ClearSavedIndices();
    SaveIndices(GetComponents());
    if (CComponent* pDiagram = GetDiagramComponent()) {
        // Only what the diagram holds is removed: a listed component that is
        // another's child stays where it is.
        CComponentList* pList = GetComponents();
        for (int i = 0; i < pList->GetSize(); ++i) {
            if (GetSavedIndex((*pList)[i]) >= 0)
                pDiagram->RemoveChild((*pList)[i]);
        }
    }
    FireToReceiver();
    return 1;
}

CDiagramCommand* CDeleteCommand::CreateInverse()
{
    // Put back in ascending order of the saved indices, each at its own
    // index: every component then lands exactly where it stood, whatever
    // order the deletion listed them in. Components the deletion did not
    // remove are not part of the undo.
    std::vector<std::pair<int, CComponent*>> removed;
    CComponentList* pList = GetComponents();
    for (int i = 0; i < pList->GetSize(); ++i) {
        const int nSaved = GetSavedIndex((*pList)[i]);
        if (nSaved >= 0)
            removed.emplace_back(nSaved, (*pList)[i]);
    }
    std::stable_sort(
        removed.begin(), removed.end(),
        [](const std::pair<int, CComponent*>& a, const std::pair<int, CComponent*>& b) { return a.first < b.first; });
    CInsertCommand* pInsert = new CInsertCommand(GetReceiver());
    pInsert->SetInsertAll(1);
    pInsert->SetKeepNames(TRUE);
    for (const auto& entry : removed) {
        pInsert->AddComponent(entry.second);
        pInsert->SetSavedIndex(entry.second, entry.first);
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
