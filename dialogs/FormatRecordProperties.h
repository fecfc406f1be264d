// The changed fields of a Format sheet page record as one property group and
// the mask of its changed members. The sheet turns them into commands; the
// property list sheet assigns them to its list.
#pragma once

#include "dialogs/FormatRecords.h"

class CDC;
class CEditProperties;
class CFillProperties;
class CFontProperties;
class CLineProperties;
class COrientationProperties;
class CShadowProperties;

// Each returns the mask of the members it set (0: nothing changed).
int EditFromRecord(const CGeneralFormatRecord& record, CEditProperties* pEdit);
int FontFromRecord(const CTextFormatRecord& record, CFontProperties* pFont, CDC* pDC);
int LineFromRecord(const CShapeFormatRecord& record, CLineProperties* pLine, CDC* pDC);
int FillFromRecord(const CShapeFormatRecord& record, CFillProperties* pFill);
// bNoShadowClearsOffsets: the colour "none" (-1) sets both offsets to 0
// rather than being stored as a colour.
int ShadowFromRecord(const CShapeFormatRecord& record, CShadowProperties* pShadow, bool bNoShadowClearsOffsets);
// dX and dY travel together: either flag sets both spacings.
int OrientationFromRecord(const CLabelFormatRecord& record, COrientationProperties* pOrientation);
