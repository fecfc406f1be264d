/*
 * Hands out numbers that keep names unique among a parent's children. The first request for a base
 * scans the children and records the numbers in use; later requests only advance through that
 * record. A child added or renamed after the scan goes unnoticed.
 */
#include "document/UniqueNames.h"

#include <cstdlib>

#include "model/ComponentText.h"

namespace {

// A name counts only as "%u" would have written it after the base: digits,
// no sign, no leading zero, within 32 bits.
bool ParseNumber(const CString& strName, const std::string& base, unsigned* pn)
{
    const std::string name(static_cast<LPCSTR>(strName));
    if (name.size() <= base.size() || name.compare(0, base.size(), base) != 0)
        return false;
    const std::string digits = name.substr(base.size());
    // There is at least one digit position here, since the name is longer than the base. Ten
    // digits are the length of 4294967295, so strtoull cannot overflow. For the base Pump, Pump7
    // gives 7, while Pump07 and Pump0 are refused.
    if (digits[0] == '0' || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long value = std::strtoull(digits.c_str(), nullptr, 10);
    if (value > 0xFFFFFFFFull)
        return false;
    *pn = static_cast<unsigned>(value);
    return true;
}

} // namespace

unsigned CUsedNameNumbers::Take(const CString& strBase)
{
    SUsed& used = Numbers(strBase);
    // With 1, 2 and 4 in use this yields 3, and 5 on the next call.
    while (used.numbers.count(used.nFirstFree))
        ++used.nFirstFree;
    const unsigned n = used.nFirstFree++;
    used.numbers.insert(n);
    return n;
}

CUsedNameNumbers::SUsed& CUsedNameNumbers::Numbers(const CString& strBase)
{
    const std::string key(static_cast<LPCSTR>(strBase));
    auto found = m_byBase.find(key);
    if (found != m_byBase.end())
        return found->second;
    // The reference stays valid through later insertions, as std::map does not move its entries.
    SUsed& entry = m_byBase[key];
    const int nChildren = m_pParent ? m_pParent->GetChildCount() : 0;
    for (int i = 0; i < nChildren; ++i) {
        CComponent* pChild = m_pParent->GetChild(i);
        if (!pChild || m_skipped.count(pChild))
            continue;
        unsigned n = 0;
        if (ParseNumber(GetComponentNameText(pChild), key, &n))
            entry.numbers.insert(n);
    }
    return entry;
}
