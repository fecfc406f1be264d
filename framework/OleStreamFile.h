// COleStreamFile: a stream of a compound file behind the framework's file
// interface, so that an archive reads and writes it like any file. Failures
// throw CFileException with the storage's result code as the system error.
#pragma once

#include <objbase.h>

#include <string>

#include "framework/File.h"

class COleStreamFile : public CFile {
    DECLARE_DYNAMIC(COleStreamFile)
public:
    // Takes over a reference to lpStream (none when null).
    explicit COleStreamFile(LPSTREAM lpStream = nullptr);
    // Gives back the stream it still holds.
    ~COleStreamFile() override;

    // Takes over the caller's reference; the stream held before is released.
    void Attach(LPSTREAM lpStream);
    // Hands the reference to the caller.
    LPSTREAM Detach();
    LPSTREAM GetStream() const { return m_lpStream; }

    // Opens or creates a stream of lpStorage with CFile's open flags (the
    // sharing of a stream is always exclusive); FALSE with the error filled
    // in when the storage refuses.
    BOOL OpenStream(LPSTORAGE lpStorage, LPCSTR lpszStreamName, UINT nOpenFlags = modeReadWrite,
                    CFileException* pError = nullptr);
    BOOL CreateStream(LPSTORAGE lpStorage, LPCSTR lpszStreamName, UINT nOpenFlags = modeReadWrite | modeCreate,
                      CFileException* pError = nullptr);

    DWORD GetPosition() const override;
    LONG Seek(LONG lOff, UINT nFrom) override;
    DWORD GetLength() const override;
    void SetLength(DWORD dwNewLen) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    // Commits the stream.
    void Flush() override;
    void Close() override;
    void Abort() override;

    // The cause in the framework's terms of a storage result code: a file
    // that is not a compound file, or a damaged one, is invalidFile.
    static int StorageErrorToException(HRESULT hr);
    [[noreturn]] static void ThrowStorageError(HRESULT hr, LPCSTR lpszFileName = nullptr);

private:
    LPSTREAM m_lpStream;
};

// A name in the wide characters the storage functions take (through the ANSI
// code page).
std::wstring AfxStorageName(LPCSTR lpszName);
