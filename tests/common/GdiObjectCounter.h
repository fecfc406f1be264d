// Counts the GDI objects, device contexts and metafiles that the program
// makes and frees while a CGdiObjectCounter lives, so that a test sees a pen,
// brush, bitmap or DC left behind. The system keeps no count that works
// everywhere, so the counter stands in the program's own import table in place
// of the system's functions (the program is linked statically: every call of
// ours goes through that table) and notes each handle made and freed.
#pragma once

#include <windows.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>

namespace gdi_counter {

// The one record shared by the hooks and CGdiObjectCounter. The hooks change the map through Made
// and Freed, and the counter class clears it, turns counting on and off, and reads it. An entry is
// a handle that was made while counting was on and has not been seen freed since.
struct State {
    // Off until a counter is constructed. The hooks stay in the import table for good, so this
    // flag is what keeps handles made outside a counter's life out of the map.
    bool bCounting = false;
    // The kind is kept as a bare pointer, which is enough because the hooks pass string literals,
    // and those last as long as the program.
    std::map<const void*, const char*> live; // handle -> kind
};

// Being inline, the function has a single static object for the whole program, so hooks and
// counters compiled in different source files work on the same map.
inline State& Current()
{
    static State state;
    return state;
}

// Called by a maker hook after the system function has returned. A handle value that is already in
// the map gets the new kind and still counts once.
inline void Made(const void* h, const char* kind)
{
    // A null handle means that the system function failed, so there is nothing to free later.
    if (h != nullptr && Current().bCounting)
        Current().live[h] = kind;
}

// Does not test bCounting, since erasing is harmless at any time: a handle made before the counter
// began is not in the map, and erasing an absent key does nothing.
inline void Freed(const void* h) { Current().live.erase(h); }

// Puts hook in the program's import slot of dll!name; answers what stood
// there, or null when the program does not import it.
inline ULONG_PTR PatchImport(const char* dll, const char* name, ULONG_PTR hook)
{
    // A null name gives the module of the .exe itself, so only the program's own calls are
    // diverted. Calls that a DLL makes go through that DLL's own import table and are not seen.
    BYTE* base = reinterpret_cast<BYTE*>(::GetModuleHandleA(nullptr));
    // The loaded image starts with the DOS header, whose e_lfanew is the offset of the NT headers.
    // The import directory found there, like every address inside it, is an offset from base,
    // hence the additions below.
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A module without an import table has no slot to patch.
    if (dir.VirtualAddress == 0)
        return 0;
    // There is one descriptor for each imported DLL, and the array ends with one whose Name is
    // zero.
    for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name != 0; ++imp) {
        // DLL names are compared without regard to case, as the linker may have written GDI32.dll.
        // A descriptor without OriginalFirstThunk is passed over: its function names are no longer
        // readable, because the loader has overwritten the only list with addresses.
        if (::lstrcmpiA(reinterpret_cast<const char*>(base + imp->Name), dll) != 0 || imp->OriginalFirstThunk == 0)
            continue;
        // Two parallel arrays: entry i of names says which function is meant, and entry i of slots
        // holds the address that the program calls. They must advance together, also when an entry
        // is skipped.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // A function imported by ordinal has a number in place of a name, so its entry must
            // not be followed as an address.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            // Here the comparison respects case, because exported function names are
            // case-sensitive.
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) != 0)
                continue;
            // The page holding the slots may be read-only once the program is loaded, and writing
            // without this change would then fault. The old protection is put back after the
            // write.
            DWORD dwOld = 0;
            ::VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE, &dwOld);
            // Read before the slot is overwritten: this is the only way the hook can still reach
            // the system's function.
            const ULONG_PTR original = slots->u1.Function;
            slots->u1.Function = hook;
            ::VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), dwOld, &dwOld);
            return original;
        }
    }
    return 0;
}

