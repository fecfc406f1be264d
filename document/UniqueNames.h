// The numbers that names "<base><n>" of a parent's children use, one base
// at a time: the first free number for a base is found after one pass over
// the children, however many names are then taken. Numbers are only ever
// taken, so the search for the next free one goes on from the last taken:
// naming a large insertion stays linear.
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
    struct SUsed {
        std::unordered_set<unsigned> numbers;
        unsigned nFirstFree = 1; // no number below it is free
    };
    SUsed& Numbers(const CString& strBase);

    CComponent* m_pParent;
    const std::unordered_set<CComponent*>& m_skipped;
    std::map<std::string, SUsed> m_byBase;
};
