/*
 * Lets several users of one library file share a single loaded object. The table holds weak
 * references under a normalized path, so a library lives only as long as its users hold it. A
 * separate list of listeners is told of changes, except for the one that made them. The listeners
 * are held as plain pointers and must be removed before they are destroyed.
 */
#include "libraries/SharedLibraries.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "libraries/SymbolLibrary.h"

namespace {
std::map<std::string, std::weak_ptr<CSymbolLibrary>>& OpenLibraries()
{
    static std::map<std::string, std::weak_ptr<CSymbolLibrary>> libraries;
    return libraries;
}

std::vector<ILibraryChangeListener*>& ChangeListeners()
{
    static std::vector<ILibraryChangeListener*> listeners;
    return listeners;
}
} // namespace

CString SharedLibraryKey(LPCSTR lpszPath)
{
    char szFull[MAX_PATH] = "";
    LPSTR pFilePart = nullptr;
    const DWORD n = ::GetFullPathNameA(lpszPath, MAX_PATH, szFull, &pFilePart);
    // A result of MAX_PATH or more means the buffer was too small, so the path is used as given.
    // Upper case makes spellings that differ only in case share a key.
    CString strKey = (n > 0 && n < MAX_PATH) ? CString(szFull) : CString(lpszPath);
    strKey.MakeUpper();
    return strKey;
}

std::shared_ptr<CSymbolLibrary> AcquireSharedLibrary(LPCSTR lpszPath)
{
    const std::string key(SharedLibraryKey(lpszPath));
    auto& libraries = OpenLibraries();
    auto it = libraries.find(key);
    if (it != libraries.end()) {
        if (std::shared_ptr<CSymbolLibrary> pOpen = it->second.lock())
            return pOpen;
        // The last user has let go of this library; the dead entry goes and the file is read
        // afresh.
        libraries.erase(it);
    }
    auto pLibrary = std::make_shared<CSymbolLibrary>();
    if (pLibrary->LoadFile(lpszPath) != 0)
        return nullptr;
    // Filed under the path the library itself reports, and only after a successful load, so a
    // failure leaves no entry.
    libraries[std::string(SharedLibraryKey(pLibrary->GetPath()))] = pLibrary;
    return pLibrary;
}

void ShareLibrary(const std::shared_ptr<CSymbolLibrary>& pLibrary)
{
    if (pLibrary && !pLibrary->GetPath().IsEmpty())
        OpenLibraries()[std::string(SharedLibraryKey(pLibrary->GetPath()))] = pLibrary;
}

void NotifyLibraryChanged(CSymbolLibrary* pLibrary, ILibraryChangeListener* pFrom)
{
    // Walks a copy, so a listener that adds or removes itself during the call does not invalidate
    // the loop.
    const std::vector<ILibraryChangeListener*> listeners = ChangeListeners();
    for (ILibraryChangeListener* pListener : listeners)
        if (pListener != pFrom)
            pListener->OnLibraryChanged(pLibrary);
}

void AddLibraryChangeListener(ILibraryChangeListener* pListener) { ChangeListeners().push_back(pListener); }

void RemoveLibraryChangeListener(ILibraryChangeListener* pListener)
{
    auto& listeners = ChangeListeners();
    // Drops every registration of the pointer; an unknown one changes nothing.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), pListener), listeners.end());
}
