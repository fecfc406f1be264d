/*
 * Moves values, strings and whole object graphs between a CFile and memory through one buffer.
 * Storing numbers classes and objects from one counter and writes a repeated one as its number;
 * loading appends to an array whose positions are those same numbers. Both sides must therefore
 * take numbers in the same order: a class after its record, an object before its data. Counts and
 * lengths read from the file are checked against the bytes left before memory is taken for them,
 * and failures leave as framework exceptions.
 */
#include "framework/Archive.h"
#include "framework/ArchiveGrowingRead.h"
#include "framework/File.h"
#include "framework/MemoryException.h"

#include <new>

namespace {

const WORD wNullTag = 0;
const WORD wNewClassTag = 0xFFFF;
const WORD wClassTag = 0x8000;
const DWORD dwBigClassTag = 0x80000000;
// Escape to the 32-bit form, so 0x7FFE is the last index a short tag can hold. A class index of
// 0x7FFF could not be short anyway: with wClassTag added it would read as wNewClassTag.
const WORD wBigObjectTag = 0x7FFF;
// Keeps indexes clear of bit 31, which dwBigClassTag uses to tell classes from objects.
const DWORD nMaxMapCount = 0x3FFFFFFE;

// Longest class name a class record may carry.
const WORD nMaxClassName = 64;

// When the file cannot tell its length, what a count may claim at most.
const ULONGLONG nMaxUnknownBytes = 256u * 1024 * 1024;

// A string is read in pieces of this size at first, then of its length so far.

// Objects nested deeper than this are refused rather than run the stack out.
const int nMaxObjectDepth = 256;

} // namespace

CObject* AfxReadObjectOfClass(CArchive& ar, const CRuntimeClass* pClassRefRequested)
{
    return ar.ReadObject(pClassRefRequested);
}

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pDocument(nullptr), m_pFile(pFile), m_nMode(nMode), m_nObjectSchema(static_cast<UINT>(-1)), m_nDepth(0),
      m_nMapCount(1), m_nFileLengthState(0), m_nFileLength(0)
{
    // Put and Get copy a whole value after a single flush or fill, so the buffer must at least
    // hold the largest one, 8 bytes.
    if (nBufSize < 128) {
        nBufSize = 128;
        lpBuf = nullptr; // too small a buffer of the caller's: use one of our own
    }
    m_nBufSize = static_cast<UINT>(nBufSize);
    if (lpBuf) {
        m_lpBufStart = static_cast<BYTE*>(lpBuf);
    } else {
        m_buffer.resize(static_cast<size_t>(nBufSize));
        m_lpBufStart = m_buffer.data();
    }
    // Storing: the free room is [cur, max). Loading: the unread bytes are [cur, max).
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = IsStoring() ? m_lpBufStart + nBufSize : m_lpBufStart;
    if (pFile)
        m_strFileName = pFile->GetFilePath();
    // Entry 0 stands for the null tag. It makes the first class read land at index 1, where
    // m_nMapCount starts when storing, and lets tag 0 resolve to a null pointer.
    if (IsLoading())
        m_loadArray.push_back(LoadEntry{nullptr, false, false, 0});
}

