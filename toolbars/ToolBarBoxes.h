// The format boxes that are not pattern boxes: style and layer (Format shape
// toolbar), font name and font size (Format text toolbar) and zoom (Zoom
// toolbar).
#pragma once

#include <memory>
#include <vector>

#include "framework/Bitmap.h"
#include "toolbars/ToolBarFormatCombo.h"
#include "toolbars/ToolBarPrinter.h"

class CDiagramModel;

// The diagram of the active view; null when there is none.
CDiagramModel* GetActiveDiagramModel();

class CToolBarStyleCombo : public CToolBarFormatCombo {
public:
    void OnDropDown() override;
    BOOL UpdateFromState(const FORMATSTATE* pState) override;
    void Commit(CWnd* pBar) override;

    // The whole name of the style that a record's name stands for: the
    // record keeps 127 characters, so a name that fills them is completed
    // from the active diagram's styles.
    static CString CompleteStyleName(LPCSTR pszRecordName);
};

class CToolBarLayerCombo : public CToolBarFormatCombo {
public:
    void OnDropDown() override;
    BOOL UpdateFromState(const FORMATSTATE* pState) override;
    void Commit(CWnd* pBar) override;
};

// One face of the font list.
struct SToolBarFontRecord {
    CString strFace;
    CString strScript;
    BYTE nCharSet = DEFAULT_CHARSET;
    BYTE nPitchAndFamily = 0;
    DWORD dwFlags = 0; // 0x100 printer, 0x200 TrueType, 0x400 device font
};

class CToolBarFontCombo : public CToolBarFormatCombo {
public:
    // The printer's device context from the application; null without one.
    virtual HDC GetPrinterDC() const;


protected:
    std::vector<std::unique_ptr<SToolBarFontRecord>> m_collected;
    int m_nTextLimit = 0;
};

class CToolBarFontNameCombo : public CToolBarFontCombo {
public:
    CToolBarFontNameCombo();
    ~CToolBarFontNameCombo() override;
    void Fill() override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;
    BOOL UpdateFromState(const FORMATSTATE* pState) override;
    void Commit(CWnd* pBar) override;

    const SToolBarFontRecord* GetRecord(int nIndex) const;
    // The entry whose text is exactly the given one, -1 when none.
    int FindExact(LPCSTR pszText) const;

protected:
    void FreeRecords();
    void OnDestroy();
    void AddFont(const LOGFONTA& lf, DWORD dwType, LPCSTR pszScript, BOOL bPrinter);
    static int CALLBACK EnumFamilyProc(const LOGFONTA* plf, const TEXTMETRICA* ptm, DWORD dwType, LPARAM lParam);
    static int CALLBACK EnumPrinterFamilyProc(const LOGFONTA* plf, const TEXTMETRICA* ptm, DWORD dwType,
                                              LPARAM lParam);

    // The device glyph at x 0 and the TrueType glyph at x 16.
    CBitmap m_glyphs;

    DECLARE_MESSAGE_MAP()
};

class CToolBarFontSizeCombo : public CToolBarFontCombo {
public:
    void OnDropDown() override;
    BOOL UpdateFromState(const FORMATSTATE* pState) override;
    void Commit(CWnd* pBar) override;

    // The box's text as a size: -1 when empty, -2 when other characters
    // follow the number, else the number cut to an integer.
    int ParseSize() const;
    void ShowSize(int nSize);
    void ListSizes(CDC* pDC, LPCSTR pszFace);

protected:
    static int CALLBACK EnumSizeProc(const LOGFONTA* plf, const TEXTMETRICA* ptm, DWORD dwType, LPARAM lParam);
    int m_nLogPixelsY = 96;
    int m_nLastSize = 0;
};

class CToolBarZoomCombo : public CToolBarFormatCombo {
public:
    void Fill() override;
    virtual void SetZoom(int nPercent);
    BOOL UpdateFromState(const FORMATSTATE* pState) override;
    void Commit(CWnd* pBar) override;
    BOOL IsFilled() const { return m_bFilled; }

protected:
    BOOL m_bFilled = FALSE;
};

