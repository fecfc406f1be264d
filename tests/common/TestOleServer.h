// The tests' OLE server (tests/oleserver): its class id, and its
// registration in the test's Wine prefix through its own DllRegisterServer.
// The test program that includes this gets the server's path as
// LORVANE_TEST_OLE_SERVER (a path of the build host, reached through the
// prefix's drive Z:).
#pragma once

#include <windows.h>

#include <string>

// {6C1A2F4E-3B7D-4E55-9A61-0D2B8E7F4A10}
inline const CLSID& TestShapeClassId()
{
    static const CLSID clsid = {0x6c1a2f4e, 0x3b7d, 0x4e55, {0x9a, 0x61, 0x0d, 0x2b, 0x8e, 0x7f, 0x4a, 0x10}};
    return clsid;
}

// The colours the object draws in after 0, 1 and 2 changes.
inline COLORREF TestShapeColor(int nChanges)
{
    const COLORREF colors[] = {RGB(0, 128, 255), RGB(255, 64, 0), RGB(0, 160, 0)};
    return colors[nChanges % 3];
}

// Registers the server once per process; false when it cannot be loaded or
// registered.
inline bool RegisterTestOleServer()
{
    static int nResult = -1;
    if (nResult >= 0)
        return nResult == 1;
    std::string path = LORVANE_TEST_OLE_SERVER;
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    nResult = 0;
    HMODULE hServer = ::LoadLibraryA(path.c_str());
    if (hServer == nullptr)
        return false;
    using RegisterFn = HRESULT(STDAPICALLTYPE*)();
    FARPROC fp = ::GetProcAddress(hServer, "DllRegisterServer");
    auto pfn = reinterpret_cast<RegisterFn>(reinterpret_cast<void (*)()>(fp));
    if (pfn != nullptr && SUCCEEDED(pfn()))
        nResult = 1;
    return nResult == 1;
}

// The server's window for an open object, or null.
inline HWND FindTestShapeWindow() { return ::FindWindowA("LorvaneTestShapeWnd", nullptr); }
