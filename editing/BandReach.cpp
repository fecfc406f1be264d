#include "editing/BandReach.h"

#include <algorithm>
#include <climits>
#include <utility>

CBandReach::CBandReach(std::vector<RECT> reach, LONG nTall) : m_reach(std::move(reach)), m_nTall(std::max<LONG>(0, nTall))
{
    for (int i = 0; i < GetCount(); ++i) {
        const RECT& rc = m_reach[static_cast<size_t>(i)];
        // Measured wide: a reach over the whole coordinate range (a shadow
        // may lie anywhere) overflows a LONG.
        if (static_cast<long long>(rc.bottom) - rc.top > m_nTall)
            m_tall.push_back(i);
        else
            m_byTop.push_back(i);
    }
    std::stable_sort(m_byTop.begin(), m_byTop.end(),
                     [this](int a, int b) { return m_reach[static_cast<size_t>(a)].top < m_reach[static_cast<size_t>(b)].top; });
    m_tops.reserve(m_byTop.size());
    for (int i : m_byTop)
        m_tops.push_back(m_reach[static_cast<size_t>(i)].top);
}

void CBandReach::Meeting(const RECT& band, std::vector<int>* pOut) const
{
    pOut->clear();
    // A reach no taller than m_nTall that meets the band starts at most that
    // far above it, and not below it.
    const LONG nFrom = static_cast<LONG>(std::max<long long>(LONG_MIN, static_cast<long long>(band.top) - m_nTall));
    const auto first = std::lower_bound(m_tops.begin(), m_tops.end(), nFrom);
    const auto last = std::upper_bound(first, m_tops.end(), band.bottom);
    for (auto it = first; it != last; ++it) {
        const int i = m_byTop[static_cast<size_t>(it - m_tops.begin())];
        if (Meets(i, band))
            pOut->push_back(i);
    }
    for (int i : m_tall)
        if (Meets(i, band))
            pOut->push_back(i);
    std::sort(pOut->begin(), pOut->end());
}
