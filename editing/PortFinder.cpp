/*
 * Answers which port lies near a point without asking every symbol. The constructor computes a
 * reach rectangle for each hittable symbol and files its index in a grid of square cells, or in a
 * separate list when the reach is wide. Find looks up one cell, merges it with the wide list from
 * the topmost symbol down and lets each symbol search its own ports. The candidates hold plain
 * symbol pointers, so a finder is good only while the diagram stays unchanged; CGesturePortFinder
 * ensures this by listening to the diagram and dropping its finder at each reported event.
 */
#include "editing/PortFinder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "document/DiagramModel.h"
#include "editing/DiagramViewport.h"
#include "model/EngineGuids.h"
#include "model/Geometry.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"

namespace {

// A reach over more cells than this is tried for every point instead.
const long long kWideCells = 16;

// Narrows a 64-bit result to LONG, so that growing a rectangle near the limits stops there instead
// of wrapping round.
LONG Clamped(long long v) { return static_cast<LONG>(std::max<long long>(LONG_MIN, std::min<long long>(LONG_MAX, v))); }

// Grows the one shared rectangle through all nesting levels; children that are not symbols are
// passed over.
void IncludeSymbol(RECT& reach, bool& bAny, CSymbolComponent* pSymbol)
{
    IncludeRect(&reach, &bAny, pSymbol->GetBoundsRect());
    for (int i = 0; i < pSymbol->GetPortCount(); ++i) {
        if (CSnapPoint* pPort = pSymbol->GetPort(i))
            IncludeRect(&reach, &bAny, pPort->GetBoundsRect());
    }
    if (CSnapPoint* pDefault = pSymbol->GetDefaultPort())
        IncludeRect(&reach, &bAny, pDefault->GetBoundsRect());
    for (int i = 0; i < pSymbol->GetChildCount(); ++i) {
        if (CSymbolComponent* pChild = dynamic_cast<CSymbolComponent*>(pSymbol->GetChild(i)))
            IncludeSymbol(reach, bAny, pChild);
    }
}

// All four edges count as inside, so a rectangle without width or height still holds its own
// point.
bool Holds(const RECT& r, int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

} // namespace

RECT CPortFinder::GetReach(CSymbolComponent* pSymbol, int nTolerance)
{
    RECT reach = {0, 0, 0, 0};
    bool bAny = false;
    IncludeSymbol(reach, bAny, pSymbol);
    const long long t = std::abs(static_cast<long long>(nTolerance));
    reach.left = Clamped(reach.left - t);
    reach.top = Clamped(reach.top - t);
    reach.right = Clamped(reach.right + t);
    reach.bottom = Clamped(reach.bottom + t);
    return reach;
}

CPortFinder::CPortFinder(CDiagramViewport* pViewport, int nTolerance)
{
    // Without a viewport or model the grid keeps zero columns, and Find answers null for every
    // point.
    CDiagramModel* pModel = pViewport ? pViewport->GetModel() : nullptr;
    if (!pModel)
        return;
    // The same logical tolerance as FindPortAt's.
    SIZE tolerance = {nTolerance, nTolerance};
    pViewport->DPtoLP(&tolerance);
    // Only the horizontal extent is kept, without its sign, and it serves as the distance in both
    // directions.
    m_nTolerance = std::abs(tolerance.cx);

    bool bAny = false;
    for (int i = 0; i < pModel->GetChildCount(); ++i) {
        CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pModel->GetChild(i));
        if (!pSymbol || !pViewport->IsHittable(pSymbol))
            continue;
        const RECT reach = GetReach(pSymbol, m_nTolerance);
        m_candidates.push_back(Candidate{reach, pSymbol});
        IncludeRect(&m_extent, &bAny, reach);
    }
    if (m_candidates.empty())
        return;

    // Square cells, about as many as candidates; a very long and thin
    // extent gets larger cells rather than a huge table.
    const long long n = static_cast<long long>(m_candidates.size());
    // Both edges belong to the extent, hence the + 1: a point on the right edge still needs a
    // column.
    const long long w = static_cast<long long>(m_extent.right) - m_extent.left + 1;
    const long long h = static_cast<long long>(m_extent.bottom) - m_extent.top + 1;
    long long cell = std::max<long long>(1, static_cast<long long>(std::ceil(std::sqrt(double(w) * double(h) / n))));
    auto cols = [&] { return (w + cell - 1) / cell; };
    auto rows = [&] { return (h + cell - 1) / cell; };
    // Doubling the cell bounds the table. For 10 candidates in an extent 100000 wide and 1 high,
    // the cell starts at 100 with 1000 columns; the limit is 104, so it doubles up to 1600, which
    // leaves 63 columns.
    while (cols() * rows() > 4 * n + 64)
        cell *= 2;
    m_nCell = static_cast<int>(std::min<long long>(cell, INT_MAX));
    m_nCols = static_cast<int>(cols());
    m_nRows = static_cast<int>(rows());
    m_cells.resize(static_cast<size_t>(m_nCols) * m_nRows);
    for (size_t k = 0; k < m_candidates.size(); ++k) {
        const RECT& r = m_candidates[k].reach;
        int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
        CellOf(r.left, r.top, &c0, &r0);
        CellOf(r.right, r.bottom, &c1, &r1);
        // A reach over 4 by 4 cells is still filed in each of them, while one over 5 by 4 goes to
        // the wide list. An index is never in both lists, so Find does not try a symbol twice.
        if (static_cast<long long>(c1 - c0 + 1) * (r1 - r0 + 1) > kWideCells) {
            m_wide.push_back(static_cast<int>(k));
            continue;
        }
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col)
                m_cells[static_cast<size_t>(row) * m_nCols + col].push_back(static_cast<int>(k));
    }
}

