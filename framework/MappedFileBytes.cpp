#include "framework/MappedFileBytes.h"

#include <cstring>
#include <new>
#include <string>

#include "framework/OleStreamFile.h"

namespace {

// Whether the file lies on one of the machine's own fixed disks. A page of a
// view that a network or a removable drive fails to deliver stops the
// program, where a read from the file reports the failure; files elsewhere
// are read from the file.
bool OnFixedDisk(const std::wstring& name)
{
    wchar_t szFull[MAX_PATH * 2], szVolume[MAX_PATH * 2];
    const DWORD nFull = ::GetFullPathNameW(name.c_str(), MAX_PATH * 2, szFull, nullptr);
    if (nFull == 0 || nFull >= MAX_PATH * 2 || !::GetVolumePathNameW(szFull, szVolume, MAX_PATH * 2))
        return false;
    const UINT nType = ::GetDriveTypeW(szVolume);
    return nType == DRIVE_FIXED || nType == DRIVE_RAMDISK;
}

} // namespace

LPSTORAGE CMappedFileBytes::OpenStorage(LPCSTR lpszPathName, ULONGLONG nMostBytes)
{
    const std::wstring name = AfxStorageName(lpszPathName);
    if (!OnFixedDisk(name))
        return nullptr;
    // Writers are kept out as the storage keeps them out of a file it opens
    // by name; so the file cannot shrink under the view.
    const HANDLE hFile = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return nullptr;
    LARGE_INTEGER size = {};
    if (!::GetFileSizeEx(hFile, &size) || size.QuadPart <= 0 || static_cast<ULONGLONG>(size.QuadPart) > nMostBytes ||
        static_cast<ULONGLONG>(size.QuadPart) > static_cast<SIZE_T>(-1)) {
        ::CloseHandle(hFile);
        return nullptr;
    }
    const HANDLE hMapping = ::CreateFileMappingW(hFile, nullptr, PAGE_READONLY, 0, 0, nullptr);
    const void* pView = hMapping ? ::MapViewOfFile(hMapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
    CMappedFileBytes* pBytes = pView ? new (std::nothrow)
                                           CMappedFileBytes(hFile, hMapping, static_cast<const BYTE*>(pView),
                                                            static_cast<ULONGLONG>(size.QuadPart))
                                     : nullptr;
    if (!pBytes) {
        if (pView)
            ::UnmapViewOfFile(pView);
        if (hMapping)
            ::CloseHandle(hMapping);
        ::CloseHandle(hFile);
        return nullptr;
    }
    LPSTORAGE lpStorage = nullptr;
    if (FAILED(
            ::StgOpenStorageOnILockBytes(pBytes, nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &lpStorage)))
        lpStorage = nullptr;
    // The storage holds its own reference while it lives.
    pBytes->Release();
    return lpStorage;
}

CMappedFileBytes::CMappedFileBytes(HANDLE hFile, HANDLE hMapping, const BYTE* pView, ULONGLONG nSize)
    : m_hFile(hFile), m_hMapping(hMapping), m_pView(pView), m_nSize(nSize)
{}

CMappedFileBytes::~CMappedFileBytes()
{
    ::UnmapViewOfFile(m_pView);
    ::CloseHandle(m_hMapping);
    ::CloseHandle(m_hFile);
}

HRESULT STDMETHODCALLTYPE CMappedFileBytes::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ILockBytes)) {
        *ppv = static_cast<ILockBytes*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CMappedFileBytes::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&m_nRefs)); }

ULONG STDMETHODCALLTYPE CMappedFileBytes::Release()
{
    const LONG nRefs = ::InterlockedDecrement(&m_nRefs);
    if (nRefs == 0)
        delete this;
    return static_cast<ULONG>(nRefs);
}

HRESULT STDMETHODCALLTYPE CMappedFileBytes::ReadAt(ULARGE_INTEGER ulOffset, void* pv, ULONG cb, ULONG* pcbRead)
{
    if (!pv && cb > 0)
        return STG_E_INVALIDPOINTER;
    ULONG nRead = 0;
    if (ulOffset.QuadPart < m_nSize) {
        const ULONGLONG nLeft = m_nSize - ulOffset.QuadPart;
        nRead = nLeft < cb ? static_cast<ULONG>(nLeft) : cb;
        std::memcpy(pv, m_pView + ulOffset.QuadPart, nRead);
    }
    if (pcbRead)
        *pcbRead = nRead;
    // As from the file itself: a read that ends past the end fails, and the
    // storage then refuses what it was reading.
    return nRead == cb ? S_OK : STG_E_READFAULT;
}

HRESULT STDMETHODCALLTYPE CMappedFileBytes::WriteAt(ULARGE_INTEGER, const void*, ULONG, ULONG* pcbWritten)
{
    if (pcbWritten)
        *pcbWritten = 0;
    return STG_E_ACCESSDENIED;
}

HRESULT STDMETHODCALLTYPE CMappedFileBytes::Flush() { return S_OK; }

HRESULT STDMETHODCALLTYPE CMappedFileBytes::SetSize(ULARGE_INTEGER) { return STG_E_ACCESSDENIED; }

HRESULT STDMETHODCALLTYPE CMappedFileBytes::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT STDMETHODCALLTYPE CMappedFileBytes::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT STDMETHODCALLTYPE CMappedFileBytes::Stat(STATSTG* pstatstg, DWORD)
{
    if (!pstatstg)
        return STG_E_INVALIDPOINTER;
    // No name: the storage names itself from its own directory.
    std::memset(pstatstg, 0, sizeof *pstatstg);
    pstatstg->type = STGTY_LOCKBYTES;
    pstatstg->cbSize.QuadPart = m_nSize;
    pstatstg->grfMode = STGM_READ | STGM_SHARE_DENY_WRITE;
    return S_OK;
}
