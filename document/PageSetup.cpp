#include "document/PageSetup.h"

#include <cstring>

#include "document/PrinterAccess.h"
#include "framework/DC.h"
#include "framework/GlobalBlock.h"
#include "model/UnitValue.h"

static_assert(sizeof(PAGESETUPDLGA) == 84 || sizeof(void*) != 4, "the page-setup record of the 32-bit program");
static_assert(sizeof(DEVMODEA) == 156, "the fixed part of a DEVMODE");

namespace {

const DWORD UnitBits = PSD_INTHOUSANDTHSOFINCHES | PSD_INHUNDREDTHSOFMILLIMETERS;

struct PaperEntry {
    LONG width;
    LONG height;
    DWORD unit;
};

const DWORD INCH = PSD_INTHOUSANDTHSOFINCHES;
const DWORD MM = PSD_INHUNDREDTHSOFMILLIMETERS;

// The standard paper sizes DMPAPER_LETTER (1) to DMPAPER_FANFOLD_LGL_GERMAN
// (41), width first, in the unit the standard gives them in.
const PaperEntry g_paperSizes[41] = {
    {8500, 11000, INCH},  // 1 Letter
    {8500, 11000, INCH},  // 2 Letter Small
    {11000, 17000, INCH}, // 3 Tabloid
    {17000, 11000, INCH}, // 4 Ledger
    {8500, 14000, INCH},  // 5 Legal
    {5500, 8500, INCH},   // 6 Statement
    {7250, 10500, INCH},  // 7 Executive
    {29700, 42000, MM},   // 8 A3
    {21000, 29700, MM},   // 9 A4
    {21000, 29700, MM},   // 10 A4 Small
    {14800, 21000, MM},   // 11 A5
    {25000, 35400, MM},   // 12 B4
    {18200, 25700, MM},   // 13 B5
    {8500, 13000, INCH},  // 14 Folio
    {21500, 27500, MM},   // 15 Quarto
    {10000, 14000, INCH}, // 16 10x14
    {11000, 17000, INCH}, // 17 11x17
    {8500, 11000, INCH},  // 18 Note
    {3875, 8875, INCH},   // 19 Envelope #9
    {4125, 9500, INCH},   // 20 Envelope #10
    {4500, 10375, INCH},  // 21 Envelope #11
    {4750, 11000, INCH},  // 22 Envelope #12
    {5000, 11500, INCH},  // 23 Envelope #14
    {17000, 22000, INCH}, // 24 C size sheet
    {22000, 34000, INCH}, // 25 D size sheet
    {34000, 44000, INCH}, // 26 E size sheet
    {11000, 22000, MM},   // 27 Envelope DL
    {16200, 22900, MM},   // 28 Envelope C5
    {32400, 45800, MM},   // 29 Envelope C3
    {22900, 32400, MM},   // 30 Envelope C4
    {11400, 16200, MM},   // 31 Envelope C6
    {11400, 22900, MM},   // 32 Envelope C65
    {25000, 35300, MM},   // 33 Envelope B4
    {17600, 25000, MM},   // 34 Envelope B5
    {17600, 12500, MM},   // 35 Envelope B6
    {11000, 23000, MM},   // 36 Envelope Italy
    {3875, 7500, INCH},   // 37 Envelope Monarch
    {3625, 6500, INCH},   // 38 6 3/4 Envelope
    {14875, 11000, INCH}, // 39 US Std Fanfold
    {8500, 12000, INCH},  // 40 German Std Fanfold
    {8500, 13000, INCH},  // 41 German Legal Fanfold
};

// One length from the unit flag `from` into the other unit, through the
// measurement units in single precision, truncated toward zero.
LONG ConvertLength(LONG value, DWORD from)
{
    const bool bFromInches = from != PSD_INHUNDREDTHSOFMILLIMETERS;
    const float fSource = static_cast<float>(value) / (bFromInches ? 1000.0f : 100.0f);
    const CUnitValue source(bFromInches ? UNIT_INCHES : UNIT_MILLIMETERS, fSource);
    const CUnitValue target(bFromInches ? UNIT_MILLIMETERS : UNIT_INCHES, source);
    const float fScaled = target.m_fValue * (bFromInches ? 100.0f : 1000.0f);
    return static_cast<LONG>(fScaled);
}

void ConvertRect(RECT& rect, DWORD from)
{
    rect.left = ConvertLength(rect.left, from);
    rect.top = ConvertLength(rect.top, from);
    rect.right = ConvertLength(rect.right, from);
    rect.bottom = ConvertLength(rect.bottom, from);
}

// Frees the block in the slot and stores the new one there.
HGLOBAL ReplaceBlock(HGLOBAL& hSlot, HGLOBAL hNew)
{
    if (hSlot)
        ::GlobalFree(hSlot);
    hSlot = hNew;
    return hNew;
}

// Without a printer there is no paper to take the unit from: the record
// still needs one, or the margins would be read in device pixels and the
// page-setup dialog would guess. The user's measurement system decides.
DWORD GetUserMeasureUnit()
{
    char szMeasure[4] = {};
    if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, szMeasure, sizeof(szMeasure)) > 0 && szMeasure[0] == '0')
        return PSD_INHUNDREDTHSOFMILLIMETERS;
    return PSD_INTHOUSANDTHSOFINCHES;
}

