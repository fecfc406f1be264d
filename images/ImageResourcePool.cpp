#include "images/ImageResourcePool.h"

#include "images/ImageResource.h"

#include <cstring>

namespace {

// Made during static initialisation, released at exit.
CImageResourcePool g_pool;

// The same icon resource, or else the same file (by exact spelling).
bool SameSource(const CImageResource& pooled, const CImageResource& candidate)
{
    if (pooled.resourceId != 0 && pooled.resourceId == candidate.resourceId)
        return true;
    return !pooled.sourcePath.IsEmpty() &&
           std::strcmp(pooled.sourcePath.GetString(), candidate.sourcePath.GetString()) == 0;
}

} // namespace

CImageResourcePool::CImageResourcePool() : list(10) {}

CImageResourcePool::~CImageResourcePool()
{
    while (!list.IsEmpty())
        static_cast<CImageResource*>(list.RemoveHead())->Release();
}

CImageResourcePool& CImageResourcePool::GetPool() { return g_pool; }

CImageResource* CImageResourcePool::FindOrAdd(CImageResource* candidate)
{
    if (!candidate)
        return nullptr;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CImageResource* pooled = static_cast<CImageResource*>(list.GetNext(pos));
        // A candidate already in the pool is itself: a second element would
        // hold it for good.
        if (pooled == candidate || SameSource(*pooled, *candidate))
            return pooled;
    }
    // Purging first cannot drop the candidate, whatever its count.
    PurgeUnused();
    candidate->AddRef();
    list.AddTail(candidate);
    return candidate;
}

void CImageResourcePool::PurgeUnused()
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION current = pos;
        CImageResource* pooled = static_cast<CImageResource*>(list.GetNext(pos));
        if (pooled->GetRefCount() <= 1) {
            list.RemoveAt(current);
            pooled->Release();
        }
    }
}

BOOL CImageResourcePool::Contains(const CImageResource* resource) const
{
    return list.Find(const_cast<CImageResource*>(resource)) != nullptr;
}
