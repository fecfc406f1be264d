// Playing an enhanced metafile with the work bounded: the system draws what
// a record asks in time and memory that grow with the record's size on the
// device, and the play transform (the frame stretched over the target, then
// the metafile's own mapping and world transforms) can make small values
// large. Each drawing record is measured on the device before it is played,
// and one that would reach beyond the device range, or that would stroke
// with too wide a pen or write in too tall a font, is left out.
#pragma once

#include <windows.h>

// Device units a drawing record may reach from the origin. The system
// draws a dashed line dash by dash, and a wide line, or a rectangle under a
// turning transform, as a region over every row it spans, whatever of it
// shows: at eight million units that took more than ten seconds or 600 MB.
// A million units is some hundred screens, past anything a picture shows
// but at a zoom beyond any the program has.
const double kMaxPlayedCoordinate = 1 << 20;
// Device units a record drawn as an ellipse or a curve may reach: the
// system walks the whole curve point by point, however little of it shows.
const double kMaxPlayedCurveCoordinate = 1 << 16;
// The widest pen a record may stroke with, in device units: stroking costs
// time in proportion to the width for every segment.
const double kMaxPlayedPenWidth = 1024;
// The tallest font a record may write in, in device units: each glyph is
// rendered and kept at that size.
const double kMaxPlayedFontHeight = 512;

// The metafile played over the rectangle as PlayEnhMetaFile does, without
// the records that reach too far; FALSE when the system fails to play it.
BOOL PlayEnhMetafileBounded(HDC hDC, HENHMETAFILE hMetafile, const RECT* pBounds);
