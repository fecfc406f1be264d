// What every connector path line shares: the IConnectorPath face over a line
// class, and the straight route that the straight and curve paths (and any
// other line that runs straight between its ports) use. The path reads the
// gap it leaves before an attached shape from its connector.
#pragma once

#include "model/RefCount.h"
#include "shapes/IConnectorPath.h"
#include "shapes/LineComponent.h"

class CSnapPoint;

// The gap between a shape's outline and a path end when the connector says
// nothing else.
const int kDefaultLinkSpacing = 4;

// The parent's Link spacing (500), or the default without a parent or value.
int GetLinkSpacing(CComponent& path);

// Vertex 0, or the last vertex, in world coordinates; (0, 0) for a line of
// fewer than two vertices.
POINT GetPathStartPoint(CShapeComponent& line);
POINT GetPathEndPoint(CShapeComponent& line);

// Puts vertex nVertex where the segment from the port towards the reference
// point leaves the outline of the port's owner, the spacing further on.
// Nothing for a port without owner. True when the vertex moved.
bool ClipPathEnd(CShapeComponent& line, int nVertex, CSnapPoint* pPort, POINT reference, int nSpacing);

// The ends go onto the ports and, where a port asks for it, back onto the
// outline of its owner; the inner vertices stay. True when an end moved.
bool RouteStraightPath(CShapeComponent& line, CSnapPoint* pSource, CSnapPoint* pTarget, int nSpacing);

// After vertex nIndex was dragged: the vertex next to an end re-clips that
// end. True when an end moved.
bool AdjustStraightPathEnds(CShapeComponent& line, int nIndex, CSnapPoint* pSource, CSnapPoint* pTarget, int nSpacing);

// A line class that answers IConnectorPath. The class built on it gives the
// route and the adjustment.
template <class TLine>
class TConnectorPathLine : public TLine, public TInterfacePair<IConnectorPath> {
public:
    // The path id answers the path; everything else goes to the line.
    bool QueryInterface(const GUID& iid, void** ppOut) override
    {
        if (IsEqualGUID(iid, IID_IConnectorPath)) {
            if (ppOut)
                *ppOut = static_cast<IConnectorPath*>(this);
            return true;
        }
        return TLine::QueryInterface(iid, ppOut);
    }
    LONG AddRef() override { return TLine::AddRef(); }
    LONG Release() override { return TLine::Release(); }
    IConnectorPath* GetConnectorPath() { return this; }

    // ---- IConnectorPath ----
    CComponent* GetComponent() override { return this; }
    POINT GetStartPoint() override { return GetPathStartPoint(*this); }
    POINT GetEndPoint() override { return GetPathEndPoint(*this); }
    bool AdjustEndsFree(int, CSnapPoint*, CSnapPoint*) override { return false; }

protected:
    TConnectorPathLine() = default;
    explicit TConnectorPathLine(const TLine& other) : TLine(other) {}
    ~TConnectorPathLine() override = default;
};
