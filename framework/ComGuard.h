// COM objects of ours. The work of a COM method that another program (or
// the system's drag loop) calls: no exception may cross back to it. A
// framework exception or any other is caught here and the method answers
// onError.
#pragma once

#include <windows.h>

#include "framework/ComIid.h"
#include "framework/Exception.h"

template <class F, class R>
R AfxComGuard(F work, R onError) noexcept
{
    try {
        return work();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return onError;
}

// QueryInterface of a COM object of ours with one interface besides
// IUnknown; pIid is the address the method was handed (see ComIid.h).
template <class I>
HRESULT AfxQueryInterface(I* pObject, REFIID riidOwn, const IID* pIid, void** ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    const IID riid = AfxCopyIid(pIid);
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, riidOwn)) {
        *ppv = pObject;
        pObject->AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}
