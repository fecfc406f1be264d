// A place in an engine list, handed out by IObjectList::NewPosition and owned
// by whoever asked for it.
#pragma once

class CObjectListPosition {
public:
    explicit CObjectListPosition(int nIndex = 0) : m_nIndex(nIndex) {}
    virtual ~CObjectListPosition() = default;

    int m_nIndex;
};