// The functions that make a handle: dll, kind, return type, name, parameters,
// arguments.
#define GDI_COUNTER_MAKERS(X)                                                                                          \
    X("gdi32.dll", "pen", HPEN, CreatePen, (int a, int b, COLORREF c), (a, b, c))                                      \
    X("gdi32.dll", "pen", HPEN, CreatePenIndirect, (const LOGPEN* a), (a))                                             \
    X("gdi32.dll", "pen", HPEN, ExtCreatePen, (DWORD a, DWORD b, const LOGBRUSH* c, DWORD d, const DWORD* e),          \
      (a, b, c, d, e))                                                                                                 \
    X("gdi32.dll", "brush", HBRUSH, CreateSolidBrush, (COLORREF a), (a))                                               \
    X("gdi32.dll", "brush", HBRUSH, CreateHatchBrush, (int a, COLORREF b), (a, b))                                     \
    X("gdi32.dll", "brush", HBRUSH, CreatePatternBrush, (HBITMAP a), (a))                                              \
    X("gdi32.dll", "brush", HBRUSH, CreateBrushIndirect, (const LOGBRUSH* a), (a))                                     \
    X("gdi32.dll", "brush", HBRUSH, CreateDIBPatternBrushPt, (const VOID* a, UINT b), (a, b))                          \
    X("gdi32.dll", "bitmap", HBITMAP, CreateBitmap, (int a, int b, UINT c, UINT d, const VOID* e), (a, b, c, d, e))    \
    X("gdi32.dll", "bitmap", HBITMAP, CreateBitmapIndirect, (const BITMAP* a), (a))                                    \
    X("gdi32.dll", "bitmap", HBITMAP, CreateCompatibleBitmap, (HDC a, int b, int c), (a, b, c))                        \
    X("gdi32.dll", "bitmap", HBITMAP, CreateDIBSection,                                                                \
      (HDC a, const BITMAPINFO* b, UINT c, VOID** d, HANDLE e, DWORD f), (a, b, c, d, e, f))                           \
    X("gdi32.dll", "bitmap", HBITMAP, CreateDIBitmap,                                                                  \
      (HDC a, const BITMAPINFOHEADER* b, DWORD c, const VOID* d, const BITMAPINFO* e, UINT f), (a, b, c, d, e, f))     \
    X("gdi32.dll", "font", HFONT, CreateFontIndirectA, (const LOGFONTA* a), (a))                                       \
    X("gdi32.dll", "font", HFONT, CreateFontA,                                                                         \
      (int a, int b, int c, int d, int e, DWORD f, DWORD g, DWORD h, DWORD i, DWORD j, DWORD k, DWORD l, DWORD m,      \
       LPCSTR n),                                                                                                      \
      (a, b, c, d, e, f, g, h, i, j, k, l, m, n))                                                                      \
    X("gdi32.dll", "region", HRGN, CreateRectRgn, (int a, int b, int c, int d), (a, b, c, d))                          \
    X("gdi32.dll", "region", HRGN, CreateRectRgnIndirect, (const RECT* a), (a))                                        \
    X("gdi32.dll", "region", HRGN, CreateEllipticRgn, (int a, int b, int c, int d), (a, b, c, d))                      \
    X("gdi32.dll", "region", HRGN, CreateEllipticRgnIndirect, (const RECT* a), (a))                                    \
    X("gdi32.dll", "region", HRGN, CreatePolygonRgn, (const POINT* a, int b, int c), (a, b, c))                        \
    X("gdi32.dll", "region", HRGN, CreatePolyPolygonRgn, (const POINT* a, const INT* b, int c, int d), (a, b, c, d))   \
    X("gdi32.dll", "region", HRGN, CreateRoundRectRgn, (int a, int b, int c, int d, int e, int f), (a, b, c, d, e, f)) \
    X("gdi32.dll", "region", HRGN, ExtCreateRegion, (const XFORM* a, DWORD b, const RGNDATA* c), (a, b, c))            \
    X("gdi32.dll", "region", HRGN, PathToRegion, (HDC a), (a))                                                         \
    X("gdi32.dll", "palette", HPALETTE, CreatePalette, (const LOGPALETTE* a), (a))                                     \
    X("gdi32.dll", "palette", HPALETTE, CreateHalftonePalette, (HDC a), (a))                                           \
    X("gdi32.dll", "dc", HDC, CreateCompatibleDC, (HDC a), (a))                                                        \
    X("gdi32.dll", "dc", HDC, CreateDCA, (LPCSTR a, LPCSTR b, LPCSTR c, const DEVMODEA* d), (a, b, c, d))              \
    X("gdi32.dll", "dc", HDC, CreateICA, (LPCSTR a, LPCSTR b, LPCSTR c, const DEVMODEA* d), (a, b, c, d))              \
    X("gdi32.dll", "dc", HDC, CreateEnhMetaFileA, (HDC a, LPCSTR b, const RECT* c, LPCSTR d), (a, b, c, d))            \
    X("gdi32.dll", "metafile", HENHMETAFILE, SetEnhMetaFileBits, (UINT a, const BYTE* b), (a, b))                      \
    X("gdi32.dll", "metafile", HENHMETAFILE, CopyEnhMetaFileA, (HENHMETAFILE a, LPCSTR b), (a, b))                     \
    X("gdi32.dll", "metafile", HENHMETAFILE, SetWinMetaFileBits,                                                       \
      (UINT a, const BYTE* b, HDC c, const METAFILEPICT* d), (a, b, c, d))                                             \
    X("user32.dll", "window dc", HDC, GetDC, (HWND a), (a))                                                            \
    X("user32.dll", "window dc", HDC, GetWindowDC, (HWND a), (a))                                                      \
    X("user32.dll", "window dc", HDC, GetDCEx, (HWND a, HRGN b, DWORD c), (a, b, c))

// The functions that free one: dll, return type, name, parameters, arguments,
// the handle freed.
#define GDI_COUNTER_FREERS(X)                                                                                          \
    X("gdi32.dll", BOOL, DeleteObject, (HGDIOBJ a), (a), a)                                                            \
    X("gdi32.dll", BOOL, DeleteDC, (HDC a), (a), a)                                                                    \
    X("gdi32.dll", BOOL, DeleteEnhMetaFile, (HENHMETAFILE a), (a), a)                                                  \
    X("user32.dll", int, ReleaseDC, (HWND a, HDC b), (a, b), b)

