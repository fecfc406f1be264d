// A two-way partition tree over a fixed rectangle (the diagram page) that
// finds the components at a point, inside a rectangle or touching one without
// walking every component. Each node halves its rectangle across its longer
// side; a component whose bounds straddle a cut is filed as two pieces.
// Components are filed by the bounds they have when inserted; the index
// remembers where it filed each one, so removal finds every entry of a
// component whatever its bounds are by then, in time proportional to its own
// entries.
#pragma once
#include <windows.h>
#include <deque>
#include <memory>
#include <set>
#include <vector>
#include "framework/FlatHashMap.h"
#include "model/CompactList.h"
#include "model/GraphicBase.h"
#include "model/ObjectList.h"

class CSpatialIndex {
public:
    CSpatialIndex();
    CSpatialIndex(const CSpatialIndex&) = delete;
    CSpatialIndex& operator=(const CSpatialIndex&) = delete;
    virtual ~CSpatialIndex();

    // A new empty tree over the rectangle; any earlier entries are dropped.
    BOOL CreateRoot(const RECT& rect, int nMinCell);
    // The minimum cell is the given percentage of the rectangle's smaller side.
    BOOL CreateScaled(const RECT& rect, float fPercent);
    BOOL Create(const RECT& rect);

    BOOL IsCreated() const { return m_pRoot != nullptr; }
    int GetMinimumCell() const { return m_nMinCell; }

    template <class T>
    void InsertComponents(CObjectList<T*>* pList)
    {
        Apply(pList, true);
    }
    template <class T>
    void RemoveComponents(CObjectList<T*>* pList)
    {
        Apply(pList, false);
    }
    void InsertComponent(CGraphicBase* pComponent);
    void RemoveComponent(CGraphicBase* pComponent);
    // RemoveComponent before a change of the component's bounds that
    // InsertComponent follows: the record of where it is filed stays, empty,
    // for the new entries, so that a move of thousands of components does not
    // free and allocate a record for each of them.
    void RemoveForRefiling(CGraphicBase* pComponent);

    // Each query fills the result list with every component found, once, in
    // no particular order. Without a tree the list is left as it is.
    template <class T>
    void QueryAtPoint(CObjectList<T*>* pResult, int x, int y, int nTolerance) const
    {
        if (m_pRoot && pResult)
            Publish(pResult, FindAtPoint(x, y, nTolerance));
    }
    template <class T>
    void QueryContained(CObjectList<T*>* pResult, const RECT& rect) const
    {
        if (m_pRoot && pResult)
            Publish(pResult, FindInRect(rect, true));
    }
    template <class T>
    void QueryIntersecting(CObjectList<T*>* pResult, const RECT& rect) const
    {
        if (m_pRoot && pResult)
            Publish(pResult, FindInRect(rect, false));
    }

    // Inspection: the rectangles of a component's entries with the depth of
    // the node that keeps each (0 the root).
    struct EntryInfo {
        RECT rect;
        int nDepth;
    };
    std::vector<EntryInfo> GetEntries(const CGraphicBase* pComponent) const;

private:
    class CNode;
    using Found = std::set<CGraphicBase*>;
    // Where one entry of a component is kept: a node and its place there.
    struct Filing {
        CNode* pNode;
        size_t nSlot;
    };
    // Most components are filed once: their one filing stands in the list
    // itself, and filing a whole diagram allocates nothing per component.
    using FilingList = TCompactList<Filing>;
    // The part of a component's bounds that one node keeps; the component is
    // neither owned nor counted. A filed entry names the component's record
    // of filings (records never move), so that an entry moved within its
    // node updates its record without a lookup.
    struct Entry {
        RECT rect;
        CGraphicBase* pComponent;
        FilingList* pFilings;
    };

    // Each component of the list is filed (or taken out) on its own, in the
    // list's order: filing walks down from the root once per component,
    // through nodes that stay in the cache, and copies nothing level by
    // level. A node keeps its entries in the list's order.
    template <class T>
    void Apply(CObjectList<T*>* pList, bool bInsert)
    {
        if (!m_pRoot || !pList)
            return;
        // A tree filled whole (a rebuild) takes its records' room at once.
        if (bInsert && m_filings.empty() && pList->GetSize() > 0)
            m_filings.reserve(static_cast<size_t>(pList->GetSize()));
        for (int i = 0; i < pList->GetSize(); ++i) {
            if (T* pItem = (*pList)[i]) {
                if (bInsert)
                    File(MakeEntry(pItem));
                else
                    Unfile(pItem, false);
            }
        }
    }
    // Files one entry; without its record named, NoteFiled finds it.
    void File(const Entry& e);
    static Entry MakeEntry(CGraphicBase* pComponent);
    // Notes the entry that a node has just kept in its last slot.
    void NoteFiled(CNode* pNode);
    void Unfile(const CGraphicBase* pComponent, bool bKeepRecord);
    // The component's record, a free one (or a new one) when it has none.
    FilingList* RecordFor(const CGraphicBase* pComponent);

    template <class T>
    static void Publish(CObjectList<T*>* pResult, const Found& found)
    {
        pResult->RemoveAll();
        for (CGraphicBase* pComponent : found)
            pResult->Add(static_cast<T*>(pComponent));
    }
    Found FindAtPoint(int x, int y, int nTolerance) const;
    Found FindInRect(const RECT& rect, bool bContained) const;

    int m_nMinCell;
    std::unique_ptr<CNode> m_pRoot;
    // Each filed component's record. The records lie in a store where they
    // never move; one that is let go keeps its storage for the next
    // component, so that filing thousands again allocates nothing.
    CFlatHashMap<const CGraphicBase*, FilingList*> m_filings;
    std::deque<FilingList> m_records;
    std::vector<FilingList*> m_freeRecords;
    // The records RemoveForRefiling kept last, for the insertions that
    // usually follow at once: a symbol takes out its labels with itself and
    // files them again before itself. An entry goes once its record may be
    // gone.
    struct Refiling {
        const CGraphicBase* pComponent;
        FilingList* pRecord;
    };
    enum { kRefilings = 4 };
    Refiling m_refilings[kRefilings] = {};
    int m_nNextRefiling = 0;
    Refiling* FindRefiling(const CGraphicBase* pComponent);
};
