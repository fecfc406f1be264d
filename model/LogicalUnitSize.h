// How long one logical unit of a device context is, for each mapping mode.
#pragma once
#include <windows.h>

#include "model/UnitValue.h"

// The screen's pixels per inch, read now from a memory device context
// compatible with the screen.
void ReadScreenPixelsPerInch(int* pX, int* pY);

// Writes the horizontal and vertical size of one logical unit under the
// mapping mode. The fixed modes give their own sizes; MM_TEXT, MM_ISOTROPIC
// and MM_ANISOTROPIC are measured in screen pixels, which are read once and
// kept (read again only while either count is 0). An unknown mode writes
// nothing.
void GetLogicalUnitSize(int nMapMode, SIZE windowExt, SIZE viewportExt, CUnitValue* pX, CUnitValue* pY);
