// COwnedHandle: a handle of the system that its owner releases when it goes,
// for the kinds that have no framework class of their own (GDI objects have
// CGdiObject and its classes, DCs CDC and its classes). Each kind says what
// "no handle" is and how a handle is released.
#pragma once

#include <windows.h>

template <class Kind>
class COwnedHandle {
public:
    using Handle = typename Kind::Handle;

    COwnedHandle() = default;
    explicit COwnedHandle(Handle h) : m_h(h) {}
    ~COwnedHandle() { Reset(); }
    COwnedHandle(const COwnedHandle&) = delete;
    COwnedHandle& operator=(const COwnedHandle&) = delete;
    COwnedHandle(COwnedHandle&& other) noexcept : m_h(other.Detach()) {}
    COwnedHandle& operator=(COwnedHandle&& other) noexcept
    {
        if (this != &other)
            Reset(other.Detach());
        return *this;
    }

    Handle Get() const { return m_h; }
    explicit operator bool() const { return m_h != Kind::None(); }
    // Gives the handle up without releasing it.
    Handle Detach()
    {
        const Handle h = m_h;
        m_h = Kind::None();
        return h;
    }
    // Releases the handle held and takes the new one.
    void Reset(Handle h = Kind::None())
    {
        if (m_h != Kind::None())
            Kind::Free(m_h);
        m_h = h;
    }

private:
    Handle m_h = Kind::None();
};

struct GlobalMemoryKind {
    using Handle = HGLOBAL;
    static Handle None() { return nullptr; }
    static void Free(Handle h) { ::GlobalFree(h); }
};
struct IconKind {
    using Handle = HICON;
    static Handle None() { return nullptr; }
    static void Free(Handle h) { ::DestroyIcon(h); }
};
// Search handles of FindFirstFile, which answers INVALID_HANDLE_VALUE for none.
struct FindKind {
    using Handle = HANDLE;
    static Handle None() { return INVALID_HANDLE_VALUE; }
    static void Free(Handle h) { ::FindClose(h); }
};
// Kernel objects that CloseHandle releases and that are null when missing
// (file mappings, events, threads).
struct KernelKind {
    using Handle = HANDLE;
    static Handle None() { return nullptr; }
    static void Free(Handle h) { ::CloseHandle(h); }
};

using CGlobalHandle = COwnedHandle<GlobalMemoryKind>;
using CIconHandle = COwnedHandle<IconKind>;
using CFindHandle = COwnedHandle<FindKind>;
using CKernelHandle = COwnedHandle<KernelKind>;
