// CWindowEventT: the counted event of one window message, carrying the
// message, its parameters and a result. CWindowEvent is the plain one; the
// message events of WindowEvents.h add the operations of their kind.
#pragma once

#include "editing/WindowEventInterfaces.h"

template <class TInterface>
class CWindowEventT : public TInterface {
public:
    CWindowEventT(UINT message, WPARAM wParam, LPARAM lParam) : m_message(message), m_wParam(wParam), m_lParam(lParam)
    {}
    CWindowEventT(const CWindowEventT&) = delete;
    CWindowEventT& operator=(const CWindowEventT&) = delete;

    LONG AddRef() override { return ++m_nRefs; }
    LONG Release() override
    {
        const LONG nRefs = --m_nRefs;
        if (nRefs == 0)
            delete this;
        return nRefs;
    }

    UINT GetMessage() override { return m_message; }
    WPARAM GetWParam() override { return m_wParam; }
    void SetWParam(WPARAM wParam) override { m_wParam = wParam; }
    LPARAM GetLParam() override { return m_lParam; }
    void SetLParam(LPARAM lParam) override { m_lParam = lParam; }
    LRESULT GetResult() override { return m_lResult; }
    void SetResult(LRESULT lResult) override { m_lResult = lResult; }

protected:
    ~CWindowEventT() override = default;

    // True and *ppOut = the event for the two ids every message event
    // answers; the kinds add their own.
    bool QueryMessageInterface(const GUID& iid, void** ppOut);

    LONG m_nRefs = 1;
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
    LRESULT m_lResult = 0;
};

// A message that no listener operation takes: every listener declines it.
class CWindowEvent : public CWindowEventT<IWindowMessageEvent> {
public:
    CWindowEvent(UINT message, WPARAM wParam, LPARAM lParam) : CWindowEventT(message, wParam, lParam) {}
    bool QueryInterface(const GUID& iid, void** ppOut) override { return QueryMessageInterface(iid, ppOut); }
    bool Dispatch(IEventListener* pListener) override;
};

#include "editing/WindowEvent.inl"
