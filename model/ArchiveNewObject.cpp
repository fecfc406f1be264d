#include "model/ArchiveNewObject.h"

#include <memory>
#include <new>

#include "framework/MemoryException.h"

namespace {

// Nesting of objects read here (components inside components); a file that
// nests deeper is refused instead of exhausting the stack.
const int kMaxNesting = 256;
thread_local int t_nNesting = 0;

class CNestingGuard {
public:
    explicit CNestingGuard(CArchive& ar)
    {
        if (t_nNesting >= kMaxNesting)
            AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
        ++t_nNesting;
    }
    ~CNestingGuard() { --t_nNesting; }
    CNestingGuard(const CNestingGuard&) = delete;
    CNestingGuard& operator=(const CNestingGuard&) = delete;
};

} // namespace

CObject* ReadNewObject(CArchive& ar, const CRuntimeClass* pClass, bool bAllowNull)
{
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ar.ReadClass(pClass, &nSchema, &obTag);
    if (!pClassRef) {
        if (obTag == 0 && bAllowNull)
            return nullptr;
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    }
    CNestingGuard nesting(ar);
    std::unique_ptr<CObject> object;
    try {
        object.reset(pClassRef->CreateObject());
    } catch (std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    if (!object)
        AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
    // Mapped before its data, as the archive maps every new object, so that
    // the indexes of later objects stay those the writer gave them.
    ar.MapObject(object.get());
    ar.SetObjectSchema(nSchema);
    object->Serialize(ar);
    return object.release();
}
