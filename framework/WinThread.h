// CWinThread: a thread of the program with its message loop. So far only
// the loop's idle processing, which frees what handling messages left behind.
#pragma once

#include <windows.h>
#include "framework/CmdTarget.h"

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread() = default;
    ~CWinThread() override = default;

    // Called by the message loop while its queue is empty, lCount counting
    // the calls since the last message. Frees the temporary wrappers that
    // FromHandle made while messages were handled: nobody may keep one past
    // the message that produced it. Nonzero asks for more idle calls.
    virtual BOOL OnIdle(LONG lCount);
};
