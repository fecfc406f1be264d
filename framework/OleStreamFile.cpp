/*
 * Maps CFile calls onto an IStream and turns failed result codes into framework errors. OpenStream
 * and CreateStream answer FALSE and fill an optional CFileException, while reading, writing and
 * positioning throw through ThrowStorageError. The object holds one reference in m_lpStream:
 * taking on another stream releases the old one, and Detach passes the reference out. Close
 * commits before it releases; Abort, which the destructor also uses, releases without committing.
 */
#include "framework/OleStreamFile.h"

#include "framework/FileException.h"
#include "framework/MemoryException.h"

IMPLEMENT_DYNAMIC(COleStreamFile, CFile)

namespace {

// The low two bits pick the access, and whatever is neither write nor read-write becomes read. For
// example, modeReadWrite | modeCreate gives STGM_SHARE_EXCLUSIVE | STGM_READWRITE | STGM_CREATE.
DWORD StreamMode(UINT nOpenFlags)
{
    // Compound files open their streams only with exclusive sharing, so the caller's sharing flags
    // are not looked at.
    DWORD dwMode = STGM_SHARE_EXCLUSIVE;
    switch (nOpenFlags & 3) {
    case CFile::modeWrite:
        dwMode |= STGM_WRITE;
        break;
    case CFile::modeReadWrite:
        dwMode |= STGM_READWRITE;
        break;
    default:
        dwMode |= STGM_READ;
        break;
    }
    if (nOpenFlags & CFile::modeCreate)
        dwMode |= STGM_CREATE;
    return dwMode;
}

void FillError(CFileException* pError, HRESULT hr, LPCSTR lpszName)
{
    if (!pError)
        return;
    pError->m_cause = COleStreamFile::StorageErrorToException(hr);
    // The raw code is kept because several codes share one cause, and the cause alone could not
    // tell them apart.
    pError->m_lOsError = static_cast<LONG>(hr);
    pError->m_strFileName = lpszName;
}

} // namespace

COleStreamFile::COleStreamFile(LPSTREAM lpStream) : m_lpStream(lpStream) {}

COleStreamFile::~COleStreamFile() { Abort(); }

void COleStreamFile::Attach(LPSTREAM lpStream)
{
    Abort();
    m_lpStream = lpStream;
}

LPSTREAM COleStreamFile::Detach()
{
    LPSTREAM lpStream = m_lpStream;
    m_lpStream = nullptr;
    return lpStream;
}

BOOL COleStreamFile::OpenStream(LPSTORAGE lpStorage, LPCSTR lpszStreamName, UINT nOpenFlags, CFileException* pError)
{
    // The old stream is let go before the attempt, so after a FALSE result the object holds no
    // stream at all.
    Abort();
    // Stored before the call so that exceptions thrown later by the other methods can name the
    // stream.
    m_strFileName = lpszStreamName;
    // Opening needs an existing stream, so modeCreate is masked out before the mode is built.
    const HRESULT hr = lpStorage->OpenStream(AfxStorageName(lpszStreamName).c_str(), nullptr,
                                             StreamMode(nOpenFlags & ~modeCreate), 0, &m_lpStream);
    if (FAILED(hr)) {
        m_lpStream = nullptr;
        FillError(pError, hr, lpszStreamName);
        return FALSE;
    }
    return TRUE;
}

BOOL COleStreamFile::CreateStream(LPSTORAGE lpStorage, LPCSTR lpszStreamName, UINT nOpenFlags, CFileException* pError)
{
    Abort();
    m_strFileName = lpszStreamName;
    const HRESULT hr =
        lpStorage->CreateStream(AfxStorageName(lpszStreamName).c_str(), StreamMode(nOpenFlags), 0, 0, &m_lpStream);
    if (FAILED(hr)) {
        m_lpStream = nullptr;
        FillError(pError, hr, lpszStreamName);
        return FALSE;
    }
    return TRUE;
}

DWORD COleStreamFile::GetPosition() const
{
    ULARGE_INTEGER position = {};
    LARGE_INTEGER zero = {};
    // Moving by zero from the current place changes nothing and reports the position. With no
    // stream, E_POINTER takes the place of a result, so that case throws along the same path as a
    // storage failure.
    const HRESULT hr = m_lpStream ? m_lpStream->Seek(zero, STREAM_SEEK_CUR, &position) : E_POINTER;
    if (FAILED(hr))
        ThrowStorageError(hr, m_strFileName);
    return position.LowPart;
}

LONG COleStreamFile::Seek(LONG lOff, UINT nFrom)
{
    LARGE_INTEGER move;
    // Widening the signed offset keeps its sign, so -10 still moves backwards in the 64-bit value.
    move.QuadPart = lOff;
    ULARGE_INTEGER position = {};
    // An origin other than begin or current counts from the end: -10 then lands ten bytes before
    // it.
    const DWORD dwOrigin = nFrom == begin ? STREAM_SEEK_SET : nFrom == current ? STREAM_SEEK_CUR : STREAM_SEEK_END;
    const HRESULT hr = m_lpStream ? m_lpStream->Seek(move, dwOrigin, &position) : E_POINTER;
    if (FAILED(hr))
        ThrowStorageError(hr, m_strFileName);
    return static_cast<LONG>(position.LowPart);
}