// Answers false outside the extent and leaves the outputs as they were. The constructor can ignore
// the answer, since the extent was built to include every reach it files.
bool CPortFinder::CellOf(int x, int y, int* pCol, int* pRow) const
{
    if (m_nCols == 0 || !Holds(m_extent, x, y))
        return false;
    *pCol = static_cast<int>((static_cast<long long>(x) - m_extent.left) / m_nCell);
    *pRow = static_cast<int>((static_cast<long long>(y) - m_extent.top) / m_nCell);
    return true;
}

CSnapPoint* CPortFinder::Find(int x, int y) const
{
    int col = 0, row = 0;
    if (!CellOf(x, y, &col, &row))
        return nullptr;
    const std::vector<int>& cell = m_cells[static_cast<size_t>(row) * m_nCols + col];
    // Both lists run in drawing order: the topmost symbol is tried first, as
    // FindPortAt tries them.
    auto a = cell.rbegin();
    auto b = m_wide.rbegin();
    const POINT point = {x, y};
    // Indices were filed in rising order, so taking the larger of the two last ones merges the
    // lists from the top down. A cell with 2 and 7 and a wide list with 5 are tried as 7, 5, 2.
    while (a != cell.rend() || b != m_wide.rend()) {
        int k;
        if (b == m_wide.rend() || (a != cell.rend() && *a > *b))
            k = *a++;
        else
            k = *b++;
        const Candidate& c = m_candidates[static_cast<size_t>(k)];
        // Sharing a cell does not mean that the reach holds the point, so this spares the costlier
        // port search.
        if (!Holds(c.reach, x, y))
            continue;
        // A symbol without a near port does not block the ones below it; the loop goes on.
        if (CSnapPoint* pPort = c.pSymbol->FindNearestPort(point, m_nTolerance))
            return pPort;
    }
    return nullptr;
}

// ---- CGesturePortFinder ----

CGesturePortFinder::~CGesturePortFinder() { Unwatch(); }

// Unadvise comes before the reference is released, so the model is still alive for the call. The
// destructor relies on this too: AddRef does not extend this object's life, so the model must not
// be left with a pointer to it.
void CGesturePortFinder::Unwatch()
{
    m_pFinder.reset();
    if (!m_pWatched)
        return;
    m_pWatched->Unadvise(this);
    m_pWatched = CRefPtr<CDiagramModel>();
}

CSnapPoint* CGesturePortFinder::Find(int x, int y, int nTolerance)
{
    return Prepare(nTolerance) ? m_pFinder->Find(x, y) : nullptr;
}

BOOL CGesturePortFinder::Prepare(int nTolerance)
{
    CDiagramModel* pModel = m_pViewport ? m_pViewport->GetModel() : nullptr;
    if (!pModel) {
        Unwatch();
        return FALSE;
    }
    SIZE tolerance = {nTolerance, nTolerance};
    m_pViewport->DPtoLP(&tolerance);
    // Another diagram means moving the subscription; Unwatch also drops the finder, which forces
    // the rebuild below.
    if (pModel != m_pWatched.Get()) {
        Unwatch();
        m_pWatched = CRefPtr<CDiagramModel>(pModel);
        pModel->Advise(this);
    }
    // The logical tolerance is compared as well as the pixel one, because a new zoom changes it
    // while the pixels stay equal. After a diagram event the finder is null, so several changes in
    // a row cost one rebuild.
    if (!m_pFinder || nTolerance != m_nTolerance || tolerance.cx != m_nLogicalTolerance) {
        m_pFinder.reset(new CPortFinder(m_pViewport, nTolerance));
        m_nTolerance = nTolerance;
        m_nLogicalTolerance = tolerance.cx;
    }
    return TRUE;
}

bool CGesturePortFinder::QueryInterface(const GUID& iid, void** ppOut)
{
    const bool bFound = iid == IID_IDiagramEventSink;
    // An unknown interface stores null in the output, and a null ppOut just asks whether the
    // interface is supported.
    if (ppOut)
        *ppOut = bFound ? static_cast<IDiagramEventSink*>(this) : nullptr;
    return bFound;
}

// Whatever the change, the filed rectangles may no longer hold.
void CGesturePortFinder::OnDiagramEvent(IDiagramModel*, CDiagramCommand*) { m_pFinder.reset(); }
