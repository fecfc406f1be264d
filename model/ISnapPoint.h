// What the connection records need of a snap point, the port at either end
// of a connection. Snap points are shape components and live in the shapes
// library; they answer this so that the records can name them from here.
#pragma once

#include <windows.h>

class CComponent;

class ISnapPoint {
public:
    // The port itself: its count keeps it alive and archives store it.
    virtual CComponent* GetPortComponent() = 0;
    // The component whose port this is, or null.
    virtual CComponent* GetPortOwner() = 0;
    // The port's point in diagram coordinates.
    virtual POINT GetPortPosition() = 0;

protected:
    ~ISnapPoint() = default;
};
