// Device contexts held for the length of one operation: the screen's DC and
// a window's, memory DCs that put back what was selected into them before
// they are deleted, a new bitmap in the screen's format, a memory DC with a
// new bitmap to draw, an object selected for a while, and a CDC over a DC
// that someone else deletes.
#pragma once

#include "framework/DC.h"

#include <windows.h>

// A window's client-area DC (the screen's for no window) for as long as it
// is needed.
struct ClientAreaDC {
    HWND hWnd;
    HDC hdc;
    explicit ClientAreaDC(HWND window) : hWnd(window), hdc(GetDC(window)) {}
    ~ClientAreaDC()
    {
        if (hdc)
            ReleaseDC(hWnd, hdc);
    }
    ClientAreaDC(const ClientAreaDC&) = delete;
    ClientAreaDC& operator=(const ClientAreaDC&) = delete;

protected:
    // A DC of the window that the system lends in another way.
    ClientAreaDC(HWND window, HDC lent) : hWnd(window), hdc(lent) {}
};

// A DC of the whole window, frame and caption included, for as long as it
// is needed.
struct WholeWindowDC : ClientAreaDC {
    explicit WholeWindowDC(HWND window) : ClientAreaDC(window, GetWindowDC(window)) {}
};

// The screen's DC for as long as it is needed.
struct ScreenDC : ClientAreaDC {
    ScreenDC() : ClientAreaDC(nullptr) {}
};

// A memory DC with the objects selected into it put back before it dies.
struct MemoryDC {
    HDC hdc;
    HGDIOBJ oldBitmap = nullptr;
    HPALETTE oldPalette = nullptr;
    explicit MemoryDC(HDC like) : hdc(CreateCompatibleDC(like)) {}
    ~MemoryDC()
    {
        if (!hdc)
            return;
        if (oldBitmap)
            SelectObject(hdc, oldBitmap);
        if (oldPalette)
            SelectPalette(hdc, oldPalette, FALSE);
        DeleteDC(hdc);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    void Select(HBITMAP bitmap)
    {
        HGDIOBJ old = SelectObject(hdc, bitmap);
        if (!oldBitmap)
            oldBitmap = old;
    }
    void Deselect()
    {
        if (oldBitmap)
            SelectObject(hdc, oldBitmap);
        oldBitmap = nullptr;
    }
    void Realize(HPALETTE palette)
    {
        HPALETTE old = SelectPalette(hdc, palette, FALSE);
        if (!oldPalette)
            oldPalette = old;
        RealizePalette(hdc);
    }
};

// An object selected into a DC while the holder lives; the DC's previous
// object of that kind is put back when it goes. A null object selects
// nothing.
struct SelectedObject {
    HDC hdc;
    HGDIOBJ old;
    SelectedObject(HDC dc, HGDIOBJ object) : hdc(dc), old(object ? SelectObject(dc, object) : nullptr) {}
    ~SelectedObject()
    {
        if (old)
            SelectObject(hdc, old);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
};

// A new bitmap of cx by cy in the screen's format, for the caller to keep.
// A memory DC's own bitmap is monochrome: the format comes from the
// screen's DC.
inline BOOL CreateScreenBitmap(CBitmap& bitmap, int cx, int cy)
{
    ScreenDC screen;
    return bitmap.Attach(CreateCompatibleBitmap(screen.hdc, cx, cy));
}

// A new bitmap of cx by cy, made like the DC given (the screen's when none
// is), selected into a memory DC of its own to be drawn on. DetachBitmap
// ends the drawing and hands the bitmap over; one not taken goes with the
// holder.
class MemoryBitmap {
public:
    MemoryBitmap(int cx, int cy, HDC like = nullptr) : m_dc(like)
    {
        if (like)
            m_bitmap.Attach(CreateCompatibleBitmap(like, cx, cy));
        else
            CreateScreenBitmap(m_bitmap, cx, cy);
        if (m_dc.hdc && m_bitmap.m_hObject)
            m_dc.Select(m_bitmap);
    }
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;

    // Both the DC and the bitmap were made.
    explicit operator bool() const { return m_dc.hdc && m_bitmap.m_hObject; }
    HDC GetDC() const { return m_dc.hdc; }
    HBITMAP GetBitmap() const { return m_bitmap; }
    // The bitmap, out of the DC, for the caller to keep.
    HBITMAP DetachBitmap()
    {
        m_dc.Deselect();
        return static_cast<HBITMAP>(m_bitmap.Detach());
    }

private:
    MemoryDC m_dc;
    CBitmap m_bitmap;
};

// A CDC over a DC that someone else deletes, for the drawing calls that take
// a CDC.
struct BorrowedDC {
    CDC dc;
    explicit BorrowedDC(HDC hdc) { dc.Attach(hdc); }
    ~BorrowedDC() { dc.Detach(); }
    BorrowedDC(const BorrowedDC&) = delete;
    BorrowedDC& operator=(const BorrowedDC&) = delete;
};
