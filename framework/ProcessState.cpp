#include "framework/ProcessState.h"

#include <vector>
#include "framework/HandleMap.h"

namespace {
std::vector<void (*)()>& Resets()
{
    static std::vector<void (*)()> resets;
    return resets;
}
} // namespace

CProcessStateReset::CProcessStateReset(void (*reset)())
{
    Resets().push_back(reset);
}

void ResetProcessState()
{
    for (auto reset : Resets())
        reset();
    AfxDeleteTempMaps();
}
