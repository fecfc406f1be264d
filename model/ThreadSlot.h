// Per-thread values that drawing reaches several times for every component
// (the transform stack, the drawing passes, the current band). The
// compiler's own thread-local storage on this platform looks each access up
// through a lock-guarded table, which cost a large diagram's drawing more
// than its pens and brushes; a system TLS slot is read straight from the
// thread's own block.
#pragma once

#include <windows.h>

// The calling thread's object of class T, made on first use and destroyed
// when the thread ends. The compiler's storage owns it; a system slot, taken
// once per class, finds it again.
template <class T>
T& ThreadObject()
{
    static const DWORD nSlot = ::TlsAlloc();
    if (nSlot != TLS_OUT_OF_INDEXES) {
        // TlsGetValue clears the thread's last error, which callers of the
        // drawing code may still want to read.
        const DWORD nError = ::GetLastError();
        void* pObject = ::TlsGetValue(nSlot);
        ::SetLastError(nError);
        if (pObject)
            return *static_cast<T*>(pObject);
    }
    static thread_local T object;
    if (nSlot != TLS_OUT_OF_INDEXES)
        ::TlsSetValue(nSlot, &object);
    return object;
}
