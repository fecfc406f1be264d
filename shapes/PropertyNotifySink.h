// The property-notification sink of the components that host a window or an
// embedded object. The diagram tells its sinks of every property value it
// replaces; the sink passes the property id on to its component's
// OnPropertyChanged. It lives inside the component and counts on it.
#pragma once

#include <ole2.h>
#include <ocidl.h>

class CComponent;

class CPropertyNotifySink : public IPropertyNotifySink {
public:
    explicit CPropertyNotifySink(CComponent* pOwner) : m_pOwner(pOwner) {}
    CPropertyNotifySink(const CPropertyNotifySink&) = delete;
    CPropertyNotifySink& operator=(const CPropertyNotifySink&) = delete;

    // The sink is reached through the component's own query only.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE OnChanged(DISPID dispID) override;
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID dispID) override;

private:
    CComponent* m_pOwner;
};
