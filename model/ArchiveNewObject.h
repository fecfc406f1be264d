// Reading an object that its reader will own outright. The archive's object
// format lets any object field refer back to an object read before; for a
// value shared by reference counts that is how sharing is stored, but an
// object that one owner deletes (a transform, a child, an owned object) must
// not be reachable twice, or a damaged file could make two owners free it.
#pragma once

#include "framework/Archive.h"

// Reads a new object of pClass (or derived). A null object answers null when
// bAllowNull, else raises; a back-reference raises the archive exception
// (bad index). The caller owns the object.
CObject* ReadNewObject(CArchive& ar, const CRuntimeClass* pClass, bool bAllowNull);
