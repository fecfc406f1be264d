// A diagram listener that lives on a test's stack: it answers no interface
// and its count is never what frees it. Tests derive from it and handle the
// events they look for.
#pragma once

#include "document/IDiagramEventSink.h"

class CStackEventSink : public TInterfacePair<IDiagramEventSink> {
public:
    bool QueryInterface(const GUID&, void** ppOut) override
    {
        if (ppOut)
            *ppOut = nullptr;
        return false;
    }
    LONG AddRef() override { return 1; }
    LONG Release() override { return 1; }
};
