// Small pieces the Options pages share.
#pragma once

#include <windows.h>

class CWnd;

// Redraws the main window with all its children at once, so that the
// Library Bars and the diagrams show new colours or looks.
void RedrawMainWindow();
// EN_KILLFOCUS of a number field: its text, read as an integer, is brought
// into [nMin, nMax].
void ClampNumberField(CWnd* pPage, int nId, int nMin, int nMax);