// The names of a locked DEVNAMES block, or false when the block is unusable.
bool ReadDevNames(const CGlobalLock& lock, LPCSTR* ppDriver, LPCSTR* ppDevice, LPCSTR* ppOutput);

} // namespace

CPageSetup::CPageSetup()
{
    std::memset(&m_record, 0, sizeof(m_record));
    ResetToDefaults();
}

CPageSetup::~CPageSetup() { FreeBlocks(); }

void CPageSetup::FreeBlocks()
{
    ReplaceBlock(m_record.hDevMode, nullptr);
    ReplaceBlock(m_record.hDevNames, nullptr);
}

void CPageSetup::ResetToDefaults()
{
    FreeBlocks();
    std::memset(&m_record, 0, sizeof(m_record));
    m_record.lStructSize = sizeof(PAGESETUPDLGA);
    // The poster page-setup dialog's record: its hooks and template are
    // filled in by the dialog itself.
    m_record.Flags = PSD_MARGINS | PSD_ENABLEPAGESETUPHOOK | PSD_ENABLEPAGEPAINTHOOK | PSD_ENABLEPAGESETUPTEMPLATE;
    m_record.hInstance = ::GetModuleHandleA(nullptr);
    m_record.lpPageSetupTemplateName = MAKEINTRESOURCEA(PosterTemplateId);
    LoadFromApp();
    SIZE paper = {0, 0};
    DWORD nUnit = 0;
    if (PaperSizeFromDevMode(m_record.hDevMode, &paper, &nUnit))
        m_record.ptPaperSize = POINT{paper.cx, paper.cy};
    else
        nUnit = GetUserMeasureUnit();
    m_record.Flags = (m_record.Flags & ~UnitBits) | nUnit | PSD_MINMARGINS | PSD_MARGINS;
    m_nPosterColumns = 1;
    m_nPosterRows = 1;
}

HGLOBAL CPageSetup::GetDevNamesCopy() const { return AfxCopyGlobal(m_record.hDevNames); }
HGLOBAL CPageSetup::GetDevModeCopy() const { return AfxCopyGlobal(m_record.hDevMode); }

// A copy is taken before the old block goes: the block given may be the one
// stored.
HGLOBAL CPageSetup::SetDevNames(HGLOBAL hDevNames)
{
    return ReplaceBlock(m_record.hDevNames, AfxCopyGlobal(hDevNames));
}
HGLOBAL CPageSetup::SetDevMode(HGLOBAL hDevMode) { return ReplaceBlock(m_record.hDevMode, AfxCopyGlobal(hDevMode)); }

namespace {

bool ReadDevNames(const CGlobalLock& lock, LPCSTR* ppDriver, LPCSTR* ppDevice, LPCSTR* ppOutput)
{
    const DEVNAMES* pNames = static_cast<const DEVNAMES*>(lock.Data());
    const SIZE_T nSize = lock.Size();
    if (!pNames || nSize < sizeof(DEVNAMES))
        return false;
    const char* pText = reinterpret_cast<const char*>(pNames);
    // Each name must start inside the block and end with a NUL inside it.
    for (WORD nOffset : {pNames->wDriverOffset, pNames->wDeviceOffset, pNames->wOutputOffset}) {
        if (nOffset >= nSize || !std::memchr(pText + nOffset, 0, nSize - nOffset))
            return false;
    }
    *ppDriver = pText + pNames->wDriverOffset;
    *ppDevice = pText + pNames->wDeviceOffset;
    *ppOutput = pText + pNames->wOutputOffset;
    return true;
}

} // namespace

HDC CPageSetup::CreatePrinterDC() const
{
    CGlobalLock namesLock(m_record.hDevNames);
    LPCSTR pszDriver = nullptr, pszDevice = nullptr, pszOutput = nullptr;
    if (!ReadDevNames(namesLock, &pszDriver, &pszDevice, &pszOutput))
        return nullptr;
    CGlobalLock modeLock(m_record.hDevMode);
    const DEVMODEA* pMode =
        modeLock.Size() >= sizeof(DEVMODEA) ? static_cast<const DEVMODEA*>(modeLock.Data()) : nullptr;
    return GetPrinterAccess()->CreatePrinterDC(pszDriver, pszDevice, pszOutput, pMode);
}

