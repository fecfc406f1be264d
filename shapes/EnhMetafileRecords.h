// The check of one record of an enhanced metafile from outside: the system
// trusts the counts, offsets and handle numbers inside a record, so each of
// them must stay within the record and the metafile's handle table.
#pragma once

#include <windows.h>

// pRecord points at nSize bytes of one record (type and size included,
// nSize already checked to be at least 8); nHandles is the header's count.
bool IsSoundEnhMetafileRecord(const BYTE* pRecord, DWORD nSize, DWORD nHandles);