DWORD COleStreamFile::GetLength() const
{
    STATSTG stat = {};
    // STATFLAG_NONAME keeps Stat from allocating a name that would have to be freed here.
    const HRESULT hr = m_lpStream ? m_lpStream->Stat(&stat, STATFLAG_NONAME) : E_POINTER;
    if (FAILED(hr))
        ThrowStorageError(hr, m_strFileName);
    // Longer streams than the file interface can tell do not fit a 32-bit
    // document; a reader is told the most it can hold.
    return stat.cbSize.HighPart ? 0xFFFFFFFFu : stat.cbSize.LowPart;
}

void COleStreamFile::SetLength(DWORD dwNewLen)
{
    ULARGE_INTEGER size;
    size.QuadPart = dwNewLen;
    const HRESULT hr = m_lpStream ? m_lpStream->SetSize(size) : E_POINTER;
    if (FAILED(hr))
        ThrowStorageError(hr, m_strFileName);
}

UINT COleStreamFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    ULONG nRead = 0;
    const HRESULT hr = m_lpStream ? m_lpStream->Read(lpBuf, nCount, &nRead) : E_POINTER;
    if (FAILED(hr))
        ThrowStorageError(hr, m_strFileName);
    // A stream never answers more than it was asked for; trust no more.
    return nRead <= nCount ? nRead : nCount;
}

void COleStreamFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    ULONG nWritten = 0;
    const HRESULT hr = m_lpStream ? m_lpStream->Write(lpBuf, nCount, &nWritten) : E_POINTER;
    if (FAILED(hr))
        ThrowStorageError(hr, m_strFileName);
    // Write has no count to return, so a short write that still reports success, such as 60 of 100
    // bytes, must throw; it is reported as a full disk.
    if (nWritten != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void COleStreamFile::Flush()
{
    if (!m_lpStream)
        return;
    // If the parent storage was opened in transacted mode, it needs its own commit as well before
    // the data lasts.
    const HRESULT hr = m_lpStream->Commit(STGC_DEFAULT);
    if (FAILED(hr))
        ThrowStorageError(hr, m_strFileName);
}

void COleStreamFile::Close()
{
    // When Flush throws, Abort below is not reached and the stream stays held until a later Abort
    // or the destructor.
    if (m_lpStream)
        Flush();
    Abort();
}

void COleStreamFile::Abort()
{
    if (m_lpStream)
        m_lpStream->Release();
    // Cleared so that a second Abort, or the destructor after Close, does not release the
    // reference twice.
    m_lpStream = nullptr;
}

int COleStreamFile::StorageErrorToException(HRESULT hr)
{
    switch (hr) {
    case S_OK:
        return CFileException::none;
    case STG_E_FILENOTFOUND:
        return CFileException::fileNotFound;
    case STG_E_PATHNOTFOUND:
    case STG_E_INVALIDNAME:
        return CFileException::badPath;
    case STG_E_TOOMANYOPENFILES:
        return CFileException::tooManyOpenFiles;
    case STG_E_ACCESSDENIED:
    case STG_E_INVALIDFLAG:
        return CFileException::accessDenied;
    case STG_E_INVALIDHANDLE:
    case STG_E_INVALIDHEADER:
    case STG_E_DOCFILECORRUPT:
    case STG_E_FILEALREADYEXISTS: // a file that is not a compound file
    case STG_E_OLDFORMAT:
    case STG_E_OLDDLL:
    case STG_E_UNKNOWN:
        return CFileException::invalidFile;
    case STG_E_SEEKERROR:
        return CFileException::badSeek;
    case STG_E_READFAULT:
    case STG_E_WRITEFAULT:
    case STG_E_CANTSAVE:
        return CFileException::hardIO;
    case STG_E_SHAREVIOLATION:
        return CFileException::sharingViolation;
    case STG_E_LOCKVIOLATION:
        return CFileException::lockViolation;
    case STG_E_MEDIUMFULL:
        return CFileException::diskFull;
    // Codes not listed end here, among them the E_POINTER that the methods use for a missing
    // stream.
    default:
        return CFileException::genericException;
    }
}

void COleStreamFile::ThrowStorageError(HRESULT hr, LPCSTR lpszFileName)
{
    // Lack of memory leaves as a memory exception, so a handler for CFileException alone does not
    // see it.
    if (hr == E_OUTOFMEMORY || hr == STG_E_INSUFFICIENTMEMORY)
        AfxThrowMemoryException();
    throw new CFileException(StorageErrorToException(hr), static_cast<LONG>(hr), lpszFileName);
}

std::wstring AfxStorageName(LPCSTR lpszName)
{
    if (!lpszName || !*lpszName)
        return std::wstring();
    // With a length of -1 the count includes the terminating null: "Data" in a single-byte code
    // page gives 5, and the string is cut to 4 below. A count of 1 or less means no text or a
    // failed conversion.
    const int n = ::MultiByteToWideChar(CP_ACP, 0, lpszName, -1, nullptr, 0);
    if (n <= 1)
        return std::wstring();
    std::wstring strWide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, lpszName, -1, &strWide[0], n);
    strWide.resize(static_cast<size_t>(n - 1));
    return strWide;
}
