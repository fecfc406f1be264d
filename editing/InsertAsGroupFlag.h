// The insert-as-group flag: raised by the Library Bar while an item of a
// library whose drops become the diagram's background is dragged out, and
// read by the controller when it inserts what was dropped. Process-wide,
// like the drag it stands for.
#pragma once

#include <windows.h>

DWORD GetInsertAsGroupFlag();
void SetInsertAsGroupFlag(DWORD dwFlag);

// Raises the flag for its lifetime when bRaise is set, and clears it again.
class CInsertAsGroupScope {
public:
    explicit CInsertAsGroupScope(BOOL bRaise) : m_bRaised(bRaise)
    {
        if (m_bRaised)
            SetInsertAsGroupFlag(1);
    }
    ~CInsertAsGroupScope()
    {
        if (m_bRaised)
            SetInsertAsGroupFlag(0);
    }
    CInsertAsGroupScope(const CInsertAsGroupScope&) = delete;
    CInsertAsGroupScope& operator=(const CInsertAsGroupScope&) = delete;

private:
    BOOL m_bRaised;
};
