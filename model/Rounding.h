// The three ways the engine turns a computed coordinate into an integer.
// Every conversion goes through one of these, so that a rule lives in one
// place. Each takes float or double: callers compute in the precision the
// result depends on (25.4f * 100 is exactly 2540 in single precision), and
// the helper never widens a float before deciding.
#pragma once

#include <climits>
#include <cmath>

// Values beyond the int range (or not numbers at all, from a damaged file)
// saturate instead of reaching an undefined conversion.
template <class T>
inline bool RoundingOverflows(T value, int* result)
{
    if (value < static_cast<T>(2147483647.0) && value > static_cast<T>(-2147483647.0))
        return false;
    *result = value < 0 ? INT_MIN : INT_MAX;
    return true;
}

// Half away from zero: 2.5 gives 3, -2.5 gives -3. The default rule for
// coordinates, angles and lengths.
template <class T>
inline int RoundHalfAwayFromZero(T value)
{
    int saturated;
    if (RoundingOverflows(value, &saturated))
        return saturated;
    const T magnitude = std::fabs(value);
    int whole = static_cast<int>(magnitude);
    if (magnitude - static_cast<T>(whole) >= static_cast<T>(0.5))
        ++whole;
    return value < 0 ? -whole : whole;
}

// Truncation toward zero: 1.7 gives 1, -1.7 gives -1.
template <class T>
inline int TruncateTowardZero(T value)
{
    int saturated;
    if (RoundingOverflows(value, &saturated))
        return saturated;
    return static_cast<int>(value);
}

// Add one half, then truncate toward zero: 2.5 gives 3, -1.7 gives -1 and
// -2.5 gives -2. Used where a step rounds up only for positive offsets.
template <class T>
inline int TruncatePlusHalf(T value)
{
    const T shifted = value + static_cast<T>(0.5);
    int saturated;
    if (RoundingOverflows(shifted, &saturated))
        return saturated;
    return static_cast<int>(shifted);
}
