// CStraightConnectorLine: the connector path that runs as a polyline between
// its ports. Its end vertices sit on the attached ports, or on the outlines
// of their owners where a port asks for that; its inner vertices stay where
// the user put them. It is stored as a line under its own class.
#pragma once

#include "shapes/ConnectorPathLine.h"

class CStraightConnectorLine : public TConnectorPathLine<CLineComponent> {
    DECLARE_SERIAL(CStraightConnectorLine)
    DECLARE_COMPONENT_DESCRIPTORS(CStraightConnectorLine)
public:
    CStraightConnectorLine();
    // An empty path that takes the line's vertices and properties: a
    // connector loaded with a plain line as its path turns it into this.
    explicit CStraightConnectorLine(const CLineComponent& other);
    CStraightConnectorLine(const CStraightConnectorLine& other);
    CStraightConnectorLine& operator=(const CStraightConnectorLine&) = delete;
    ~CStraightConnectorLine() override;

    CComponent* Clone() const override;

    // ---- IConnectorPath ----
    bool Route(CSnapPoint* pSource, CSnapPoint* pTarget) override;
    bool AdjustEnds(int nIndex, CSnapPoint* pSource, CSnapPoint* pTarget) override;
};
