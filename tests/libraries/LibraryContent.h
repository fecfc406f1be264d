// The library content of tests/fixtures/library_content.py, built in the
// program: the files the outside writer made hold it, and the file the
// program writes for the outside reader holds it too.
#pragma once

#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/Bitmap.h"
#include "libraries/LibraryItem.h"
#include "libraries/SymbolLibrary.h"

// The bytes of a file, and a file made of bytes.
inline std::vector<BYTE> LibraryFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void PutLibraryFile(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<BYTE> ContentDiagramBytes()
{
    std::vector<BYTE> b(3000);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<BYTE>((i * 7) % 251);
    return b;
}

inline std::vector<BYTE> ContentTextBytes()
{
    std::string s;
    for (int i = 0; i < 100; ++i)
        s += "hello library ";
    std::vector<BYTE> b(s.begin(), s.end());
    b.push_back(0);
    return b;
}

inline std::vector<BYTE> ContentPictureBlock()
{
    std::vector<BYTE> b;
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 256; ++i)
            b.push_back(static_cast<BYTE>(i));
    return b;
}

inline HGLOBAL GlobalCopyOf(const std::vector<BYTE>& bytes)
{
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(::GlobalLock(h), bytes.data(), bytes.size());
    ::GlobalUnlock(h);
    return h;
}

// The Box icon: a 16 x 16 red square with a white, transparent border.
inline void SetBoxIcon(CLibraryItem& item)
{
    HDC hScreen = ::GetDC(nullptr);
    CBitmap color, mask;
    color.Attach(::CreateCompatibleBitmap(hScreen, 16, 16));
    ::ReleaseDC(nullptr, hScreen);
    mask.Attach(::CreateBitmap(16, 16, 1, 1, nullptr));
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hdc, color);
    RECT all = {0, 0, 16, 16}, inner = {1, 1, 15, 15};
    HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255)), red = ::CreateSolidBrush(RGB(200, 30, 30));
    ::FillRect(hdc, &all, white);
    ::FillRect(hdc, &inner, red);
    ::SelectObject(hdc, mask);
    ::PatBlt(hdc, 0, 0, 16, 16, WHITENESS);
    ::PatBlt(hdc, 1, 1, 14, 14, BLACKNESS);
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    ::DeleteObject(white);
    ::DeleteObject(red);
    item.SetIconBitmaps(&color, &mask);
}

// The three items of the content (the Box's diagram block under this run's
// registration of "Diagram").
inline void FillContent(CSymbolLibrary& lib)
{
    auto pBox = new CLibraryItem(static_cast<WORD>(LibraryDiagramFormat()));
    pBox->SetName("Box");
    HGLOBAL h = GlobalCopyOf(ContentDiagramBytes());
    pBox->AddClipboardData(LibraryDiagramFormat(), h);
    ::GlobalFree(h);
    const std::vector<BYTE> boxText = {'B', 'o', 'x', ' ', 't', 'e', 'x', 't', 0};
    h = GlobalCopyOf(boxText);
    pBox->AddClipboardData(CF_TEXT, h);
    ::GlobalFree(h);
    SetBoxIcon(*pBox);
    lib.InsertItem(0, pBox);

    auto pNote = new CLibraryItem(WORD(1));
    pNote->SetName("Note\r\nline");
    h = GlobalCopyOf(ContentTextBytes());
    pNote->AddClipboardData(CF_TEXT, h);
    ::GlobalFree(h);
    lib.InsertItem(1, pNote);

    auto pLong = new CLibraryItem(WORD(8));
    pLong->SetName(std::string(300, 'L').c_str());
    h = GlobalCopyOf(ContentPictureBlock());
    pLong->AddClipboardData(CF_DIB, h);
    ::GlobalFree(h);
    lib.InsertItem(2, pLong);
}
