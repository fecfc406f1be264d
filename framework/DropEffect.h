// DROPEFFECT: the drop effects of drag and drop (DROPEFFECT_COPY, _MOVE,
// _LINK, _SCROLL from the system's headers) as one type.
#pragma once

#include <ole2.h>

typedef DWORD DROPEFFECT;
