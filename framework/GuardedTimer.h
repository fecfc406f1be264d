// A timer callback (SetTimer with a TIMERPROC) runs inside the system's
// message dispatch, which catches a fault raised in it and carries on as if
// nothing happened: the program would go on with a damaged state and no one
// would learn of it. AfxGuardedTimerProc<Proc> runs the callback so that a
// fault in it is reported as an unhandled one (the process's unhandled
// exception filter, the crash reporter once it is installed, then the end of
// the process with the exception code):
//     ::SetTimer(hWnd, nId, nElapse, &AfxGuardedTimerProc<&CMyWnd::OnTick>);
#pragma once

#include <windows.h>

namespace afx_guard {

// How deep this thread is in guarded callbacks.
inline thread_local int t_nDepth = 0;

inline bool IsFault(DWORD dwCode)
{
    switch (dwCode) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_NONCONTINUABLE_EXCEPTION:
        return true;
    default:
        return false;
    }
}

// Sees every exception first; inside a guarded callback a fault is
// reported as unhandled before the dispatch's own handler could take it.
inline LONG CALLBACK FirstChance(EXCEPTION_POINTERS* pInfo)
{
    if (t_nDepth == 0 || !IsFault(pInfo->ExceptionRecord->ExceptionCode))
        return EXCEPTION_CONTINUE_SEARCH;
    t_nDepth = 0;
    ::UnhandledExceptionFilter(pInfo);
    // No filter ended the process: it ends here all the same.
    ::TerminateProcess(::GetCurrentProcess(), pInfo->ExceptionRecord->ExceptionCode);
    return EXCEPTION_CONTINUE_SEARCH;
}

inline void Install()
{
    static const PVOID s_hHandler = ::AddVectoredExceptionHandler(1, &FirstChance);
    (void)s_hHandler;
}

} // namespace afx_guard

// While one lives, a fault on this thread is reported as unhandled even
// where a handler of the system would swallow it (a timer callback's
// dispatch, the tear-down of a process).
class CAfxFaultGuard {
public:
    CAfxFaultGuard()
    {
        afx_guard::Install();
        ++afx_guard::t_nDepth;
    }
    ~CAfxFaultGuard() { --afx_guard::t_nDepth; }
    CAfxFaultGuard(const CAfxFaultGuard&) = delete;
    CAfxFaultGuard& operator=(const CAfxFaultGuard&) = delete;
};

template <void(CALLBACK* Proc)(HWND, UINT, UINT_PTR, DWORD)>
void CALLBACK AfxGuardedTimerProc(HWND hWnd, UINT nMsg, UINT_PTR nIDEvent, DWORD dwTime)
{
    CAfxFaultGuard guard;
    Proc(hWnd, nMsg, nIDEvent, dwTime);
}
