// Walks an engine list: construct on a list, First, then while Current is not
// null handle the element and call Next. A derived iterator filters through
// Accept.
#pragma once

#include "model/IObjectList.h"

// Moves one position through a list behind IObjectList and skips the elements that Accept refuses.
// Reads and writes go through separate list pointers, which start out equal and may later differ,
// so a walk over one list can change another at the same index. The position is owned here and
// made by the list being read; switching lists replaces it, while the lists themselves are not
// owned. The combined moves, such as NextCurrent, are a move followed by a read, so an override of
// the basic method also changes them.
template <class TElement>
class CObjectListIterator {
public:
    explicit CObjectListIterator(IObjectList<TElement>* pList)
        : m_pPosition(pList ? pList->NewPosition() : nullptr), m_pWriteList(pList), m_pReadList(pList)
    {}
    // A copy would share the position, and both destructors would delete it.
    CObjectListIterator(const CObjectListIterator&) = delete;
    CObjectListIterator& operator=(const CObjectListIterator&) = delete;
    virtual ~CObjectListIterator() { delete m_pPosition; }

    // Reads from another list from now on; writes still go to the first.
    virtual void SetList(IObjectList<TElement>* pList)
    {
        // Setting the list already being read keeps the position, so a walk in progress goes on
        // where it was.
        if (pList == m_pReadList)
            return;
        m_pReadList = pList;
        TakeNewPosition(pList);
    }
    // Reads from and writes to another list.
    virtual void Attach(IObjectList<TElement>* pList)
    {
        if (pList == m_pWriteList)
            return;
        m_pReadList = m_pWriteList = pList;
        TakeNewPosition(pList);
    }
    // The filter: true when the element under the position is wanted.
    virtual bool Accept() { return true; }

    virtual void First()
    {
        if (!m_pReadList)
            return;
        m_pReadList->First(m_pPosition);
        // Next moves before it tests, so the first element must be tested here. If Accept takes
        // only odd numbers, {2, 4, 5} starts at index 0, is refused twice and stops at index 2.
        if (!IsDone() && !Accept())
            Next();
    }
    virtual void Next()
    {
        if (!m_pReadList)
            return;
        // IsDone is asked first, so Accept runs only on a position inside the list; running off
        // the end stops the loop too.
        do
            m_pReadList->Next(m_pPosition);
        while (!IsDone() && !Accept());
    }
    // The search does not ask Accept, so it can land on an element the filter refuses. In
    // CObjectList it also wraps round to the start, so repeated calls keep succeeding while a
    // match exists.
    virtual bool FindNext(TElement element) { return m_pReadList && m_pReadList->FindNext(m_pPosition, element); }
    virtual void Prev()
    {
        if (!m_pReadList)
            return;
        do
            m_pReadList->Prev(m_pPosition);
        while (!IsDone() && !Accept());
    }
    virtual bool FindPrev(TElement element) { return m_pReadList && m_pReadList->FindPrev(m_pPosition, element); }
    virtual void Last()
    {
        if (!m_pReadList)
            return;
        m_pReadList->Last(m_pPosition);
        if (!IsDone() && !Accept())
            Prev();
    }
    virtual TElement Current() { return m_pReadList ? m_pReadList->GetAt(m_pPosition) : TElement(); }
    virtual TElement* CurrentPtr() { return m_pReadList ? m_pReadList->GetAtPtr(m_pPosition) : nullptr; }
    virtual TElement* CurrentData() { return m_pReadList ? m_pReadList->GetDataAt(m_pPosition) : nullptr; }
    virtual TElement NextCurrent()
    {
        Next();
        return Current();
    }
    virtual TElement* NextCurrentPtr()
    {
        Next();
        return CurrentPtr();
    }
    virtual TElement* NextCurrentData()
    {
        Next();
        return CurrentData();
    }
    virtual TElement PrevCurrent()
    {
        Prev();
        return Current();
    }
    virtual TElement* PrevCurrentPtr()
    {
        Prev();
        return CurrentPtr();
    }
    virtual TElement* PrevCurrentData()
    {
        Prev();
        return CurrentData();
    }
    virtual TElement LastCurrent()
    {
        Last();
        return Current();
    }
    virtual TElement* LastCurrentPtr()
    {
        Last();
        return CurrentPtr();
    }
    virtual TElement* LastCurrentData()
    {
        Last();
        return CurrentData();
    }
    virtual void SetCurrent(TElement element)
    {
        // After SetList(nullptr) the write list remains but there is no position, hence both
        // tests.
        if (m_pWriteList && m_pPosition)
            m_pWriteList->SetAt(m_pPosition, element);
    }
    virtual void RemoveCurrent()
    {
        // In CObjectList the index stays, so the following element slides under the position
        // without passing Accept; calling Next right away would step over it.
        if (m_pWriteList && m_pPosition)
            m_pWriteList->RemoveAt(m_pPosition);
    }
    virtual void InsertCurrent(TElement element)
    {
        // In CObjectList the new element takes the current index and the old one moves up by one.
        if (m_pWriteList && m_pPosition)
            m_pWriteList->InsertAt(m_pPosition, element);
    }
    virtual bool IsDone() { return !m_pReadList || m_pReadList->IsOutOfRange(m_pPosition); }

protected:
    CObjectListPosition* m_pPosition;
    IObjectList<TElement>* m_pWriteList;
    IObjectList<TElement>* m_pReadList;

private:
    void TakeNewPosition(IObjectList<TElement>* pList)
    {
        delete m_pPosition;
        m_pPosition = pList ? pList->NewPosition() : nullptr;
    }
};
