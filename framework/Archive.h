// CArchive: a buffered stream of values and objects over a CFile, either storing
// or loading. Values are little-endian; objects go in the framework's persistent
// object format:
//   0x0000                      null object
//   0xFFFF schema(16) len(16) name   first object of a class: the class record,
//                               then the object's own data
//   0x8000 | class index        another object of a class already written
//   object index                an object already written (a back-reference)
//   0x7FFF then 32 bits         either of the last two once the index is 0x7FFF
//                               or more (class indexes carry 0x80000000)
// Classes and objects share one index counter that starts at 1.
#pragma once

#include "framework/ArchiveException.h"
#include "framework/FlatHashMap.h"
#include "framework/Object.h"
#include "framework/String.h"

#include <cstring>
#include <deque>
#include <vector>

class CFile;
class CDocument;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Closes the archive when the owner did not (errors are then dropped, so
    // storing code calls Close itself).
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // The schema stored with the object being loaded, once per object (later
    // calls answer (UINT)-1). Meaningful for versionable classes.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes. Read answers the bytes read, fewer than asked at the end.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    // Storing: writes out the buffer. Loading: gives back to the file the bytes
    // read ahead but not used, so that the file stands right after the last
    // byte the archive handed out.
    void Flush();
    // Also gives back the references held to the counted objects read.
    void Close();
    // Detaches from the file without flushing (and gives back the references
    // as Close does).
    void Abort();

    // Whether the object being constructed right now is one of pBaseClass
    // (or derived) that loading makes and fills at once. Only the first
    // constructor that asks can be told so: an object built inside that
    // constructor, or inside the constructor of an object of another class,
    // is an ordinary one. A class may leave out the defaults that its
    // Serialize replaces anyway.
    static bool TakeConstructionForLoad(const CRuntimeClass* pBaseClass);

    // Object serialisation in the format above.
    void WriteObject(const CObject* pOb);
    // Reads an object (or null); it must be of pClassRefRequested or derived
    // from it (badClass otherwise). The caller owns a new object; a counted
    // one (CObject::AddArchiveRef) the archive holds as well until it closes,
    // so a caller that keeps it takes its own reference before then.
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    // Reads an object that its reader will own outright (a transform, a child):
    // as ReadObject, but a back-reference to an object read before is refused
    // (badIndex), so that damaged data cannot give one object two owners, and
    // so is a null object unless bAllowNull.
    CObject* ReadNewObject(const CRuntimeClass* pClassRefRequested, BOOL bAllowNull);
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                             DWORD* pObTag = nullptr);
    // Counts an object as written or read without storing it, so that later
    // references to it are back-references (the document of an archive).
    void MapObject(const CObject* pOb);

    // Element counts: 16 bits, or 0xFFFF and 32 bits.
    void WriteCount(DWORD_PTR dwCount);
    // A count read back is never more than the bytes left could hold.
    DWORD_PTR ReadCount();

    // Throws endOfFile unless nCount items of nItemSize bytes can still be in the
    // archive. Readers call it before allocating for a count they read: on a file
    // of known length the bytes left decide, otherwise a fixed ceiling.
    void CheckCount(ULONGLONG nCount, ULONGLONG nItemSize = 1);

    // Storing
    CArchive& operator<<(BYTE by) { return Put(by); }
    CArchive& operator<<(char ch) { return Put(ch); }
    CArchive& operator<<(short w) { return Put(w); }
    CArchive& operator<<(WORD w) { return Put(w); }
    CArchive& operator<<(int i) { return Put(i); }
    CArchive& operator<<(UINT u) { return Put(u); }
    CArchive& operator<<(LONG l) { return Put(l); }
    CArchive& operator<<(DWORD dw) { return Put(dw); }
    CArchive& operator<<(LONGLONG ll) { return Put(ll); }
    CArchive& operator<<(ULONGLONG ull) { return Put(ull); }
    CArchive& operator<<(float f) { return Put(f); }
    CArchive& operator<<(double d) { return Put(d); }

    // Loading
    CArchive& operator>>(BYTE& by) { return Get(by); }
    CArchive& operator>>(char& ch) { return Get(ch); }
    CArchive& operator>>(short& w) { return Get(w); }
    CArchive& operator>>(WORD& w) { return Get(w); }
    CArchive& operator>>(int& i) { return Get(i); }
    CArchive& operator>>(UINT& u) { return Get(u); }
    CArchive& operator>>(LONG& l) { return Get(l); }
    CArchive& operator>>(DWORD& dw) { return Get(dw); }
    CArchive& operator>>(LONGLONG& ll) { return Get(ll); }
    CArchive& operator>>(ULONGLONG& ull) { return Get(ull); }
    CArchive& operator>>(float& f) { return Get(f); }
    CArchive& operator>>(double& d) { return Get(d); }

    CDocument* m_pDocument;
    CString m_strFileName;

