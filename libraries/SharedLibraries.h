// One library object per file: every Library Bar that opens a path gets the
// same CSymbolLibrary, so that a save by one never overwrites what another
// saved a moment before. Untitled libraries are never shared. Bars that
// show a shared library hear of its changes to show them too.
#pragma once

#include <memory>

#include "framework/String.h"

class CSymbolLibrary;

class ILibraryChangeListener {
public:
    virtual void OnLibraryChanged(CSymbolLibrary* pLibrary) = 0;

protected:
    ~ILibraryChangeListener() = default;
};

// The open library of that path, or a new one loaded from it (null when it
// does not load; the load has reported why).
std::shared_ptr<CSymbolLibrary> AcquireSharedLibrary(LPCSTR lpszPath);
// Makes a library that got a path (Save As) the shared one of that path.
void ShareLibrary(const std::shared_ptr<CSymbolLibrary>& pLibrary);
// Tells every listener but pFrom that the library changed.
void NotifyLibraryChanged(CSymbolLibrary* pLibrary, ILibraryChangeListener* pFrom);
void AddLibraryChangeListener(ILibraryChangeListener* pListener);
void RemoveLibraryChangeListener(ILibraryChangeListener* pListener);
// The registry's key of a path: its full path in upper case.
CString SharedLibraryKey(LPCSTR lpszPath);
