// Pixels of a window as the screen shows them: the client area copied into a
// 24-bit DIB section, read back pixel by pixel and saved as a PNG file for a
// person to look at.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "images/PngRowWriter.h"

class CViewPixels {
public:
    // A copy of the window's client area as it is on the screen now.
    explicit CViewPixels(HWND hWnd)
    {
        RECT client;
        ::GetClientRect(hWnd, &client);
        m_width = client.right;
        m_height = client.bottom;
        Capture([&](HDC hMem) {
            HDC hWindow = ::GetDC(hWnd);
            ::BitBlt(hMem, 0, 0, m_width, m_height, hWindow, 0, 0, SRCCOPY);
            ::ReleaseDC(hWnd, hWindow);
        });
    }

    // A copy of a memory DC's top-left width x height pixels.
    CViewPixels(HDC hSource, int width, int height) : m_width(width), m_height(height)
    {
        Capture([&](HDC hMem) { ::BitBlt(hMem, 0, 0, m_width, m_height, hSource, 0, 0, SRCCOPY); });
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    COLORREF At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return CLR_INVALID;
        const BYTE* p = &m_bits[static_cast<size_t>(y) * Stride() + static_cast<size_t>(x) * 3];
        return RGB(p[2], p[1], p[0]);
    }

    // How many pixels of the rectangle have the colour.
    int Count(const RECT& r, COLORREF color) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += At(x, y) == color;
        return n;
    }

    bool SavePng(const std::string& path) const
    {
        CPngRowWriter writer;
        if (!writer.Open(path.c_str(), m_width, m_height))
            return false;
        for (int y = 0; y < m_height; ++y)
            writer.WriteRow(&m_bits[static_cast<size_t>(y) * Stride()]);
        return writer.Close() != FALSE;
    }

private:
    size_t Stride() const { return (static_cast<size_t>(m_width) * 3 + 3) & ~static_cast<size_t>(3); }

    template <class FCopy>
    void Capture(FCopy copy)
    {
        if (m_width <= 0 || m_height <= 0)
            return;
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = m_width;
        bmi.bmiHeader.biHeight = -m_height; // top row first
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 24;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* pBits = nullptr;
        HDC hMem = ::CreateCompatibleDC(nullptr);
        HBITMAP hDib = ::CreateDIBSection(hMem, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        HGDIOBJ hOld = ::SelectObject(hMem, hDib);
        copy(hMem);
        ::GdiFlush();
        const BYTE* p = static_cast<const BYTE*>(pBits);
        m_bits.assign(p, p + Stride() * static_cast<size_t>(m_height));
        ::SelectObject(hMem, hOld);
        ::DeleteObject(hDib);
        ::DeleteDC(hMem);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<BYTE> m_bits;
};
