// A handle of the system that is released when its owner goes: GDI objects
// with DeleteObject, global memory with GlobalFree.
#pragma once

#include <windows.h>

template <class Handle, class Release>
class COwnedHandle {
public:
    explicit COwnedHandle(Handle h = nullptr) : handle(h) {}
    ~COwnedHandle()
    {
        if (handle)
            Release()(handle);
    }
    COwnedHandle(const COwnedHandle&) = delete;
    COwnedHandle& operator=(const COwnedHandle&) = delete;

    Handle handle;
};

struct ReleaseGdiObject {
    void operator()(HGDIOBJ h) const { DeleteObject(h); }
};
struct ReleaseGlobal {
    void operator()(HGLOBAL h) const { GlobalFree(h); }
};

using CGdiBitmapHandle = COwnedHandle<HBITMAP, ReleaseGdiObject>;
using CGlobalHandle = COwnedHandle<HGLOBAL, ReleaseGlobal>;
