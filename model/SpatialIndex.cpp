#include "model/SpatialIndex.h"
#include "model/Geometry.h"
#include "model/Rounding.h"

// A node of the tree: its area, the entries kept here (those on its cut
// line, or all of them in a leaf) and the two halves.
class CSpatialIndex::CNode {
public:
    explicit CNode(const RECT& rect) : m_rect(rect) {}
    virtual ~CNode() = default;

    // Cut vertically (at an x) unless the node is higher than it is wide.
    bool IsVerticalCut() const { return m_rect.right - m_rect.left >= m_rect.bottom - m_rect.top; }
    int Mid() const { return IsVerticalCut() ? (m_rect.left + m_rect.right) / 2 : (m_rect.top + m_rect.bottom) / 2; }
    RECT LowHalf() const
    {
        RECT r = m_rect;
        (IsVerticalCut() ? r.right : r.bottom) = Mid();
        return r;
    }
    RECT HighHalf() const
    {
        RECT r = m_rect;
        (IsVerticalCut() ? r.left : r.top) = Mid();
        return r;
    }

    // 0 on the cut line, 1 on the low side, 2 on the high side, 3 across it.
    int Classify(const RECT& r) const
    {
        const int mid = Mid();
        const LONG a1 = IsVerticalCut() ? r.left : r.top;
        const LONG a2 = IsVerticalCut() ? r.right : r.bottom;
        if (a1 == mid && a2 == mid)
            return 0;
        if (a1 <= mid && a2 <= mid)
            return 1;
        if ((a1 < mid && a2 > mid) || (a1 >= mid && a2 < mid))
            return 3;
        return 2;
    }
    int ClassifyPoint(int x, int y) const
    {
        const int v = IsVerticalCut() ? x : y;
        const int mid = Mid();
        return v < mid ? 1 : (v == mid ? 0 : 2);
    }
    // The two pieces of an entry that lies across the cut.
    void Cut(const Entry& e, Entry& low, Entry& high) const
    {
        low = high = e;
        const int mid = Mid();
        if (IsVerticalCut()) {
            low.rect.right = mid;
            high.rect.left = mid;
        } else {
            low.rect.bottom = mid;
            high.rect.top = mid;
        }
    }

    // Files one entry: kept where it lies on a cut line or reaches a leaf,
    // cut in two where it lies across a cut.
    void InsertOne(const Entry& e, int nMinCell, CSpatialIndex& index)
    {
        CNode* pNode = this;
        for (;;) {
            if (pNode->m_rect.right - pNode->m_rect.left < nMinCell &&
                pNode->m_rect.bottom - pNode->m_rect.top < nMinCell) {
                pNode->Keep(e, index);
                return;
            }
            switch (pNode->Classify(e.rect)) {
            case 0:
                pNode->Keep(e, index);
                return;
            case 1:
                pNode = pNode->Low();
                break;
            case 2:
                pNode = pNode->High();
                break;
            default: {
                Entry low, high;
                pNode->Cut(e, low, high);
                pNode->Low()->InsertOne(low, nMinCell, index);
                pNode->High()->InsertOne(high, nMinCell, index);
                return;
            }
            }
        }
    }

    std::vector<Entry>& Items() { return m_items; }

    void FindAtPoint(Found& found, int x, int y) const
    {
        const POINT pt = {x, y};
        for (const Entry& e : m_items) {
            const POINT a = {e.rect.left, e.rect.top};
            const POINT b = {e.rect.right, e.rect.bottom};
            if (PointInSegmentBox(pt, a, b))
                found.insert(e.pComponent);
        }
        const int cls = ClassifyPoint(x, y);
        if (m_pLow && (cls == 1 || cls == 0))
            m_pLow->FindAtPoint(found, x, y);
        if (m_pHigh && (cls == 2 || cls == 0))
            m_pHigh->FindAtPoint(found, x, y);
    }

