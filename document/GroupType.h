// The Type text that marks a container as a group the diagram may dissolve.
#pragma once

#include "framework/String.h"

class CComponent;

// "Group", from the string table.
CString GroupTypeText();
// The component's own Type text is exactly the group's.
BOOL HasGroupType(CComponent* pComponent);