// For each maker this defines a pointer to the real function and a hook with the same signature
// and calling convention, so that callers notice no difference. For CreatePen these are
// g_CreatePen and Counted_CreatePen. decltype does not evaluate its operand, so naming a function
// here does not make the program import it.
#define GDI_COUNTER_MAKER_HOOK(dll, kind, Ret, name, params, args)                                                     \
    inline decltype(&::name) g_##name = nullptr;                                                                       \
    inline Ret WINAPI Counted_##name params                                                                            \
    {                                                                                                                  \
        const Ret result = g_##name args;                                                                              \
        Made(result, kind);                                                                                            \
        return result;                                                                                                 \
    }
// The handle is struck off only when the call succeeded. DeleteObject fails, for example, for a
// pen still selected into a DC; that pen still exists and stays in the map.
#define GDI_COUNTER_FREER_HOOK(dll, Ret, name, params, args, freed)                                                    \
    inline decltype(&::name) g_##name = nullptr;                                                                       \
    inline Ret WINAPI Counted_##name params                                                                            \
    {                                                                                                                  \
        const Ret result = g_##name args;                                                                              \
        if (result)                                                                                                    \
            Freed(freed);                                                                                              \
        return result;                                                                                                 \
    }
GDI_COUNTER_MAKERS(GDI_COUNTER_MAKER_HOOK)
GDI_COUNTER_FREERS(GDI_COUNTER_FREER_HOOK)

// Closing a metafile DC frees the DC and makes the metafile.
inline decltype(&::CloseEnhMetaFile) g_CloseEnhMetaFile = nullptr;
// Written by hand because it both frees and makes. For example, CreateEnhMetaFileA adds one "dc";
// closing it replaces that entry with one "metafile", so Live() stays 1 until DeleteEnhMetaFile
// brings it to 0.
inline HENHMETAFILE WINAPI Counted_CloseEnhMetaFile(HDC hDC)
{
    const HENHMETAFILE result = g_CloseEnhMetaFile(hDC);
    // On failure there is no metafile, and the entry of the DC is left as it was.
    if (result) {
        Freed(hDC);
        Made(result, "metafile");
    }
    return result;
}

inline void Install()
{
    // Patching must happen once only. A second pass would find the hook in the slot, store it in
    // g_ as the original, and the hook would then call itself without end.
    static bool bInstalled = false;
    if (bInstalled)
        return;
    bInstalled = true;
// Patches one slot and keeps what stood there. For a function that the program does not import, g_
// stays null, which does no harm since no slot leads to its hook.
#define GDI_COUNTER_INSTALL(dll, name)                                                                                 \
    g_##name =                                                                                                         \
        reinterpret_cast<decltype(&::name)>(PatchImport(dll, #name, reinterpret_cast<ULONG_PTR>(&Counted_##name)));
// These two adapters take the full rows of the maker and freer lists and pass on just the DLL and
// the name, so a function added to a list is both defined and installed.
#define GDI_COUNTER_INSTALL_MAKER(dll, kind, Ret, name, params, args) GDI_COUNTER_INSTALL(dll, name)
#define GDI_COUNTER_INSTALL_FREER(dll, Ret, name, params, args, freed) GDI_COUNTER_INSTALL(dll, name)
    GDI_COUNTER_MAKERS(GDI_COUNTER_INSTALL_MAKER)
    GDI_COUNTER_FREERS(GDI_COUNTER_INSTALL_FREER)
    GDI_COUNTER_INSTALL("gdi32.dll", CloseEnhMetaFile)
#undef GDI_COUNTER_INSTALL_FREER
#undef GDI_COUNTER_INSTALL_MAKER
#undef GDI_COUNTER_INSTALL
}

} // namespace gdi_counter

// While it lives, notes the handles made and not yet freed.
class CGdiObjectCounter {
public:
    CGdiObjectCounter()
    {
        // The hooks must be in place before counting starts. The map is then emptied, as it may
        // still hold what an earlier counter left. Since the state is shared, a counter made while
        // another lives would wipe the other's entries, so use one at a time.
        gdi_counter::Install();
        gdi_counter::Current().live.clear();
        gdi_counter::Current().bCounting = true;
    }
    // Only stops the noting of new handles; the hooks stay and pass calls through.
    ~CGdiObjectCounter() { gdi_counter::Current().bCounting = false; }
    // A copy would share the same state, and its destructor would end the counting while the first
    // counter still lives.
    CGdiObjectCounter(const CGdiObjectCounter&) = delete;
    CGdiObjectCounter& operator=(const CGdiObjectCounter&) = delete;

    // Handles made since the counter began and not freed.
    size_t Live() const { return gdi_counter::Current().live.size(); }
    // Those handles by kind, for a failure message.
    std::string Describe() const
    {
        // Two pens and a brush left over give "1 brush; 2 pen; ", as the map sorts the kinds by
        // name. With nothing left the text is empty.
        std::map<std::string, int> kinds;
        for (const auto& entry : gdi_counter::Current().live)
            ++kinds[entry.second];
        std::ostringstream text;
        for (const auto& kind : kinds)
            text << kind.second << " " << kind.first << "; ";
        return text.str();
    }
};
