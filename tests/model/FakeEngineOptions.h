// Stands in for the program's options while a test runs: the NT flag is the
// test's choice, and the engine sees no options again afterwards.
#pragma once
#include "model/EngineOptions.h"

class CFakeEngineOptions : public IEngineOptions
{
public:
    explicit CFakeEngineOptions(BOOL bNT) : m_bNT(bNT), m_pSaved(g_pEngineOptions) { g_pEngineOptions = this; }
    ~CFakeEngineOptions() { g_pEngineOptions = m_pSaved; }
    CFakeEngineOptions(const CFakeEngineOptions&) = delete;
    CFakeEngineOptions& operator=(const CFakeEngineOptions&) = delete;

    BOOL IsNT() const override { return m_bNT; }
    BOOL m_bNT;

private:
    IEngineOptions* m_pSaved;
};
