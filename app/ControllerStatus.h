// The editing state that the status bar shows for a diagram view: its
// controller's state (0 to 57), or -1 ("Ready") while the view has no
// controller or its controller tells no state.
#pragma once

class CViewportController;

// The state of the controller (-1 for null); a value outside -1..57 counts
// as -1, so that the caller can index the state texts with it.
int GetControllerState(CViewportController* pController);
