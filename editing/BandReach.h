// CBandReach: where each top-level component of an exported picture draws
// (its bounds grown by what it draws beyond them), for finding the ones that
// meet a band of rows. Looking at every component for every band costs the
// number of components times the number of bands, which grow together with
// the drawing: the reaches are kept sorted by their tops, so that a band
// looks only at those that start within a band's height of it.
#pragma once

#include <windows.h>

#include <vector>

class CBandReach {
public:
    // nTall: reaches taller than this (in logical units, the bands' height
    // is a good choice) are looked at for every band.
    CBandReach(std::vector<RECT> reach, LONG nTall);

    // The components (by index) whose reach meets the band, edges included,
    // in index order; the band is in the reaches' units, normalised.
    void Meeting(const RECT& band, std::vector<int>* pOut) const;
    int GetCount() const { return static_cast<int>(m_reach.size()); }

private:
    bool Meets(int nIndex, const RECT& band) const
    {
        const RECT& rc = m_reach[static_cast<size_t>(nIndex)];
        return rc.right >= band.left && rc.left <= band.right && rc.bottom >= band.top && rc.top <= band.bottom;
    }

    std::vector<RECT> m_reach;
    // The others sorted by their tops (ties by index), and their tops.
    std::vector<int> m_byTop;
    std::vector<LONG> m_tops;
    std::vector<int> m_tall;
    LONG m_nTall;
};
