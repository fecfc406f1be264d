// CMappedFileBytes: the bytes of a file, mapped into memory and read only,
// behind the storage functions' byte interface. A compound file read through
// the system's own file bytes costs a call into the system for every sector
// the storage reads; over a mapped view each read is a copy.
#pragma once

#include <objbase.h>

class CMappedFileBytes final : public ILockBytes {
public:
    // The compound file opened for reading (STGM_READ | STGM_SHARE_DENY_WRITE)
    // over its mapped bytes, the file kept from writers while the storage
    // lives. Null when the file is not on a fixed disk of this machine,
    // cannot be opened, is empty, is larger than nMostBytes or cannot be
    // mapped, or when the storage refuses it: the caller then opens the file
    // by name, which also says why it fails.
    static LPSTORAGE OpenStorage(LPCSTR lpszPathName, ULONGLONG nMostBytes);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // ILockBytes: a read that ends past the end copies what there is and
    // fails; every change is refused.
    HRESULT STDMETHODCALLTYPE ReadAt(ULARGE_INTEGER ulOffset, void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT STDMETHODCALLTYPE WriteAt(ULARGE_INTEGER ulOffset, const void* pv, ULONG cb, ULONG* pcbWritten) override;
    HRESULT STDMETHODCALLTYPE Flush() override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER cb) override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;

private:
    CMappedFileBytes(HANDLE hFile, HANDLE hMapping, const BYTE* pView, ULONGLONG nSize);
    ~CMappedFileBytes();
    CMappedFileBytes(const CMappedFileBytes&) = delete;
    CMappedFileBytes& operator=(const CMappedFileBytes&) = delete;

    LONG m_nRefs = 1;
    HANDLE m_hFile;
    HANDLE m_hMapping;
    const BYTE* m_pView;
    ULONGLONG m_nSize;
};
