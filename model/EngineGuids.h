// The identifiers by which engine objects answer their interfaces. The
// engine does not use the system's component object model; these GUIDs are
// only compared by its own QueryInterface operations.
#pragma once

#include <windows.h>

extern const GUID IID_IGraphic;
extern const GUID IID_IBounds;
extern const GUID IID_IBounds2;
// Every engine object answers its base identity, under two ids.
extern const GUID IID_IEngineObject;
extern const GUID IID_IEngineObject2;
extern const GUID IID_IPropertyContainer;
extern const GUID IID_IPropertyContainer2;
extern const GUID IID_IPropertyDescriptor;
extern const GUID IID_IPropertyEnumList;
extern const GUID IID_IDiagramEventSink;
extern const GUID IID_IConnectionListener;
extern const GUID IID_ISymbol;
extern const GUID IID_IConnector;
extern const GUID IID_IConnection;
extern const GUID IID_IConnectionQueue;
extern const GUID IID_IConnectionEnd;
extern const GUID IID_IConnectionEnd2;
