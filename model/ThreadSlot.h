// Per-thread values that drawing reaches several times for every component
// (the transform stack, the drawing passes, the current band). The
// compiler's own thread-local storage on this platform looks each access up
// through a lock-guarded table, which cost a large diagram's drawing more
// than its pens and brushes, and its teardown when a thread ends freed the
// objects a second time; so each object lives in a system TLS slot, read
// straight from the thread's own block, and is deleted when its thread ends.
#pragma once

#include <windows.h>

typedef void (*PFNDELETETHREADOBJECT)(void* pObject);

// A TLS slot whose objects pfnDelete deletes when their thread ends;
// TLS_OUT_OF_INDEXES when the system has no slot left.
DWORD AllocThreadSlot(PFNDELETETHREADOBJECT pfnDelete);

template <class T>
void DeleteThreadObject(void* pObject)
{
    delete static_cast<T*>(pObject);
}

// The calling thread's object of class T, made on first use and deleted
// when the thread ends. Only without a free slot do the threads share one.
template <class T>
T& ThreadObject()
{
    static const DWORD nSlot = AllocThreadSlot(&DeleteThreadObject<T>);
    if (nSlot == TLS_OUT_OF_INDEXES) {
        static T shared;
        return shared;
    }
    // TlsGetValue clears the thread's last error, which callers of the
    // drawing code may still want to read.
    const DWORD nError = ::GetLastError();
    void* pObject = ::TlsGetValue(nSlot);
    if (!pObject) {
        pObject = new T;
        ::TlsSetValue(nSlot, pObject);
    }
    ::SetLastError(nError);
    return *static_cast<T*>(pObject);
}
