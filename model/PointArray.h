// A growable array of points, as the vertex list hands its vertices over.
#pragma once

#include <windows.h>

#include "framework/Array.h"

typedef CArray<POINT, POINT> CPointArray;
