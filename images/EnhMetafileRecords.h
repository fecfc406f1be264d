// The check of one record of an enhanced metafile from outside: the system
// trusts the counts, offsets and handle numbers inside a record, so each of
// them must stay within the record and the metafile's handle table; and it
// draws whatever coordinates, sizes, font heights and pen widths it is given,
// in time and memory that grow with them, so those stay within one range.
#pragma once

#include <windows.h>

// The largest magnitude a coordinate, extent, size, font height or pen width
// in a metafile may have, in the metafile's own units (the header's frame,
// bounds and sizes included). It matches the range of the diagram's stored
// coordinates, and the system's own drawing works in 28-bit coordinates.
const LONG kMaxMetafileCoordinate = 1L << 27;

// pRecord points at nSize bytes of one record (type and size included,
// nSize already checked to be at least 8, a multiple of 4); nHandles is the
// header's count. Only the record types the system plays are sound.
bool IsSoundEnhMetafileRecord(const BYTE* pRecord, DWORD nSize, DWORD nHandles);

// The states a metafile has saved (EMR_SAVEDC) and not yet restored, counted
// record by record in the order they play. The system hands a restore's
// level to RestoreDC as it is: a level beyond what the metafile saved
// undoes the player's own state or crashes the system, so a restore may go
// back only to a state the metafile saved, by a relative level from -1 to
// minus their number (what the system records for any RestoreDC).
class CEnhMetafileSaveLevels {
public:
    // Whether the record, already found sound, keeps to the saved states;
    // the record is counted when it does.
    bool Take(const BYTE* pRecord, DWORD nSize);

private:
    DWORD m_nSaved = 0;
};

// What a record that has passed the check does when it is played.
enum EnhMetafileRecordUse {
    EMF_RECORD_STATE,   // changes the state only (or draws nothing)
    EMF_RECORD_FILLS,   // paints without the pen: bitmaps, regions, pixels
    EMF_RECORD_STROKES, // draws with the selected pen (and brush)
    EMF_RECORD_WRITES,  // writes text in the selected font
};
EnhMetafileRecordUse GetEnhMetafileRecordUse(DWORD nType);

// Whether the system draws the record by walking an ellipse or a curve
// point by point over its whole size (arcs, ellipses, rounded corners,
// Bezier chains), visible or not.
bool IsEnhMetafileCurveRecord(DWORD nType);

// The largest magnitude among the coordinates and sizes of a record that
// has passed the check, in its logical units; 0 when it has none.
ULONGLONG GetEnhMetafileRecordReach(const BYTE* pRecord, DWORD nSize);
