// The face of a connector's path line: the line that a connector draws itself
// through, and that it asks to run between the two ports it is attached to
// and to keep its ends on the attached shapes' outlines. Positions are in
// world coordinates. Source and target are ports; either may be null, and an
// end without a port keeps its vertex. The counting pair comes after it in
// the object.
#pragma once

#include "model/EngineObject.h"

class CComponent;
class CSnapPoint;

// {A5AF6FA6-5BC5-4101-BE5F-2D567214E989}
inline constexpr GUID IID_IConnectorPath = {
    0xA5AF6FA6, 0x5BC5, 0x4101, {0xBE, 0x5F, 0x2D, 0x56, 0x72, 0x14, 0xE9, 0x89}};

class IConnectorPath : public IEngineObject {
public:
    // The path line itself.
    virtual CComponent* GetComponent() = 0;
    // The first and the last vertex; (0, 0) for a line of fewer than two.
    virtual POINT GetStartPoint() = 0;
    virtual POINT GetEndPoint() = 0;
    // Brings the path between the ports; true when an end vertex moved.
    virtual bool Route(CSnapPoint* pSource, CSnapPoint* pTarget) = 0;
    // Puts the ends back on the outlines after vertex nIndex was dragged;
    // true when an end vertex moved.
    virtual bool AdjustEnds(int nIndex, CSnapPoint* pSource, CSnapPoint* pTarget) = 0;
    // The free drag of a control handle leaves the ends alone: false.
    virtual bool AdjustEndsFree(int nIndex, CSnapPoint* pSource, CSnapPoint* pTarget) = 0;

protected:
    ~IConnectorPath() = default;
};
