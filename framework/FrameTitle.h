// The text of a frame's title, shared by the frames that set it and the MDI
// frame that checks what its window already shows.
#pragma once

#include <windows.h>

#include "framework/String.h"

class CFrameWnd;

// "Title - Document", or "Document - Title" with FWS_PREFIXTITLE; the
// frame's number follows the document's title as ":n". Only the frame's
// title when lpszDocName is null.
CString AfxGetFrameTitleText(const CFrameWnd* pFrame, LPCSTR lpszDocName);
