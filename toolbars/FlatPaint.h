// The painting shared by the flat-look controls: the shared system-colour
// pens, the flat non-client frame with its flat scroll bars, and the flat
// box that arrow buttons, thumbs and spin halves are drawn as.
#pragma once

#include <windows.h>

class CDC;
class CPen;

// One pen of width 1 per system colour (COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW,
// COLOR_BTNFACE, COLOR_3DDKSHADOW), made on first use and kept until the
// program ends.
CPen* FlatPen(int nSysColor);

// FALSE while the system draws the controls with visual styles: then no
// flat painting is done.
BOOL FlatLookAllowed();

// TRUE when the window is of the class named (case ignored).
BOOL IsWindowOfClass(HWND hWnd, LPCSTR lpszClass);

// The up-down control beside an edit field that works on it (its buddy is
// the edit and it sits at the edit's right or left), or null.
HWND FindUpDownBuddy(HWND hEdit);

// A raised flat box: highlight top and left, shadow bottom and right, and a
// ring of the face colour inside.
void DrawFlatBox(CDC& dc, const RECT& rect);

// The flat frame of a control with a border, drawn over the default
// non-client painting (window coordinates); hot draws the sunken frame.
void DrawFlatFrame(HWND hWnd, BOOL bHot);

// A flat scroll bar in the strip given (window coordinates); nothing while
// the control is hot.
void DrawFlatScrollBar(CDC& dc, HWND hWnd, const RECT& rect, BOOL bHorz, BOOL bHot);
