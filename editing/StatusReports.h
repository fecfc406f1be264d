// The status reports a diagram window gives the main window: the editing
// state, the cursor position and the selection's position and size.
//
// Cursor and selection travel as a pointer to 32-bit floats that live on the
// sender's stack. They are therefore only ever sent (never posted), and the
// receiver copies them with ReadStatusFloats while the send lasts; it never
// keeps the pointer.
#pragma once

#include <windows.h>

// wParam: the controller's state 0..57, or -1 for "Ready"; lParam: 0.
const UINT WM_STATUS_STATE = WM_USER + 3;
// lParam: two floats (x, y) in the rulers' unit, or 0 to empty the pane.
const UINT WM_STATUS_CURSOR = WM_USER + 4;
// lParam: four floats (x, y, width, height) in the rulers' unit, or 0.
const UINT WM_STATUS_SELECTION = WM_USER + 5;

// Each sends to the application's main window; nothing happens while there
// is none. A NULL pointer empties the panes.
void SendStatusState(int nState);
void SendStatusCursor(const float* pXY);
void SendStatusSelection(const float* pRect);

// The same sends to a given window (the main window's own tests).
void SendStatusFloats(HWND hWnd, UINT message, const float* pValues);

// The receiver's side: copies nCount floats from the message's lParam into
// pOut during the send. FALSE, and pOut untouched, for lParam 0 and for any
// pointer that this thread is not sending with SendStatusFloats right now
// with that many floats (another thread's or program's, or a posted one).
BOOL ReadStatusFloats(LPARAM lParam, float* pOut, int nCount);
