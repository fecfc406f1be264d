// Checks on the bytes of an enhanced metafile that comes from outside (a
// diagram, a library, a file), before the system is handed them: the system
// walks the records by the sizes they give, so sizes that do not add up would
// send it past the end of the data.
#pragma once

#include <windows.h>

#include <vector>

// True when the bytes are one metafile image: a header record of the right
// type and signature whose total size is the byte count, and a chain of
// records, each at least a type and a size long and 4-byte aligned, that
// ends exactly at the last byte; the header's bounds, frame and sizes lie
// within the metafile range (sizes positive); and every record is of a type
// the system plays, with counts, offsets, handle numbers and values that
// stay within it, the header's handle table and the range.
bool IsWellFormedEnhMetafile(const BYTE* pBytes, size_t nSize);

// A metafile made from the bytes, or null when they are not well formed or
// the system refuses them. The caller owns it.
HENHMETAFILE CreateEnhMetafileFromBytes(const std::vector<BYTE>& bytes);

// A metafile made from the file's bytes, or null when the file cannot be
// read, is larger than a picture we hold or is not well formed. The caller
// owns it.
HENHMETAFILE LoadEnhMetafileFile(LPCSTR pszPath);

// The metafile's bytes as the system hands them out; empty when it gives none.
std::vector<BYTE> GetEnhMetafileBytes(HENHMETAFILE hMetafile);