    void FindInRect(Found& found, const RECT& query, bool bContained) const
    {
        const POINT c = {query.left, query.top};
        const POINT d = {query.right, query.bottom};
        for (const Entry& e : m_items) {
            // Tested with the component's bounds, not the piece filed here.
            const RECT bounds = MakeEntry(e.pComponent).rect;
            const POINT a = {bounds.left, bounds.top};
            const POINT b = {bounds.right, bounds.bottom};
            if (bContained ? SegmentInBox(a, b, c, d) : RectsOverlap(bounds, query))
                found.insert(e.pComponent);
        }
        // Bounds that end on the cut line are filed in the low half, and
        // overlapping includes touching: a query that reaches the cut line
        // from either side must look into both halves.
        const LONG a1 = IsVerticalCut() ? query.left : query.top;
        const LONG a2 = IsVerticalCut() ? query.right : query.bottom;
        const int mid = Mid();
        if (m_pLow && (a1 <= mid || a2 <= mid))
            m_pLow->FindInRect(found, query, bContained);
        if (m_pHigh && (a1 >= mid || a2 >= mid))
            m_pHigh->FindInRect(found, query, bContained);
    }

    void Collect(std::vector<EntryInfo>& out, const CGraphicBase* pComponent, int nDepth) const
    {
        for (const Entry& e : m_items) {
            if (e.pComponent == pComponent)
                out.push_back(EntryInfo{e.rect, nDepth});
        }
        if (m_pLow)
            m_pLow->Collect(out, pComponent, nDepth + 1);
        if (m_pHigh)
            m_pHigh->Collect(out, pComponent, nDepth + 1);
    }

private:
    CNode* Low()
    {
        if (!m_pLow)
            m_pLow.reset(new CNode(LowHalf()));
        return m_pLow.get();
    }
    CNode* High()
    {
        if (!m_pHigh)
            m_pHigh.reset(new CNode(HighHalf()));
        return m_pHigh.get();
    }

    void Keep(const Entry& e, CSpatialIndex& index)
    {
        m_items.push_back(e);
        index.NoteFiled(this);
    }

    RECT m_rect;
    std::vector<Entry> m_items;
    std::unique_ptr<CNode> m_pLow;
    std::unique_ptr<CNode> m_pHigh;
};

