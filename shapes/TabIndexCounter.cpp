/*
 * A program-wide counter hands out consecutive numbers; a registered reset returns it to 0.
 */
#include "shapes/TabIndexCounter.h"

#include "framework/ProcessState.h"

namespace {
int g_nNextTabIndex = 0;
CProcessStateReset g_resetTabIndex([] { g_nNextTabIndex = 0; });
} // namespace

int TakeNextTabIndex() { return g_nNextTabIndex++; }
