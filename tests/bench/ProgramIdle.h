// What the program does once its message loop falls idle after a command:
// the component heap gives back the empty memory that a freed drawing left
// beyond what the heap keeps. A benchmark does it where the user's next step
// would begin, so that no size finds memory that the program would have
// given back. Answers the seconds it took.
#pragma once

#include "BenchClock.h"
#include "model/ComponentMemory.h"

inline double IdleAsTheProgram()
{
    const double t = BenchNow();
    TrimComponentMemory();
    return BenchNow() - t;
}