CArchive::~CArchive()
{
    // With bNoFlushOnDelete the bytes still buffered are dropped. Otherwise the exception ends
    // here, since none may leave a destructor.
    if (m_pFile && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
    ForgetLoadedFrom(1);
}

UINT CArchive::GetObjectSchema()
{
    // LoadNewObject sets this before each Serialize and restores the outer value after a nested
    // object, so a Serialize may still ask after reading objects inside it.
    const UINT n = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return n;
}

void CArchive::FlushBuffer()
{
    const UINT n = static_cast<UINT>(m_lpBufCur - m_lpBufStart);
    // Emptied before the write: if Write throws, the Close in the destructor finds nothing
    // buffered and does not write the same bytes again.
    m_lpBufCur = m_lpBufStart;
    if (n && m_pFile)
        m_pFile->Write(m_lpBufStart, n);
}

void CArchive::FillBuffer(UINT nBytesNeeded)
{
    if (!IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
    // Keep the unread bytes at the start and read after them.
    const UINT unread = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    if (unread && m_lpBufCur != m_lpBufStart)
        std::memmove(m_lpBufStart, m_lpBufCur, unread);
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = m_lpBufStart + unread;
    UINT have = unread;
    // A file may answer with fewer bytes than asked, hence the loop. With 3 bytes unread and a
    // double wanted, the 3 move to the start and a 4096-byte buffer takes up to 4093 more behind
    // them. nBytesNeeded must not exceed the buffer size, or the room runs out and the result is
    // endOfFile.
    while (have < nBytesNeeded && m_pFile) {
        const UINT got = m_pFile->Read(m_lpBufStart + have, m_nBufSize - have);
        if (got == 0)
            break;
        have += got;
        m_lpBufMax = m_lpBufStart + have;
    }
    if (have < nBytesNeeded)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (!IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
    if (nMax == 0)
        return 0; // an empty block may come without a buffer
    BYTE* out = static_cast<BYTE*>(lpBuf);
    const UINT buffered = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    UINT done = nMax < buffered ? nMax : buffered;
    std::memcpy(out, m_lpBufCur, done);
    m_lpBufCur += done;
    if (done == nMax || !m_pFile)
        return done;

    // With a 4096-byte buffer holding 100 bytes, a request for 5000 takes those 100 and reads the
    // other 4900 straight into the caller's memory; a request for 1000 leaves 900, which go
    // through the buffer.
    if (nMax - done >= m_nBufSize) {
        // A large block goes straight from the file.
        while (done < nMax) {
            const UINT got = m_pFile->Read(out + done, nMax - done);
            if (got == 0)
                break;
            done += got;
        }
        return done;
    }
    // The buffer is empty here: refill it and hand out what is asked for.
    const UINT want = nMax - done;
    m_lpBufCur = m_lpBufMax = m_lpBufStart;
    UINT have = 0;
    while (have < want) {
        const UINT got = m_pFile->Read(m_lpBufStart + have, m_nBufSize - have);
        if (got == 0)
            break;
        have += got;
    }
    m_lpBufMax = m_lpBufStart + have;
    // At the end of the file this is less than was asked for. Unlike Get, Read does not throw
    // then, so callers must compare the count returned.
    const UINT n = have < want ? have : want;
    std::memcpy(out + done, m_lpBufCur, n);
    m_lpBufCur += n;
    return done + n;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (!IsStoring())
        AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
    if (nMax == 0)
        return; // an empty block may come without a buffer (an empty payload)
    if (nMax <= static_cast<UINT>(m_lpBufMax - m_lpBufCur)) {
        std::memcpy(m_lpBufCur, lpBuf, nMax);
        m_lpBufCur += nMax;
        return;
    }
    // What is buffered goes out first, or a large block written directly would overtake it in the
    // file.
    FlushBuffer();
    if (nMax >= m_nBufSize) {
        if (m_pFile)
            m_pFile->Write(lpBuf, nMax);
    } else {
        std::memcpy(m_lpBufCur, lpBuf, nMax);
        m_lpBufCur += nMax;
    }
}

void CArchive::Flush()
{
    if (IsLoading()) {
        // If 4096 bytes were read ahead and 1000 used, the file steps back by 3096.
        const UINT unread = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
        m_lpBufCur = m_lpBufMax = m_lpBufStart;
        if (unread && m_pFile)
            m_pFile->Seek(-static_cast<LONG>(unread), CFile::current);
    } else {
        FlushBuffer();
    }
}

void CArchive::Close()
{
    ForgetLoadedFrom(1);
    if (!m_pFile)
        return;
    // When this throws, m_pFile stays set; the references were already given back above.
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    ForgetLoadedFrom(1);
    m_pFile = nullptr;
}

void CArchive::ForgetLoadedFrom(size_t nIndex)
{
    // The latest first: what an object read inside another goes before it.
    while (m_loadArray.size() > nIndex) {
        // Copied and taken off the array before the release, which may destroy the object, so the
        // array never lists it by then. Entries not held are just dropped: their readers own them.
        const LoadEntry entry = m_loadArray.back();
        m_loadArray.pop_back();
        if (entry.held)
            static_cast<CObject*>(entry.p)->ReleaseArchiveRef();
    }
}

void CArchive::WriteObject(const CObject* pOb)
{
    if (!IsStoring())
        AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
    if (!pOb) {
        *this << wNullTag;
        return;
    }
    // Objects are known by address. One that is freed during storing could have its address
    // reused, and the newcomer would be written as a back-reference to it.
    const auto it = m_storeObjects.find(pOb);
    if (it != m_storeObjects.end()) {
        // Index 5 goes out as the word 0x0005; index 40000 as 0x7FFF followed by 0x00009C40 in 32
        // bits.
        if (it->second < wBigObjectTag)
            *this << static_cast<WORD>(it->second);
        else
            *this << wBigObjectTag << it->second;
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    if (m_nMapCount >= nMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    // Numbered before Serialize, so that a cycle leading back here ends in a back-reference and
    // not in endless recursion. In a fresh archive the first object's class gets 1 and the object
    // 2; a second object of that class is written with tag 0x8001 and gets 3.
    m_storeObjects[pOb] = m_nMapCount++;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    if (!IsStoring())
        AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
    if (pClassRef->m_wSchema == 0xFFFF)
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName); // not serialisable
    const auto it = m_storeClasses.find(pClassRef);
    if (it != m_storeClasses.end()) {
        if (it->second < wBigObjectTag)
            *this << static_cast<WORD>(wClassTag | it->second);
        else
            *this << wBigObjectTag << (dwBigClassTag | it->second);
        return;
    }
    if (m_nMapCount >= nMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    *this << wNewClassTag;
    pClassRef->Store(*this);
    m_storeClasses[pClassRef] = m_nMapCount++;
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    if (!IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
    WORD wTag;
    *this >> wTag;
    // Short tags are widened to the 32-bit form, bit 15 moving to bit 31: 0x8003 becomes
    // 0x80000003 and 0x0005 stays 5, so the tests below need only one form.
    DWORD obTag;
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag);

    if (wTag != wNewClassTag && !(obTag & dwBigClassTag)) {
        // An object reference, not a class.
        if (!pObTag)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        *pObTag = obTag;
        return nullptr;
    }

    CRuntimeClass* pClassRef;
    UINT nSchema;
    if (wTag == wNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (!pClassRef)
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        // A class that is not versionable must match the stored schema exactly. A versionable one
        // accepts any, and its Serialize can ask GetObjectSchema which layout it is reading.
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema && !(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
            AfxThrowArchiveException(CArchiveException::badSchema, m_strFileName);
        if (m_loadArray.size() >= nMaxMapCount)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        // The class takes its number here, before its object does, just as WriteClass does after
        // the record.
        m_loadArray.push_back(LoadEntry{pClassRef, true, false, nSchema});
    } else {
        const DWORD nClassIndex = obTag & ~dwBigClassTag;
        // Without the isClass test an object's pointer could be cast to a class below.
        if (nClassIndex == 0 || nClassIndex >= m_loadArray.size() || !m_loadArray[nClassIndex].isClass)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        pClassRef = static_cast<CRuntimeClass*>(m_loadArray[nClassIndex].p);
        nSchema = m_loadArray[nClassIndex].schema;
    }
    if (pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    if (pSchema)
        *pSchema = nSchema;
    return pClassRef;
}

// ReadClass refuses a storing archive for both readers.
CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
    // Tag 0 finds the null entry and answers null. A back-reference may also name an object whose
    // Serialize is still running, so the caller can get one that is only partly filled.
    if (!pClassRef) {
        // Null or a back-reference to an object read before.
        if (obTag >= m_loadArray.size() || m_loadArray[obTag].isClass)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        CObject* pOb = static_cast<CObject*>(m_loadArray[obTag].p);
        // ReadClass checked the type only for class tags, so a back-reference needs its own check.
        if (pOb && pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        return pOb;
    }
    return LoadNewObject(pClassRef, nSchema);
}

CObject* CArchive::ReadNewObject(const CRuntimeClass* pClassRefRequested, BOOL bAllowNull)
{
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
    if (!pClassRef) {
        if (obTag == 0 && bAllowNull)
            return nullptr;
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    }
    return LoadNewObject(pClassRef, nSchema);
}

namespace {

// Kept per thread, so that archives loading on different threads do not see each other's
// constructions.
thread_local const CRuntimeClass* t_pConstructingForLoad = nullptr;

// Marks the construction that LoadNewObject runs, however it ends.
struct ConstructionForLoad {
    explicit ConstructionForLoad(const CRuntimeClass* pClass) { t_pConstructingForLoad = pClass; }
    ~ConstructionForLoad() { t_pConstructingForLoad = nullptr; }
};

} // namespace

bool CArchive::TakeConstructionForLoad(const CRuntimeClass* pBaseClass)
{
    const CRuntimeClass* pClass = t_pConstructingForLoad;
    // Cleared before the answer is worked out, so that even a refusal uses it up and a constructor
    // asking later gets false.
    t_pConstructingForLoad = nullptr;
    return pClass && pBaseClass && pClass->IsDerivedFrom(pBaseClass);
}

CObject* CArchive::LoadNewObject(CRuntimeClass* pClassRef, UINT nSchema)
{
    // The depth counts from 0, so 256 nested objects are read and the 257th is refused. A linked
    // list in which each node serialises the next reaches this limit by its length.
    if (m_nDepth >= nMaxObjectDepth)
        AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
    if (m_loadArray.size() >= nMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    CObject* pOb;
    try {
        // The mark covers CreateObject only: it is gone before Serialize runs, so objects made
        // there are not taken for this one.
        const ConstructionForLoad constructing(pClassRef);
        pOb = pClassRef->CreateObject();
    } catch (std::bad_alloc&) {
        // Turned into the framework's own exception, which handlers of CException pointers such as
        // the one in the destructor can catch.
        AfxThrowMemoryException();
    }
    if (!pOb)
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName); // abstract class

    // Mapped before its data, so that objects inside it can refer back to it,
    // and held there when it is counted, so that it outlives a reader that
    // lets go of it while later data may still refer back to it.
    const size_t index = m_loadArray.size();
    try {
        m_loadArray.push_back(LoadEntry{pOb, false, false, 0});
    } catch (std::bad_alloc&) {
        delete pOb;
        AfxThrowMemoryException();
    }
    // The answer decides who frees the object: TRUE means the archive holds a reference until it
    // closes, FALSE that the reader owns it. It is asked only once the entry exists, so a failed
    // push_back leaves no reference behind.
    const bool bHeld = pOb->AddArchiveRef() != FALSE;
    m_loadArray.back().held = bHeld;
    const UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    ++m_nDepth;
    // On failure, forget this object and everything read inside it, so that no
    // later reference can reach freed memory, and free it: a counted object
    // by giving back the archive's reference.
    auto abandon = [&] {
        --m_nDepth;
        m_nObjectSchema = nSchemaSave;
        // The cut starts at this object's own index, so its entry goes too; a held object gets its
        // reference released there and must not be deleted as well.
        ForgetLoadedFrom(index);
        if (!bHeld)
            delete pOb;
    };
    try {
        pOb->Serialize(*this);
    } catch (std::bad_alloc&) {
        abandon();
        AfxThrowMemoryException();
    } catch (...) {
        abandon();
        throw;
    }
    --m_nDepth;
    m_nObjectSchema = nSchemaSave;
    return pOb;
}

// Takes one number without writing anything, so it must be called at the same point when storing
// and when loading, or all later references shift. A document mapped first gets 1 and the first
// class after it 2. A loaded entry is not held: its owner must keep the object alive.
void CArchive::MapObject(const CObject* pOb)
{
    if (IsStoring()) {
        if (!pOb || m_storeObjects.count(pOb))
            return;
        if (m_nMapCount >= nMaxMapCount)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        m_storeObjects[pOb] = m_nMapCount++;
    } else {
        if (m_loadArray.size() >= nMaxMapCount)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        m_loadArray.push_back(LoadEntry{const_cast<CObject*>(pOb), false, false, 0});
    }
}

void CArchive::WriteCount(DWORD_PTR dwCount)
{
    // The value 0xFFFF is the escape itself, so 65534 takes two bytes and 65535 already takes six.
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
    } else {
        *this << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(dwCount);
    }
}

// The check here supposes one byte per element. With 1000 bytes left a count of 1000 passes,
// though only 125 doubles would fit; a reader of larger elements gets the tighter bound by calling
// CheckCount with their size.
DWORD_PTR CArchive::ReadCount()
{
    WORD wCount;
    *this >> wCount;
    DWORD dwCount = wCount;
    if (wCount == 0xFFFF)
        *this >> dwCount;
    // Every element of a stored collection takes at least one byte.
    CheckCount(dwCount);
    return dwCount;
}

bool CArchive::BytesLeft(ULONGLONG& nLeft)
{
    nLeft = static_cast<ULONGLONG>(m_lpBufMax - m_lpBufCur);
    if (!m_pFile)
        return true;
    // The length is asked for once and kept, while the position is asked for each time because
    // refills move it. A failure of either is remembered, and later calls answer false at once.
    if (m_nFileLengthState == 0) {
        try {
            m_nFileLength = m_pFile->GetLength();
            m_nFileLengthState = 1;
        } catch (CException* e) {
            e->Delete();
            m_nFileLengthState = -1;
        }
    }
    if (m_nFileLengthState < 0)
        return false;
    DWORD pos;
    try {
        pos = m_pFile->GetPosition();
    } catch (CException* e) {
        e->Delete();
        m_nFileLengthState = -1;
        return false;
    }
    // With length 10000, position 4096 and 3000 bytes unread in the buffer, 8904 are left. A
    // position past the end adds nothing, where the unsigned subtraction would wrap to a huge
    // number.
    if (m_nFileLength > pos)
        nLeft += m_nFileLength - pos;
    return true;
}

void CArchive::CheckCount(ULONGLONG nCount, ULONGLONG nItemSize)
{
    if (!IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
    // Tested by division because the product could wrap: 2^61 items of 8 bytes would come to 0 and
    // pass.
    if (nItemSize && nCount > ~0ULL / nItemSize)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
    const ULONGLONG need = nCount * nItemSize;
    if (need <= static_cast<ULONGLONG>(m_lpBufMax - m_lpBufCur))
        return; // already in the buffer
    ULONGLONG left;
    if (!BytesLeft(left))
        left = nMaxUnknownBytes;
    if (need > left)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

void CRuntimeClass::Store(CArchive& ar) const
{
    const WORD nLen = static_cast<WORD>(std::strlen(m_lpszClassName));
    ar << static_cast<WORD>(m_wSchema) << nLen;
    ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD wSchema, nLen;
    ar >> wSchema >> nLen;
    // The length comes from the file and must fit the fixed array below; ReadClass turns the null
    // answer into badClass.
    if (nLen > nMaxClassName)
        return nullptr;
    char szClassName[nMaxClassName + 1];
    if (ar.Read(szClassName, nLen) != nLen)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    szClassName[nLen] = '\0';
    if (std::strlen(szClassName) != nLen)
        return nullptr; // a NUL inside the name: no class carries it
    if (pwSchemaNum)
        *pwSchemaNum = wSchema;
    return FromName(szClassName);
}

CArchive& operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& pOb)
{
    // No class is asked for, so an object of any serialisable class is accepted; a caller that
    // needs a certain type uses ReadObject with it.
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& operator<<(CArchive& ar, const CString& str)
{
    const DWORD n = static_cast<DWORD>(str.GetLength());
    // A length of 254 takes one byte, 255 takes three (FF FF 00). 65534 already goes in the 32-bit
    // form, because 0xFFFE in the word marks wide characters for the reader.
    if (n < 255) {
        ar << static_cast<BYTE>(n);
    } else if (n < 0xFFFE) {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(n);
    } else {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << n;
    }
    ar.Write(str.GetString(), n);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& str)
{
    BYTE bLen;
    ar >> bLen;
    DWORD n = bLen;
    if (bLen == 0xFF) {
        WORD wLen;
        ar >> wLen;
        n = wLen;
        if (wLen == 0xFFFE) // the wide-character form, which these archives never hold
            AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
        if (wLen == 0xFFFF)
            ar >> n;
    }
    // GetBufferSetLength takes an int, so a greater length would turn negative in the cast.
    if (n > 0x7FFFFFFF)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    ar.CheckCount(n);
    CString text;
    // Read into a local string, so that when the data ends early str keeps its old value.
    AfxReadGrowing(ar, n, [&](DWORD nLength) {
        return reinterpret_cast<BYTE*>(text.GetBufferSetLength(static_cast<int>(nLength)));
    });
    str = std::move(text);
    return ar;
}
