// The archive form of the typed arrays: the count (WriteCount), then each
// element as the archive writes that type.
#include "framework/Archive.h"
#include "framework/DWordArray.h"
#include "framework/ObArray.h"
#include "framework/PtrArray.h"
#include "framework/StringArray.h"

IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)

namespace {
template <class ARRAY>
void StoreElements(CArchive& ar, const ARRAY& array)
{
    ar.WriteCount(static_cast<DWORD_PTR>(array.GetSize()));
    for (int i = 0; i < array.GetSize(); ++i)
        ar << array[i];
}
} // namespace

// Objects already read stay in the array when a later one fails, so the
// caller that owns them can delete them.
void CObArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreElements(ar, *this);
    else
        LoadElements(ar.ReadCount(), [&ar](CObject*& pOb) { ar >> pOb; });
}

void CDWordArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreElements(ar, *this);
    else
        LoadElements(ar.ReadCount(), [&ar](DWORD& dw) { ar >> dw; });
}

void CStringArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreElements(ar, *this);
    else
        LoadElements(ar.ReadCount(), [&ar](CString& str) { ar >> str; });
}
