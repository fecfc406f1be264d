// A listener of a diagram: views, panes and the document hear of every
// executed, undone or notified change through it. Listeners are counted: the
// diagram holds one reference on each while it is registered.
#pragma once

#include "model/EngineObject.h"
#include "model/RefCount.h"

class CDiagramCommand;
class IDiagramModel;

class IDiagramEventSink : public IEngineObject {
public:
    // pCommand is the diagram's own command object; a listener reads it
    // during the call and never keeps it.
    virtual void OnDiagramEvent(IDiagramModel* pSource, CDiagramCommand* pCommand) = 0;

protected:
    ~IDiagramEventSink() = default;
};
