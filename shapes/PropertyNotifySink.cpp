/*
 * Forwards property notices to the owning component and passes reference counting on to it as
 * well, so a reference held on the sink counts on the component.
 */
#include "shapes/PropertyNotifySink.h"

#include "framework/Exception.h"
#include "model/Component.h"

HRESULT STDMETHODCALLTYPE CPropertyNotifySink::QueryInterface(REFIID, void** ppvObject)
{
    if (ppvObject)
        *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CPropertyNotifySink::AddRef() { return static_cast<ULONG>(m_pOwner->AddRef()); }

ULONG STDMETHODCALLTYPE CPropertyNotifySink::Release() { return static_cast<ULONG>(m_pOwner->Release()); }

HRESULT STDMETHODCALLTYPE CPropertyNotifySink::OnChanged(DISPID dispID)
{
    // Nothing the component throws may cross back into the caller's frame.
    try {
        m_pOwner->OnPropertyChanged(static_cast<int>(dispID));
    } catch (CException* e) {
        e->Delete();
    }
    // The caller gets S_OK even when the component threw a CException, which ends here.
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CPropertyNotifySink::OnRequestEdit(DISPID) { return S_OK; }
