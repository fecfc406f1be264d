/*
 * Sets the stage for the tests of the flat controls and clears it again, records colour messages
 * sent to the host window, and saves pictures of the screen. The theme object is swapped before
 * the host is created and put back after it is gone.
 */
#include "FlatTestSupport.h"

#include "toolbarkit/KitIds.h"

LRESULT CFlatTestHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KIT_COLORCHOSEN) {
        m_colors.push_back({static_cast<UINT>(wParam), static_cast<COLORREF>(lParam)});
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void SaveScreenRect(const RECT& rect, const char* pszFile)
{
    const int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    // A positive height makes the rows run bottom-up, the order a BMP file uses, so the bits are
    // written unchanged.
    bmi.bmiHeader.biHeight = cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    HBITMAP hDib = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hMem, hDib);
    ::BitBlt(hMem, 0, 0, cx, cy, hScreen, rect.left, rect.top, SRCCOPY);
    ::SelectObject(hMem, hOld);
    // Rows are padded to four bytes: 5 pixels take 15 bytes and are stored as 16.
    const DWORD cbRow = (static_cast<DWORD>(cx) * 3 + 3) & ~3u;
    const DWORD cbBits = cbRow * static_cast<DWORD>(cy);
    BITMAPFILEHEADER bfh = {};
    bfh.bfType = 0x4D42;
    bfh.bfOffBits = sizeof(bfh) + sizeof(bmi.bmiHeader);
    bfh.bfSize = bfh.bfOffBits + cbBits;
    if (FILE* f = std::fopen(pszFile, "wb")) {
        std::fwrite(&bfh, sizeof(bfh), 1, f);
        std::fwrite(&bmi.bmiHeader, sizeof(bmi.bmiHeader), 1, f);
        std::fwrite(pBits, 1, cbBits, f);
        std::fclose(f);
    }
    ::DeleteObject(hDib);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
}

void FlatControlTest::SetUp()
{
    pOldTheme = AfxSetUxTheme(&unthemed);
    MoveMouseAway();
    ASSERT_TRUE(host.CreateEx(0, nullptr, "Flat controls", WS_POPUP | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN, 40,
                              40, 460, 340, nullptr, nullptr));
    ::SetForegroundWindow(host.m_hWnd);
    ::SetActiveWindow(host.m_hWnd);
    ::SetFocus(host.m_hWnd);
    PumpFor(50);
}

void FlatControlTest::TearDown()
{
    MoveMouseAway();
    // TearDown also runs after a failed SetUp, when there may be no window.
    if (host.m_hWnd != nullptr)
        host.DestroyWindow();
    PumpFor(20);
    AfxSetUxTheme(pOldTheme);
}
