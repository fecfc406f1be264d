// How resizing to a given size measures a component.
#pragma once

#include <windows.h>

class CComponent;

// The component's outline bounds; for one that answers no outline there (a
// group), its bounds rectangle, which covers its members.
RECT GetSizingRect(CComponent* pComponent);
