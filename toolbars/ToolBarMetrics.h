// The user-interface font of the toolbars' boxes and its character size,
// from which the boxes take their widths and entry heights.
#pragma once

#include <windows.h>

// The stock font of the boxes: the GUI font where the system has one.
int GetToolBarFontId();
// The font's average character width and height, measured once.
int GetToolBarCharWidth();
int GetToolBarCharHeight();