namespace {

RECT Normalised(const RECT& rect)
{
    RECT r = rect;
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

} // namespace

CSpatialIndex::CSpatialIndex() : m_nMinCell(0) {}

CSpatialIndex::~CSpatialIndex() = default;

BOOL CSpatialIndex::CreateRoot(const RECT& rect, int nMinCell)
{
    m_filings.clear();
    m_records.clear();
    m_freeRecords.clear();
    for (Refiling& refiling : m_refilings)
        refiling = Refiling{nullptr, nullptr};
    m_pRoot.reset(new CNode(Normalised(rect)));
    m_nMinCell = nMinCell > 2 ? nMinCell : 2;
    return TRUE;
}

BOOL CSpatialIndex::CreateScaled(const RECT& rect, float fPercent)
{
    const RECT r = Normalised(rect);
    const int h = RoundHalfAwayFromZero(static_cast<float>(r.bottom - r.top) * fPercent * 0.01f);
    const int w = RoundHalfAwayFromZero(static_cast<float>(r.right - r.left) * fPercent * 0.01f);
    return CreateRoot(r, h < w ? h : w);
}

BOOL CSpatialIndex::Create(const RECT& rect) { return CreateScaled(rect, 10.0f); }

CSpatialIndex::Entry CSpatialIndex::MakeEntry(CGraphicBase* pComponent)
{
    Entry e;
    pComponent->GetBoundsInterface()->GetRect(&e.rect);
    e.pComponent = pComponent;
    e.pFilings = nullptr;
    return e;
}

void CSpatialIndex::File(const Entry& e) { m_pRoot->InsertOne(e, m_nMinCell, *this); }

void CSpatialIndex::NoteFiled(CNode* pNode)
{
    Entry& filed = pNode->Items().back();
    if (!filed.pFilings)
        filed.pFilings = RecordFor(filed.pComponent);
    filed.pFilings->push_back(Filing{pNode, pNode->Items().size() - 1});
}

void CSpatialIndex::Unfile(const CGraphicBase* pComponent, bool bKeepRecord)
{
    auto found = m_filings.find(pComponent);
    if (found == m_filings.end())
        return;
    FilingList* pRecord = found->second;
    FilingList filings;
    filings.swap(*pRecord);
    // A kept record stays the component's; it takes the worked-off list
    // back, storage and all. A record let go keeps the storage for the next
    // component.
    FilingList* pKept = bKeepRecord ? pRecord : nullptr;
    Refiling* pRefiling = FindRefiling(pComponent);
    if (bKeepRecord) {
        if (!pRefiling) {
            pRefiling = &m_refilings[m_nNextRefiling];
            m_nNextRefiling = (m_nNextRefiling + 1) % kRefilings;
        }
        *pRefiling = Refiling{pComponent, pKept};
    } else {
        if (pRefiling)
            *pRefiling = Refiling{nullptr, nullptr};
        m_filings.erase(found);
    }
    // Each entry leaves its node by taking the node's last entry into its
    // place; the filing of that moved entry follows it. The moved entry may
    // be another of this component's, still in the list being worked off.
    for (Filing& filing : filings) {
        std::vector<Entry>& items = filing.pNode->Items();
        const size_t nLast = items.size() - 1;
        if (filing.nSlot != nLast) {
            items[filing.nSlot] = items[nLast];
            const CGraphicBase* pMoved = items[filing.nSlot].pComponent;
            FilingList& moved = pMoved == pComponent ? filings : *items[filing.nSlot].pFilings;
            for (Filing& other : moved) {
                if (other.pNode == filing.pNode && other.nSlot == nLast) {
                    other.nSlot = filing.nSlot;
                    break;
                }
            }
        }
        items.pop_back();
        filing.pNode = nullptr; // worked off: no longer matches a moved entry
    }
    filings.clear();
    pRecord->swap(filings);
    if (!pKept)
        m_freeRecords.push_back(pRecord);
}

CSpatialIndex::FilingList* CSpatialIndex::RecordFor(const CGraphicBase* pComponent)
{
    auto added = m_filings.insert({pComponent, nullptr});
    if (added.second) {
        if (m_freeRecords.empty()) {
            m_records.emplace_back();
            added.first->second = &m_records.back();
        } else {
            added.first->second = m_freeRecords.back();
            m_freeRecords.pop_back();
        }
    }
    return added.first->second;
}

CSpatialIndex::Refiling* CSpatialIndex::FindRefiling(const CGraphicBase* pComponent)
{
    for (Refiling& refiling : m_refilings) {
        if (refiling.pComponent == pComponent)
            return &refiling;
    }
    return nullptr;
}

void CSpatialIndex::InsertComponent(CGraphicBase* pComponent)
{
    if (!m_pRoot || !pComponent)
        return;
    Entry e = MakeEntry(pComponent);
    const Refiling* pRefiling = FindRefiling(pComponent);
    e.pFilings = pRefiling ? pRefiling->pRecord : RecordFor(pComponent);
    File(e);
}

void CSpatialIndex::RemoveComponent(CGraphicBase* pComponent)
{
    if (m_pRoot && pComponent)
        Unfile(pComponent, false);
}

void CSpatialIndex::RemoveForRefiling(CGraphicBase* pComponent)
{
    if (m_pRoot && pComponent)
        Unfile(pComponent, true);
}

CSpatialIndex::Found CSpatialIndex::FindAtPoint(int x, int y, int nTolerance) const
{
    if (nTolerance > 0) {
        const RECT r = {x - nTolerance, y - nTolerance, x + nTolerance, y + nTolerance};
        return FindInRect(r, false);
    }
    Found found;
    m_pRoot->FindAtPoint(found, x, y);
    return found;
}

CSpatialIndex::Found CSpatialIndex::FindInRect(const RECT& rect, bool bContained) const
{
    Found found;
    m_pRoot->FindInRect(found, rect, bContained);
    return found;
}

std::vector<CSpatialIndex::EntryInfo> CSpatialIndex::GetEntries(const CGraphicBase* pComponent) const
{
    std::vector<EntryInfo> out;
    if (m_pRoot)
        m_pRoot->Collect(out, pComponent, 0);
    return out;
}
