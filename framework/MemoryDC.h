// Device contexts held for the length of one operation: the screen's DC,
// memory DCs that put back what was selected into them before they are
// deleted, and a CDC over a DC that someone else deletes.
#pragma once

#include "framework/DC.h"

#include <windows.h>

// The screen's DC for as long as it is needed.
struct ScreenDC {
    HDC hdc = GetDC(nullptr);
    ScreenDC() = default;
    ~ScreenDC() { ReleaseDC(nullptr, hdc); }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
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

// A CDC over a DC that someone else deletes, for the drawing calls that take
// a CDC.
struct BorrowedDC {
    CDC dc;
    explicit BorrowedDC(HDC hdc) { dc.Attach(hdc); }
    ~BorrowedDC() { dc.Detach(); }
    BorrowedDC(const BorrowedDC&) = delete;
    BorrowedDC& operator=(const BorrowedDC&) = delete;
};
