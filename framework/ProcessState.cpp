/*
 * Collects reset functions and runs them in registration order before resetting the resource
 * handle and temporary maps.
 */
#include "framework/ProcessState.h"

#include <vector>
#include "framework/HandleMap.h"
#include "framework/Resource.h"

namespace {
std::vector<void (*)()>& Resets()
{
    // Constructed on first use, so static objects in other files can register.
    static std::vector<void (*)()> resets;
    return resets;
}
} // namespace

CProcessStateReset::CProcessStateReset(void (*reset)()) { Resets().push_back(reset); }

void ResetProcessState()
{
    for (auto reset : Resets())
        reset();
    AfxSetResourceHandle(nullptr); // resources from the executable again
    AfxDeleteTempMaps();
}
