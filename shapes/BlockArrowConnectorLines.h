// The block arrows that connectors use as their path: the plain one, and four
// outlines with a second head (double), a stepped head, a tail, or a tail and
// a stepped head. They share the block arrow's behaviour and differ in their
// corners and size handles only.
#pragma once

#include "shapes/BlockArrowComponent.h"
#include "shapes/ConnectorPathLine.h"

// As a path it runs straight between its ports, and keeps the fixed gap of
// kDefaultLinkSpacing before an attached shape whatever the connector's Link
// spacing says.
class CBlockArrowConnectorLine : public TConnectorPathLine<CBlockArrowComponent> {
    DECLARE_SERIAL(CBlockArrowConnectorLine)
    DECLARE_COMPONENT_DESCRIPTORS(CBlockArrowConnectorLine)
public:
    CBlockArrowConnectorLine();
    CBlockArrowConnectorLine(const CBlockArrowConnectorLine& other);
    ~CBlockArrowConnectorLine() override;
    CComponent* Clone() const override;

    // ---- IConnectorPath ----
    bool Route(CSnapPoint* pSource, CSnapPoint* pTarget) override;
    bool AdjustEnds(int nIndex, CSnapPoint* pSource, CSnapPoint* pTarget) override;
};

#define DECLARE_BLOCK_ARROW_CONNECTOR_LINE(class_name)                                                                 \
    class class_name : public CBlockArrowConnectorLine {                                                               \
        DECLARE_SERIAL(class_name)                                                                                     \
        DECLARE_COMPONENT_DESCRIPTORS(class_name)                                                                      \
    public:                                                                                                            \
        class_name();                                                                                                  \
        class_name(const class_name& other);                                                                           \
        ~class_name() override;                                                                                        \
        CComponent* Clone() const override;                                                                            \
        const SArrowLayout& GetArrowLayout() const override;                                                           \
    };

// Heads at both ends: 4 pairs, 10 corners.
DECLARE_BLOCK_ARROW_CONNECTOR_LINE(CDoubleArrowConnectorLine)
// A head with a second step: 4 pairs, 10 corners.
DECLARE_BLOCK_ARROW_CONNECTOR_LINE(CSteppedArrowConnectorLine)
// A shaped tail behind the shaft: 5 pairs, 12 corners.
DECLARE_BLOCK_ARROW_CONNECTOR_LINE(CTailedArrowConnectorLine)
// A shaped tail and a stepped head: 6 pairs, 14 corners.
DECLARE_BLOCK_ARROW_CONNECTOR_LINE(CTailedSteppedArrowConnectorLine)

#undef DECLARE_BLOCK_ARROW_CONNECTOR_LINE
