// POSITION: where an iteration over a list or map stands; null at the end.
#pragma once

struct AFX_POSITION_TAG {};
typedef AFX_POSITION_TAG* POSITION;

// Where an iteration over a map starts before its first element.
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(-1))
