// CCmdTarget: the base of every class that can receive commands (windows,
// documents, the application and the diagram's components).
#pragma once

#include "framework/Object.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;
};
