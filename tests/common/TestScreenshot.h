// Keeps what the screen shows of a window (the whole screen for a null
// window) as a 24-bit BMP file, for a person to look at after the run.
#pragma once

#include <windows.h>

#include <cstdio>

inline void KeepScreenshot(HWND hWnd, const char* pszFile)
{
    RECT rc;
    if (hWnd != nullptr)
        ::GetWindowRect(hWnd, &rc);
    else
        ::SetRect(&rc, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    HDC hScreen = ::GetDC(nullptr);
    BITMAPINFOHEADER header = {sizeof header, cx, cy, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    HBITMAP hBitmap =
        ::CreateDIBSection(hScreen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &pBits, nullptr, 0);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    ::BitBlt(hMem, 0, 0, cx, cy, hScreen, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    const DWORD cbImage = static_cast<DWORD>(((cx * 3 + 3) & ~3) * cy);
    BITMAPFILEHEADER file = {0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof header + cbImage), 0, 0,
                             sizeof(BITMAPFILEHEADER) + sizeof header};
    if (FILE* pFile = std::fopen(pszFile, "wb")) {
        std::fwrite(&file, sizeof file, 1, pFile);
        std::fwrite(&header, sizeof header, 1, pFile);
        std::fwrite(pBits, 1, cbImage, pFile);
        std::fclose(pFile);
    }
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::DeleteObject(hBitmap);
    ::ReleaseDC(nullptr, hScreen);
}
