// Process-wide state (counters, overrides, the main window, temporary
// wrappers) that a test puts back to its start between cases. Each owner of
// such state registers its reset with a static CProcessStateReset.
#pragma once

void ResetProcessState();

class CProcessStateReset {
public:
    explicit CProcessStateReset(void (*reset)());
};
