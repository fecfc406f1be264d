// The range that every coordinate and length of the model lies in.
//
// A file may hold any 32-bit value where a coordinate belongs. Loading clamps
// each one into plus or minus kMaxCoordinate logical units, and the transform
// rounds what it maps into the same range, so that everything later on works
// with numbers it can add and subtract: the difference or the sum of two
// coordinates (2^28 at most) and small multiples of those stay well inside an
// int. 2^27 is also as far as the system's drawing functions take
// coordinates.
#pragma once

#include <windows.h>

#include <cmath>

#include "model/Rounding.h"

const LONG kMaxCoordinate = 1L << 27;

inline LONG ClampCoordinate(LONG value)
{
    if (value > kMaxCoordinate)
        return kMaxCoordinate;
    if (value < -kMaxCoordinate)
        return -kMaxCoordinate;
    return value;
}

inline POINT ClampPoint(POINT point) { return POINT{ClampCoordinate(point.x), ClampCoordinate(point.y)}; }

inline RECT ClampRect(const RECT& rect)
{
    return RECT{ClampCoordinate(rect.left), ClampCoordinate(rect.top), ClampCoordinate(rect.right),
                ClampCoordinate(rect.bottom)};
}

// A computed coordinate rounded half away from zero into the range; a value
// that is not a number (a damaged transform) comes out as 0.
template <class T>
inline LONG RoundToCoordinate(T value)
{
    if (std::isnan(value))
        return 0;
    return ClampCoordinate(RoundHalfAwayFromZero(value));
}
