// CPageSetup: a diagram's printer and paper: an image of the page-setup
// dialog's record (printer blocks, units, paper size, margins) and the poster
// layout, how many sheets across and down one diagram page is printed on.
// The page setup owns its DEVMODE and DEVNAMES blocks: getters hand out
// copies, setters store copies.
#pragma once

#include <windows.h>
#include <commdlg.h>

class CArchive;

class CPageSetup {
public:
    enum {
        UnitThousandthsOfInches = PSD_INTHOUSANDTHSOFINCHES,
        UnitHundredthsOfMillimeters = PSD_INHUNDREDTHSOFMILLIMETERS,
        PosterTemplateId = 2039
    };

    CPageSetup();
    CPageSetup(const CPageSetup&) = delete;
    CPageSetup& operator=(const CPageSetup&) = delete;
    ~CPageSetup();

    // The default printer's setting, one sheet per page.
    void ResetToDefaults();

    HGLOBAL GetDevNamesCopy() const;
    HGLOBAL GetDevModeCopy() const;
    // Frees the old block and stores a copy; answers the stored copy.
    HGLOBAL SetDevNames(HGLOBAL hDevNames);
    HGLOBAL SetDevMode(HGLOBAL hDevMode);
    HGLOBAL GetDevNames() const { return m_record.hDevNames; }
    HGLOBAL GetDevMode() const { return m_record.hDevMode; }

    // A device context of the stored printer, or null without one.
    HDC CreatePrinterDC() const;
    BOOL IsPrinterAvailable() const;
    // The margins the stored printer cannot print on: in hundredths of
    // millimetres or thousandths of inches as the unit flag says (the
    // vertical ones negative, as the mapping modes count upwards), in
    // device pixels otherwise. Empty without a printer.
    void GetPrinterMargins(RECT* pMargins) const;
    // 8 (hundredths of millimetres) or the thousandths-of-inches bit (4 or 0).
    DWORD GetUnitsFlag() const;
    DWORD GetFlags() const { return m_record.Flags; }
    void GetPaperSize(LONG* pWidth, LONG* pHeight) const;
    void GetMargins(RECT* pMargins) const;
    void GetMinMargins(RECT* pMargins) const;

    // Makes the stored printer the application's current one. A setting
    // that holds no printer leaves the application's printer as it is.
    void SelectIntoApp() const;
    // Takes copies of the application's default printer; FALSE without one.
    BOOL LoadFromApp();
    // Changes the printer, keeping paper and orientation of the setting.
    void SetPrinter(HGLOBAL hDevNames);
    // 1 when the stored printer can be used; 0 when the setting was replaced
    // by the default printer's.
    int EnsurePrinter();

    void GetData(PAGESETUPDLGA* pRecord) const;
    void SetData(const PAGESETUPDLGA* pRecord);
    // The page setup's own blocks (not copies) for a print job.
    void GetPrinterHandles(PRINTDLGA* pPrint) const;
    // Converts paper size and margins to the unit; answers the previous one.
    DWORD SetUnits(DWORD nUnit);

    int GetPosterColumns() const { return m_nPosterColumns; }
    int GetPosterRows() const { return m_nPosterRows; }
    void SetPoster(int nColumns, int nRows)
    {
        m_nPosterColumns = nColumns;
        m_nPosterRows = nRows;
    }

    // The record in a diagram file. Loading replaces the printer blocks and
    // checks them: names that lead outside their block, or sizes beyond the
    // data, end in the archive's exception.
    void Serialize(CArchive& ar);

    // The paper size a DEVMODE gives and its unit flag; FALSE when it gives
    // none.
    static BOOL PaperSizeFromDevMode(HGLOBAL hDevMode, SIZE* pSize, DWORD* pUnit);

private:
    void FreeBlocks();

    PAGESETUPDLGA m_record;
    int m_nPosterColumns = 1;
    int m_nPosterRows = 1;
};

// The unprintable margins of a printer's device context for a unit flag as
// CPageSetup::GetPrinterMargins answers them; the DC is left as it was.
RECT GetPrinterMargins(HDC hPrinterDC, DWORD nUnit);
