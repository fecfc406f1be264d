#include "images/EnhMetafilePlayer.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "images/EnhMetafileRecords.h"

namespace {

// Logical units between the points whose device positions give the scale.
const int kProbe = 1 << 10;
// Device positions beyond this are taken as the system's overflow.
const LONG kTrustedDevice = 1L << 30;

// How the DC maps logical units at the moment: the origin's device position
// and the most device units one logical unit becomes. False when the
// mapping cannot be measured or overflows.
struct DeviceScale {
    double origin = 0;
    double scale = 0;
};

bool MeasureScale(HDC hDC, DeviceScale& out)
{
    POINT p[3] = {{0, 0}, {kProbe, 0}, {0, kProbe}};
    if (!::LPtoDP(hDC, p, 3))
        return false;
    for (const POINT& q : p) {
        if (q.x <= -kTrustedDevice || q.x >= kTrustedDevice || q.y <= -kTrustedDevice || q.y >= kTrustedDevice)
            return false;
    }
    const double ax = std::fabs(double(p[1].x) - p[0].x), ay = std::fabs(double(p[1].y) - p[0].y);
    const double bx = std::fabs(double(p[2].x) - p[0].x), by = std::fabs(double(p[2].y) - p[0].y);
    out.origin = std::fmax(std::fabs(double(p[0].x)), std::fabs(double(p[0].y)));
    // One unit of rounding either way on the probe's device positions.
    out.scale = (std::fmax(ax + bx, ay + by) + 2) / kProbe;
    return true;
}

// The selected pen's width in its logical units.
double SelectedPenWidth(HDC hDC)
{
    HGDIOBJ hPen = ::GetCurrentObject(hDC, OBJ_PEN);
    const int cb = hPen ? ::GetObjectW(hPen, 0, nullptr) : 0;
    if (cb == static_cast<int>(sizeof(LOGPEN))) {
        LOGPEN pen;
        if (::GetObjectW(hPen, sizeof(pen), &pen) == cb)
            return std::fabs(double(pen.lopnWidth.x));
        return 0;
    }
    if (cb >= static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry))) {
        std::vector<BYTE> bytes(static_cast<size_t>(cb));
        if (::GetObjectW(hPen, cb, bytes.data()) != cb)
            return 0;
        DWORD nWidth;
        std::memcpy(&nWidth, bytes.data() + offsetof(EXTLOGPEN, elpWidth), sizeof(nWidth));
        return double(nWidth);
    }
    return 0;
}

// The selected font's height or width, whichever is larger, in its logical
// units.
double SelectedFontSize(HDC hDC)
{
    HGDIOBJ hFont = ::GetCurrentObject(hDC, OBJ_FONT);
    LOGFONTW font;
    if (!hFont || ::GetObjectW(hFont, sizeof(font), &font) != static_cast<int>(sizeof(font)))
        return 0;
    return std::fmax(std::fabs(double(font.lfHeight)), std::fabs(double(font.lfWidth)));
}

// Whether the record is sound and playing it keeps within the device
// limits. A metafile the program did not read from bytes (one handed over
// by the clipboard, say) has had no check, so every record but the header,
// which the system itself has taken, is checked here.
bool StaysWithinDevice(HDC hDC, const ENHMETARECORD* pRecord, int nHandles, CEnhMetafileSaveLevels& levels)
{
    if (pRecord->iType == EMR_HEADER)
        return true;
    // The system's player may look the stock palette's number up in the
    // table; selecting it changes nothing on the true-colour devices drawn
    // on, so the record is left out.
    if (pRecord->iType == EMR_SELECTPALETTE &&
        (reinterpret_cast<const EMRSELECTPALETTE*>(pRecord)->ihPal & 0x80000000u))
        return false;
    if (nHandles < 0 ||
        !IsSoundEnhMetafileRecord(reinterpret_cast<const BYTE*>(pRecord), pRecord->nSize, static_cast<DWORD>(nHandles)) ||
        !levels.Take(reinterpret_cast<const BYTE*>(pRecord), pRecord->nSize))
        return false;
    const EnhMetafileRecordUse use = GetEnhMetafileRecordUse(pRecord->iType);
    if (use == EMF_RECORD_STATE)
        return true;
    DeviceScale device;
    if (!MeasureScale(hDC, device))
        return false;
    const double reach = double(GetEnhMetafileRecordReach(reinterpret_cast<const BYTE*>(pRecord), pRecord->nSize));
    const double limit = IsEnhMetafileCurveRecord(pRecord->iType) ? kMaxPlayedCurveCoordinate : kMaxPlayedCoordinate;
    if (device.origin + device.scale * reach > limit)
        return false;
    if (use == EMF_RECORD_STROKES && device.scale * SelectedPenWidth(hDC) > kMaxPlayedPenWidth)
        return false;
    if (use == EMF_RECORD_WRITES && device.scale * SelectedFontSize(hDC) > kMaxPlayedFontHeight)
        return false;
    return true;
}

int CALLBACK PlayBoundedRecord(HDC hDC, HANDLETABLE* pTable, const ENHMETARECORD* pRecord, int nHandles,
                               LPARAM lParam)
{
    if (StaysWithinDevice(hDC, pRecord, nHandles, *reinterpret_cast<CEnhMetafileSaveLevels*>(lParam)))
        ::PlayEnhMetaFileRecord(hDC, pTable, pRecord, static_cast<UINT>(nHandles));
    return 1; // a record left out or failing does not end the picture
}

} // namespace

BOOL PlayEnhMetafileBounded(HDC hDC, HENHMETAFILE hMetafile, const RECT* pBounds)
{
    if (hDC == nullptr || hMetafile == nullptr)
        return FALSE;
    CEnhMetafileSaveLevels levels;
    return ::EnumEnhMetaFile(hDC, hMetafile, PlayBoundedRecord, &levels, pBounds);
}
