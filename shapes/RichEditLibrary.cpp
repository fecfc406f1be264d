/*
 * Builds the library's full path in the system folder and loads it from there.
 */
#include "shapes/RichEditLibrary.h"

#include <cstring>

BOOL LoadRichEditLibrary()
{
    static const char kName[] = "Riched20.dll";
    char szPath[MAX_PATH];
    const UINT nLength = ::GetSystemDirectoryA(szPath, MAX_PATH);
    // sizeof(kName) counts the terminating null, so the backslash, name and null all fit.
    if (nLength == 0 || nLength + 1 + sizeof(kName) > MAX_PATH)
        return FALSE;
    szPath[nLength] = '\\';
    std::memcpy(szPath + nLength + 1, kName, sizeof(kName));
    return ::LoadLibraryA(szPath) != nullptr;
}
