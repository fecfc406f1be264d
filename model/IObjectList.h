// Enumeration of an engine list through position objects.
#pragma once

#include "model/ObjectListPosition.h"

template <class TElement>
class IObjectList {
public:
    // A new position at index 0, owned by the caller.
    virtual CObjectListPosition* NewPosition() = 0;
    virtual void First(CObjectListPosition* pPos) = 0;
    virtual void Next(CObjectListPosition* pPos) = 0;
    virtual void Prev(CObjectListPosition* pPos) = 0;
    virtual void Last(CObjectListPosition* pPos) = 0;
    virtual void RemoveAt(CObjectListPosition* pPos) = 0;
    // The element, or null outside the list.
    virtual TElement GetAt(CObjectListPosition* pPos) = 0;
    // The element's slot, or null outside the list.
    virtual TElement* GetAtPtr(CObjectListPosition* pPos) = 0;
    // The element's slot, or the first slot outside the list.
    virtual TElement* GetDataAt(CObjectListPosition* pPos) = 0;
    virtual void SetAt(CObjectListPosition* pPos, TElement element) = 0;
    // Inserts before the position (appends when it is just past the end).
    virtual void InsertAt(CObjectListPosition* pPos, TElement element) = 0;
    // Searches after the position to the end, then from the first element;
    // moves the position to the element found.
    virtual bool FindNext(CObjectListPosition* pPos, TElement element) = 0;
    // Searches before the position to the first element, then from the last.
    virtual bool FindPrev(CObjectListPosition* pPos, TElement element) = 0;
    virtual int GetCount() = 0;
    virtual void RemoveAll() = 0;
    virtual bool IsOutOfRange(CObjectListPosition* pPos) = 0;

protected:
    ~IObjectList() = default;
};
