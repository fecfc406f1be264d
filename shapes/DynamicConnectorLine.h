// CDynamicConnectorLine: the connector path that is always orthogonal. On
// every route it chooses the side by which it leaves each attached shape and
// lays an orthogonal route between the two ends, so a dragged inner vertex
// does not last beyond the next route. It is stored as a line under its own
// class.
#pragma once

#include "shapes/ConnectorPathLine.h"

class CDynamicConnectorLine : public TConnectorPathLine<CLineComponent> {
    DECLARE_SERIAL(CDynamicConnectorLine)
    DECLARE_COMPONENT_DESCRIPTORS(CDynamicConnectorLine)
public:
    // A line with Orthogonal set.
    CDynamicConnectorLine();
    CDynamicConnectorLine(const CDynamicConnectorLine& other);
    CDynamicConnectorLine& operator=(const CDynamicConnectorLine&) = delete;
    ~CDynamicConnectorLine() override;

    CComponent* Clone() const override;

    // ---- IConnectorPath ----
    // Always rebuilds every vertex and answers true.
    bool Route(CSnapPoint* pSource, CSnapPoint* pTarget) override;
    // The next route decides: false, nothing changes.
    bool AdjustEnds(int nIndex, CSnapPoint* pSource, CSnapPoint* pTarget) override;

private:
    // Vertex nVertex clipped where the port asks for it, leaving the owner
    // along the direction; a port that does not clip turns the direction
    // toward itself from the owner's centre instead.
    void PlaceEnd(int nVertex, CSnapPoint* pPort, SIZE& direction, int nSpacing);
};
