// CConnectionEnd: a counted record naming one snap point with a 32-bit value.
// As a connection event it names the port where something happened and the
// kind of the event (0 the end moved, 1 the end's symbol left the diagram).
// It starts with a count of 1, the creator's, and holds one reference on its
// snap point.
#pragma once

#include "model/EngineObject.h"
#include "model/RefCount.h"

class ISnapPoint;

class IConnectionEnd : public IRefCount {
public:
    virtual ISnapPoint* GetSnapPoint() = 0;
    virtual LONG GetValue() = 0;

protected:
    ~IConnectionEnd() = default;
};

class CConnectionEnd : public TInterfacePair<IEngineObject>, public IConnectionEnd {
public:
    CConnectionEnd(ISnapPoint* pSnapPoint, LONG value);
    CConnectionEnd(const CConnectionEnd&) = delete;
    CConnectionEnd& operator=(const CConnectionEnd&) = delete;
    virtual ~CConnectionEnd();

    // The base identity answers the query part; the second base identity and
    // both connection-end ids answer IConnectionEnd.
    bool QueryInterface(const GUID& iid, void** ppOut) override;
    LONG AddRef() override;
    LONG Release() override;
    LONG GetRefCount() const { return m_nRefCount; }

    ISnapPoint* GetSnapPoint() override { return m_pSnapPoint; }
    LONG GetValue() override { return m_value; }

private:
    LONG m_nRefCount = 1;
    ISnapPoint* m_pSnapPoint;
    LONG m_value;
};
