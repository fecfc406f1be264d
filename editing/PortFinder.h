// CPortFinder: the port that CDiagramViewport::FindPortAt would find, for
// many points asked against a diagram that does not change in between (the
// free ports of a large moved selection at its release). It looks once at
// every symbol that FindPortAt would try and files each by the rectangle
// within which its own search can answer at all, so that a point is put only
// to the few symbols whose rectangles hold it, in the same top-down order.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "document/IDiagramEventSink.h"
#include "model/RefPtr.h"

class CDiagramModel;
class CDiagramViewport;
class CSnapPoint;
class CSymbolComponent;

class CPortFinder {
public:
    // nTolerance in pixels, as FindPortAt takes it.
    CPortFinder(CDiagramViewport* pViewport, int nTolerance);
    CPortFinder(const CPortFinder&) = delete;
    CPortFinder& operator=(const CPortFinder&) = delete;

    CSnapPoint* Find(int x, int y) const;

    // Where CSymbolComponent::FindNearestPort can find a port within the
    // tolerance: its bounds (the default port answers inside them), every
    // port's bounds (ports of a connector's ends and others may lie outside
    // the symbol's bounds) and the same for nested symbols, grown by the
    // tolerance. Degenerate rectangles count: a port may have no extent.
    static RECT GetReach(CSymbolComponent* pSymbol, int nTolerance);

private:
    struct Candidate {
        RECT reach;
        CSymbolComponent* pSymbol;
    };
    bool CellOf(int x, int y, int* pCol, int* pRow) const;

    int m_nTolerance = 0;                // logical units
    std::vector<Candidate> m_candidates; // drawing order
    RECT m_extent = {0, 0, 0, 0};
    int m_nCell = 1;
    int m_nCols = 0, m_nRows = 0;
    // Per cell, the indices of the candidates whose reach touches it, in
    // drawing order; reaches over many cells are kept apart in m_wide.
    std::vector<std::vector<int>> m_cells;
    std::vector<int> m_wide;
};

// The port finder of one gesture (the connector tool, a connector end being
// dragged), asked on every mouse move. It is built at the first question and
// answers from then on as long as the diagram does not change: it listens to
// the diagram and builds itself again at the next question after any change
// the diagram reports, and after the viewport shows another diagram or
// another zoom.
class CGesturePortFinder : public TInterfacePair<IDiagramEventSink> {
public:
    explicit CGesturePortFinder(CDiagramViewport* pViewport) : m_pViewport(pViewport) {}
    ~CGesturePortFinder();
    CGesturePortFinder(const CGesturePortFinder&) = delete;
    CGesturePortFinder& operator=(const CGesturePortFinder&) = delete;

    // What CDiagramViewport::FindPortAt(x, y, nTolerance) answers.
    CSnapPoint* Find(int x, int y, int nTolerance);
    // Builds the finder now when it is missing or out of date, so that the
    // first mouse move does not pay for it; FALSE without a diagram.
    BOOL Prepare(int nTolerance);

    // ---- IDiagramEventSink; the owner decides the lifetime ----
    bool QueryInterface(const GUID& iid, void** ppOut) override;
    LONG AddRef() override { return 1; }
    LONG Release() override { return 1; }
    void OnDiagramEvent(IDiagramModel* pSource, CDiagramCommand* pCommand) override;

private:
    void Unwatch();

    CDiagramViewport* m_pViewport;
    CRefPtr<CDiagramModel> m_pWatched; // while listening
    int m_nTolerance = 0;                // pixels, as asked
    LONG m_nLogicalTolerance = 0;        // what the finder was built for
    std::unique_ptr<CPortFinder> m_pFinder;
};
