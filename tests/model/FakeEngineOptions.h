// Stands in for the program's options while a test runs: the NT flag and the
// ruler unit are the test's choice, and the engine sees no options again
// afterwards.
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
    WORD GetRulerUnits() const override { return m_wRulerUnits; }
    BOOL m_bNT;
    WORD m_wRulerUnits = 0;

private:
    IEngineOptions* m_pSaved;
};
