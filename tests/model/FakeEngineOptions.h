// Stands in for the program's options while a test runs: the NT flag, the
// ruler unit and the ruler's look are the test's choice, and the engine sees
// no options again afterwards.
#pragma once
#include "model/EngineOptions.h"

class CFakeEngineOptions : public IEngineOptions {
public:
    explicit CFakeEngineOptions(BOOL bNT) : m_bNT(bNT), m_pSaved(g_pEngineOptions) { g_pEngineOptions = this; }
    ~CFakeEngineOptions() { g_pEngineOptions = m_pSaved; }
    CFakeEngineOptions(const CFakeEngineOptions&) = delete;
    CFakeEngineOptions& operator=(const CFakeEngineOptions&) = delete;

    BOOL IsNT() const override { return m_bNT; }
    WORD GetRulerUnits() const override { return m_wRulerUnits; }
    COLORREF GetRulerFillColor() const override { return m_crRulerFillColor; }
    COLORREF GetRulerFontColor() const override { return m_crRulerFontColor; }
    int GetRulerFontSize() const override { return m_nRulerFontSize; }
    CString GetRulerFontFaceName() const override { return m_strRulerFontFaceName; }
    COLORREF GetPageColor() const override { return m_crPageColor; }
    BOOL m_bNT;
    WORD m_wRulerUnits = 0;
    COLORREF m_crRulerFillColor = RGB(255, 255, 255);
    COLORREF m_crRulerFontColor = RGB(0, 0, 0);
    int m_nRulerFontSize = 8;
    CString m_strRulerFontFaceName = "Arial";
    COLORREF m_crPageColor = RGB(255, 255, 255);

private:
    IEngineOptions* m_pSaved;
};