protected:
    template <typename T>
    CArchive& Put(T value)
    {
        if (!IsStoring())
            AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
        if (sizeof(T) > static_cast<size_t>(m_lpBufMax - m_lpBufCur))
            FlushBuffer();
        std::memcpy(m_lpBufCur, &value, sizeof(T));
        m_lpBufCur += sizeof(T);
        return *this;
    }
    template <typename T>
    CArchive& Get(T& value)
    {
        if (!IsLoading())
            AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
        if (sizeof(T) > static_cast<size_t>(m_lpBufMax - m_lpBufCur))
            FillBuffer(sizeof(T));
        std::memcpy(&value, m_lpBufCur, sizeof(T));
        m_lpBufCur += sizeof(T);
        return *this;
    }

    // Creates an object of the class just read and reads its data.
    CObject* LoadNewObject(CRuntimeClass* pClassRef, UINT nSchema);
    // Writes the buffered bytes to the file.
    void FlushBuffer();
    // Makes at least nBytesNeeded unread bytes available in the buffer, or throws
    // endOfFile (or writeOnly on a storing archive).
    void FillBuffer(UINT nBytesNeeded);
    // Bytes that can still be read: buffered plus what the file holds after its
    // position; false when the file cannot tell.
    bool BytesLeft(ULONGLONG& nLeft);

    // Forgets the objects and classes mapped from nIndex on, giving back the
    // references held to counted objects among them.
    void ForgetLoadedFrom(size_t nIndex);

    struct LoadEntry {
        void* p; // CObject* or CRuntimeClass*, null for the null tag
        bool isClass;
        bool held;   // the archive holds a reference to the object
        UINT schema; // stored schema of a class entry
    };

    CFile* m_pFile;
    UINT m_nMode;
    UINT m_nObjectSchema;
    int m_nDepth; // nesting of objects being read
    std::vector<BYTE> m_buffer;
    UINT m_nBufSize;
    BYTE* m_lpBufStart;
    BYTE* m_lpBufCur;
    BYTE* m_lpBufMax;
    DWORD m_nMapCount;
    CFlatHashMap<const void*, DWORD> m_storeObjects;
    CFlatHashMap<const void*, DWORD> m_storeClasses;
    std::deque<LoadEntry> m_loadArray;
    int m_nFileLengthState; // 0 unknown yet, 1 known, -1 the file cannot tell
    DWORD m_nFileLength;
};

CArchive& operator<<(CArchive& ar, const CObject* pOb);
CArchive& operator>>(CArchive& ar, CObject*& pOb);
CArchive& operator>>(CArchive& ar, const CObject*& pOb);

// Strings: a length prefix (one byte below 255; 0xFF and 16 bits below 0xFFFE;
// 0xFF, 0xFFFF and 32 bits otherwise), then the characters without terminator.
CArchive& operator<<(CArchive& ar, const CString& str);
CArchive& operator>>(CArchive& ar, CString& str);
