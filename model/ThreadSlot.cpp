#include "model/ThreadSlot.h"

namespace {

// One slot per class of per-thread object; drawing has three.
const LONG kMaxSlots = 16;

struct SSlot {
    DWORD nSlot;
    PFNDELETETHREADOBJECT pfnDelete;
};

SSlot g_slots[kMaxSlots];
// Slots are filled before the count takes them in, so that a thread ending
// meanwhile reads only whole entries.
volatile LONG g_nSlots = 0;
CRITICAL_SECTION* Lock()
{
    static CRITICAL_SECTION* pLock = [] {
        CRITICAL_SECTION* p = new CRITICAL_SECTION;
        ::InitializeCriticalSection(p);
        return p;
    }();
    return pLock;
}

// The image's TLS callback: the system calls it in every thread that ends,
// which deletes that thread's objects. At the end of the process the memory
// goes with it.
void NTAPI OnThreadEvent(PVOID, DWORD dwReason, PVOID)
{
    if (dwReason != DLL_THREAD_DETACH)
        return;
    const LONG nSlots = g_nSlots;
    for (LONG i = 0; i < nSlots; ++i) {
        const DWORD nError = ::GetLastError();
        void* pObject = ::TlsGetValue(g_slots[i].nSlot);
        ::SetLastError(nError);
        if (pObject) {
            ::TlsSetValue(g_slots[i].nSlot, nullptr);
            g_slots[i].pfnDelete(pObject);
        }
    }
}

} // namespace

// The loader runs the callbacks listed between the C runtime's first and
// last TLS callback sections.
extern "C" __attribute__((section(".CRT$XLL"), used)) const PIMAGE_TLS_CALLBACK g_pfnThreadSlotCallback = OnThreadEvent;

DWORD AllocThreadSlot(PFNDELETETHREADOBJECT pfnDelete)
{
    ::EnterCriticalSection(Lock());
    DWORD nSlot = TLS_OUT_OF_INDEXES;
    if (g_nSlots < kMaxSlots) {
        nSlot = ::TlsAlloc();
        if (nSlot != TLS_OUT_OF_INDEXES) {
            g_slots[g_nSlots] = SSlot{nSlot, pfnDelete};
            ::InterlockedIncrement(&g_nSlots);
        }
    }
    ::LeaveCriticalSection(Lock());
    return nSlot;
}
