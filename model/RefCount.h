// The engine's reference counting. Every engine interface is paired with an
// IRefCount part that lies right after it in the object; all pairs of one
// object adjust the object's single count.
#pragma once

#include <windows.h>

class IRefCount {
public:
    // Both answer the new count; Release destroys the object at 0.
    virtual LONG AddRef() = 0;
    virtual LONG Release() = 0;

protected:
    ~IRefCount() = default;
};

// An interface together with its reference-count part. Implementations derive
// from one pair per interface; a single AddRef/Release of the implementing
// class serves every pair.
template <class TInterface>
class TInterfacePair : public TInterface, public IRefCount {
protected:
    ~TInterfacePair() = default;
};

// The reference-count part that stands beside an interface pointer.
template <class TInterface>
inline IRefCount* GetPairedRefCount(TInterface* pInterface)
{
    return pInterface ? static_cast<IRefCount*>(static_cast<TInterfacePair<TInterface>*>(pInterface)) : nullptr;
}

template <class TInterface>
inline LONG AddRefInterface(TInterface* pInterface)
{
    IRefCount* pCount = GetPairedRefCount(pInterface);
    return pCount ? pCount->AddRef() : 0;
}

template <class TInterface>
inline LONG ReleaseInterface(TInterface* pInterface)
{
    IRefCount* pCount = GetPairedRefCount(pInterface);
    return pCount ? pCount->Release() : 0;
}
