// The format toolbars and the zoom toolbar never touch a diagram: they send
// WM_NOTIFY messages with these codes to the active view, whose editing
// controller answers them. Each message is an NMHDR followed by a record
// that depends on the code. The layouts are shared with the toolbars and
// stay byte-exact; every field is a little-endian 32-bit value unless said
// otherwise.
#pragma once

#include <windows.h>

#include <richedit.h>

#include <cstddef>
#include <vector>

enum : UINT {
    FCN_RETURNFOCUS = 0x1000,
    FCN_SETTEXTFORMAT = 0x1001,
    FCN_GETTEXTFORMAT = 0x1002,
    FCN_SETSHAPEFORMAT = 0x1003,
    FCN_GETSHAPEFORMAT = 0x1004,
    FCN_SETZOOM = 0x1005,
    FCN_GETZOOM = 0x1006,
    FCN_GETZOOMLEVELS = 0x1007,
    FCN_GETTOOLSTATE = 0x1008,
    FCN_GETSELECTIONRECT = 0x1009,
};

// The control ids whose notifications the controller answers.
enum : UINT { FCN_FIRST_CONTROL = 1010, FCN_LAST_CONTROL = 32816 };

// The program's own alignment bits in CHARFORMAT's dwMask, which the
// structure itself leaves undefined.
enum : DWORD {
    CFM_ALIGN_LEFT = 0x100,
    CFM_ALIGN_CENTER = 0x200,
    CFM_ALIGN_RIGHT = 0x400,
    CFM_ALIGN_TOP = 0x800,
    CFM_ALIGN_MIDDLE = 0x1000,
    CFM_ALIGN_BOTTOM = 0x2000,
    CFM_ALIGN_HORZ = CFM_ALIGN_LEFT | CFM_ALIGN_CENTER | CFM_ALIGN_RIGHT,
    CFM_ALIGN_VERT = CFM_ALIGN_TOP | CFM_ALIGN_MIDDLE | CFM_ALIGN_BOTTOM,
    CFM_FACE_AND_CHARSET = 0x28000000,
};

// The text record. yHeight holds points, not twips.
struct FORMATTEXT {
    CHARFORMATA cf;
    LONG bAnswered;
    LONG nMultiline;
    LONG bMultilineMixed;
    LONG bFaceMixed;
    LONG bSizeMixed;
    LONG bBoldMixed;
    LONG bItalicMixed;
    LONG bStrikeOutMixed;
    LONG bUnderlineMixed;
    LONG bColorMixed;
    LONG bLeftMixed;
    LONG bCenterMixed;
    LONG bRightMixed;
    LONG bTopMixed;
    LONG bMiddleMixed;
    LONG bBottomMixed;
};

// Which fields of a shape record are meaningful (get) or to be applied (set).
enum : DWORD {
    FSF_SHADOW = 0x1,
    FSF_LINE_COLOR = 0x2,
    FSF_LINE_PATTERN = 0x4,
    FSF_LINE_WIDTH = 0x8,
    FSF_BEGIN_END = 0x10,
    FSF_END_END = 0x20,
    FSF_PATTERN_COLOR = 0x40,
    FSF_FILL_COLOR = 0x80,
    FSF_FILL_PATTERN = 0x100,
    FSF_STYLE = 0x200,
    FSF_LAYER = 0x400,
    FSF_LINE = 0x3E,
    FSF_FILL = 0x1C0,
};

// Fill patterns besides the hatches 0 .. 39.
enum : LONG { FILL_PATTERN_NONE = 254, FILL_PATTERN_SOLID = 255 };

enum { FORMAT_STYLE_NAME_SIZE = 128 };

struct FORMATSHAPE {
    DWORD dwFlags;
    char szStyle[FORMAT_STYLE_NAME_SIZE];
    LONG nLayer;
    COLORREF crLine; // on apply, (COLORREF)-1 means no line
    LONG nLinePattern;
    LONG nLineWidth; // points
    LONG nBeginEnd;
    LONG nEndEnd;
    COLORREF crPattern; // the Fill group's FillColor
    COLORREF crFill;    // the Fill group's BackgroundColor
    LONG nFillPattern;
    LONG bShadow;
    LONG bAnswered;
    LONG bStyleMixed;
    LONG bLayerMixed;
    LONG bShadowMixed;
    LONG bLineColorMixed;
    LONG bLinePatternMixed;
    LONG bLineWidthMixed;
    LONG bBeginEndMixed;
    LONG bEndEndMixed;
    LONG bPatternColorMixed;
    LONG bFillColorMixed;
    LONG bFillPatternMixed;
};

// The controller's zoom ladder as FCN_GETZOOMLEVELS hands it out: valid as
// long as the controller lives; the toolbar only reads it.
typedef std::vector<int> CZoomLadder;

struct FORMATZOOM {
    LONG nPercent;
    LONG bAnswered;
    const CZoomLadder* pLevels;
};

struct FORMATTOOLSTATE {
    LONG bAnswered;
    LONG nState;
    LONG bControlPoints;
};

// Position and size of the selection in ruler units.
struct FORMATSELRECT {
    LONG bAnswered;
    float left;
    float top;
    float width;
    float height;
};

template <class TRecord>
struct NMFORMAT_T {
    NMHDR hdr;
    TRecord record;
};
typedef NMFORMAT_T<FORMATTEXT> NMFORMATTEXT;
typedef NMFORMAT_T<FORMATSHAPE> NMFORMATSHAPE;
typedef NMFORMAT_T<FORMATZOOM> NMFORMATZOOM;
typedef NMFORMAT_T<FORMATTOOLSTATE> NMFORMATTOOLSTATE;
typedef NMFORMAT_T<FORMATSELRECT> NMFORMATSELRECT;

static_assert(sizeof(CHARFORMATA) == 60, "CHARFORMAT of the text record");
static_assert(sizeof(FORMATTEXT) == 124, "text record");
static_assert(offsetof(FORMATTEXT, bAnswered) == 60, "text record");
static_assert(sizeof(FORMATSHAPE) == 220, "shape record");
static_assert(offsetof(FORMATSHAPE, nLayer) == 132, "shape record");
static_assert(offsetof(FORMATSHAPE, bAnswered) == 172, "shape record");
static_assert(sizeof(FORMATZOOM) == 8 + sizeof(void*), "zoom record");
static_assert(sizeof(FORMATTOOLSTATE) == 12, "tool-state record");
static_assert(sizeof(FORMATSELRECT) == 20, "selection-rectangle record");
#ifndef _WIN64
static_assert(sizeof(NMFORMATTEXT) == 136 && sizeof(NMFORMATSHAPE) == 232 && sizeof(NMFORMATZOOM) == 24 &&
                  sizeof(NMFORMATTOOLSTATE) == 24 && sizeof(NMFORMATSELRECT) == 32,
              "message sizes the toolbars rely on");
#endif

// The size of the whole message for a code; 0 for any other code.
size_t GetFormatMessageSize(UINT nCode);

// Who may send these messages: editing/FormatSender.h.

// The colour that the toolbar's colour button of a command shows, which the
// colour commands apply; (COLORREF)-1 while none was chosen. The toolbars
// set it when the user picks a colour. The main window keeps the colours
// (editing/FormatButtonColors.h): without one that does, nothing is kept.
COLORREF GetFormatButtonColor(UINT nCommandId);
void SetFormatButtonColor(UINT nCommandId, COLORREF color);