BOOL CPageSetup::IsPrinterAvailable() const
{
    CDC printer;
    return printer.Attach(CreatePrinterDC());
}

RECT GetPrinterMargins(HDC hPrinterDC, DWORD nUnit)
{
    RECT margins = {0, 0, 0, 0};
    if (!hPrinterDC)
        return margins;
    margins.left = ::GetDeviceCaps(hPrinterDC, PHYSICALOFFSETX);
    margins.top = ::GetDeviceCaps(hPrinterDC, PHYSICALOFFSETY);
    margins.right = ::GetDeviceCaps(hPrinterDC, PHYSICALWIDTH) - ::GetDeviceCaps(hPrinterDC, HORZRES) - margins.left;
    margins.bottom = ::GetDeviceCaps(hPrinterDC, PHYSICALHEIGHT) - ::GetDeviceCaps(hPrinterDC, VERTRES) - margins.top;
    int nMapMode = 0;
    if (nUnit == PSD_INTHOUSANDTHSOFINCHES)
        nMapMode = MM_HIENGLISH;
    else if (nUnit == PSD_INHUNDREDTHSOFMILLIMETERS)
        nMapMode = MM_HIMETRIC;
    if (nMapMode) {
        const int nSaved = ::SaveDC(hPrinterDC);
        ::SetMapMode(hPrinterDC, nMapMode);
        ::DPtoLP(hPrinterDC, reinterpret_cast<POINT*>(&margins), 2);
        ::RestoreDC(hPrinterDC, nSaved);
    }
    return margins;
}

void CPageSetup::GetPrinterMargins(RECT* pMargins) const
{
    if (!pMargins)
        return;
    CDC printer;
    printer.Attach(CreatePrinterDC());
    *pMargins = ::GetPrinterMargins(printer.m_hDC, GetUnitsFlag());
}

DWORD CPageSetup::GetUnitsFlag() const
{
    if (m_record.Flags & PSD_INHUNDREDTHSOFMILLIMETERS)
        return PSD_INHUNDREDTHSOFMILLIMETERS;
    return m_record.Flags & PSD_INTHOUSANDTHSOFINCHES;
}

void CPageSetup::GetPaperSize(LONG* pWidth, LONG* pHeight) const
{
    if (pWidth)
        *pWidth = m_record.ptPaperSize.x;
    if (pHeight)
        *pHeight = m_record.ptPaperSize.y;
}

void CPageSetup::GetMargins(RECT* pMargins) const
{
    if (pMargins)
        *pMargins = m_record.rtMargin;
}

void CPageSetup::GetMinMargins(RECT* pMargins) const
{
    if (pMargins)
        *pMargins = m_record.rtMinMargin;
}

void CPageSetup::SelectIntoApp() const
{
    // A diagram made where no printer was installed stores none: it must not
    // take away the printer the user has picked in Print Setup since, or
    // printing would find no printer at all.
    if (!m_record.hDevNames)
        return;
    GetPrinterAccess()->SelectPrinter(m_record.hDevNames, m_record.hDevMode);
}

BOOL CPageSetup::LoadFromApp()
{
    HGLOBAL hDevMode = nullptr, hDevNames = nullptr;
    if (!GetPrinterAccess()->GetDefaultPrinter(&hDevMode, &hDevNames))
        return FALSE;
    FreeBlocks();
    m_record.hDevMode = hDevMode;
    m_record.hDevNames = hDevNames;
    return TRUE;
}

void CPageSetup::SetPrinter(HGLOBAL hDevNames)
{
    if (!hDevNames)
        return;
    SetDevNames(hDevNames);
    HGLOBAL hNewMode = nullptr;
    {
        CGlobalLock namesLock(m_record.hDevNames);
        LPCSTR pszDriver = nullptr, pszDevice = nullptr, pszOutput = nullptr;
        if (!ReadDevNames(namesLock, &pszDriver, &pszDevice, &pszOutput))
            return;
        hNewMode = GetPrinterAccess()->GetPrinterDevMode(pszDevice);
    }
    if (!hNewMode)
        return;
    {
        // The new printer keeps the setting's paper and orientation.
        CGlobalLock oldLock(m_record.hDevMode);
        CGlobalLock newLock(hNewMode);
        const DEVMODEA* pOld = static_cast<const DEVMODEA*>(oldLock.Data());
        DEVMODEA* pNew = static_cast<DEVMODEA*>(newLock.Data());
        if (pOld && pNew && oldLock.Size() >= sizeof(DEVMODEA) && newLock.Size() >= sizeof(DEVMODEA)) {
            pNew->dmOrientation = pOld->dmOrientation;
            pNew->dmPaperSize = pOld->dmPaperSize;
            pNew->dmPaperLength = pOld->dmPaperLength;
            pNew->dmPaperWidth = pOld->dmPaperWidth;
            // Only what the old setting held counts as set: claiming a
            // paper length and width it never had would size the paper 0
            // by 0.
            pNew->dmFields |= pOld->dmFields & (DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH);
        }
    }
    ReplaceBlock(m_record.hDevMode, hNewMode);
}

