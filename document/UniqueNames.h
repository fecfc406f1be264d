// The numbers that names "<base><n>" of a parent's children use, one base
// at a time: the first free number for a base is found after one pass over
// the children, however many names are then taken.
#pragma once

#include <map>
#include <string>
#include <unordered_set>

#include "framework/String.h"
#include "model/Component.h"

class CUsedNameNumbers {
public:
    // The children in pSkipped do not count (their names are about to be
    // replaced).
    CUsedNameNumbers(CComponent* pParent, const std::unordered_set<CComponent*>& skipped)
        : m_pParent(pParent), m_skipped(skipped)
    {}

    // The first number free for the base, which is then taken.
    unsigned Take(const CString& strBase);

private:
    std::unordered_set<unsigned>& Numbers(const CString& strBase);

    CComponent* m_pParent;
    const std::unordered_set<CComponent*>& m_skipped;
    std::map<std::string, std::unordered_set<unsigned>> m_byBase;
};
