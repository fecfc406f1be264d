// CImageResourcePool: the image resources of the process, so that image
// components showing the same icon or the same file share one picture. Each
// element holds one reference on its resource.
#pragma once

#include "framework/PtrList.h"

class CImageResource;

class CImageResourcePool {
public:
    CImageResourcePool();
    // Releases every element.
    ~CImageResourcePool();
    CImageResourcePool(const CImageResourcePool&) = delete;
    CImageResourcePool& operator=(const CImageResourcePool&) = delete;

    // The process's pool.
    static CImageResourcePool& GetPool();

    // The pooled resource equal to the candidate (one the caller holds a
    // reference on), or the candidate itself, added, when none is. The caller
    // takes its own reference on the answer.
    CImageResource* FindOrAdd(CImageResource* candidate);
    // Drops the resources that no one but the pool holds.
    void PurgeUnused();

    int GetCount() const { return list.GetCount(); }
    // Whether the resource is an element of the pool.
    BOOL Contains(const CImageResource* resource) const;

private:
    CPtrList list;
};