int CPageSetup::EnsurePrinter()
{
    if (!m_record.hDevNames) {
        ResetToDefaults();
        return 0;
    }
    if (IsPrinterAvailable())
        return 1;
    HGLOBAL hDevMode = nullptr, hDevNames = nullptr;
    if (!GetPrinterAccess()->GetDefaultPrinter(&hDevMode, &hDevNames))
        return 1; // no printer to fall back on: keep the setting
    SetPrinter(hDevNames);
    ::GlobalFree(hDevNames);
    if (hDevMode)
        ::GlobalFree(hDevMode);
    return 0;
}

void CPageSetup::GetData(PAGESETUPDLGA* pRecord) const
{
    if (!pRecord)
        return;
    pRecord->hDevMode = GetDevModeCopy();
    pRecord->hDevNames = GetDevNamesCopy();
    pRecord->Flags = m_record.Flags;
    pRecord->ptPaperSize = m_record.ptPaperSize;
    pRecord->rtMinMargin = m_record.rtMinMargin;
    pRecord->rtMargin = m_record.rtMargin;
    pRecord->lCustData = m_record.lCustData;
}

void CPageSetup::SetData(const PAGESETUPDLGA* pRecord)
{
    if (!pRecord)
        return;
    m_record.Flags = pRecord->Flags;
    m_record.ptPaperSize = pRecord->ptPaperSize;
    m_record.rtMinMargin = pRecord->rtMinMargin;
    m_record.rtMargin = pRecord->rtMargin;
    m_record.lCustData = pRecord->lCustData;
    SetDevMode(pRecord->hDevMode);
    SetDevNames(pRecord->hDevNames);
}

void CPageSetup::GetPrinterHandles(PRINTDLGA* pPrint) const
{
    if (!pPrint)
        return;
    pPrint->hDevMode = m_record.hDevMode;
    pPrint->hDevNames = m_record.hDevNames;
}

DWORD CPageSetup::SetUnits(DWORD nUnit)
{
    const DWORD nOld = GetUnitsFlag();
    if (nUnit == nOld)
        return nOld;
    LONG& width = m_record.ptPaperSize.x;
    LONG& height = m_record.ptPaperSize.y;
    width = ConvertLength(width, nOld);
    height = ConvertLength(height, nOld);
    ConvertRect(m_record.rtMargin, nOld);
    ConvertRect(m_record.rtMinMargin, nOld);
    m_record.Flags = (m_record.Flags & ~UnitBits) | (nUnit & UnitBits);
    return nOld;
}

BOOL CPageSetup::PaperSizeFromDevMode(HGLOBAL hDevMode, SIZE* pSize, DWORD* pUnit)
{
    CGlobalLock lock(hDevMode);
    const DEVMODEA* pMode = static_cast<const DEVMODEA*>(lock.Data());
    if (!pMode || lock.Size() < sizeof(DEVMODEA))
        return FALSE;
    if ((pMode->dmFields & DM_PAPERLENGTH) && (pMode->dmFields & DM_PAPERWIDTH)) {
        *pUnit = PSD_INHUNDREDTHSOFMILLIMETERS;
        pSize->cx = pMode->dmPaperWidth * 10;
        pSize->cy = pMode->dmPaperLength * 10;
        return TRUE;
    }
    if (!(pMode->dmFields & DM_PAPERSIZE) || pMode->dmPaperSize < 1 || pMode->dmPaperSize > 41)
        return FALSE;
    const PaperEntry& paper = g_paperSizes[pMode->dmPaperSize - 1];
    if (pMode->dmOrientation == DMORIENT_PORTRAIT) {
        pSize->cx = paper.width;
        pSize->cy = paper.height;
    } else if (pMode->dmOrientation == DMORIENT_LANDSCAPE) {
        pSize->cx = paper.height;
        pSize->cy = paper.width;
    } else {
        return FALSE;
    }
    *pUnit = paper.unit;
    return TRUE;
}
