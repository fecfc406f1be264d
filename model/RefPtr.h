// A held reference to a counted engine object (anything with the AddRef and
// Release pair of IRefCount). The reference goes when the holder does, also
// when a call in between throws, so code that keeps an object alive across
// such a call holds it in one of these instead of pairing AddRef and Release
// by hand.
#pragma once

#include <utility>

template <class T>
class CRefPtr {
public:
    CRefPtr() = default;
    // Takes one more reference to the object.
    explicit CRefPtr(T* p) : m_p(p)
    {
        if (m_p)
            m_p->AddRef();
    }
    CRefPtr(const CRefPtr& other) : CRefPtr(other.m_p) {}
    CRefPtr(CRefPtr&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    CRefPtr& operator=(CRefPtr other) noexcept
    {
        std::swap(m_p, other.m_p);
        return *this;
    }
    ~CRefPtr()
    {
        if (m_p)
            m_p->Release();
    }

    // Takes over a reference the caller already has, such as the one an
    // object is born with.
    static CRefPtr Adopt(T* p)
    {
        CRefPtr held;
        held.m_p = p;
        return held;
    }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    // Hands the reference to the caller, who releases it.
    T* Detach()
    {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }

private:
    T* m_p = nullptr;
};
