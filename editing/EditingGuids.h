// The interface ids of the viewports, their window events and their
// listeners. Each was chosen once; none is ever stored in a file.
#pragma once

#include <windows.h>

extern const GUID IID_IViewportMapping;
extern const GUID IID_IViewportZoom;
extern const GUID IID_IWindowEventSource;
extern const GUID IID_IHostWindow;
extern const GUID IID_IWindowEvent;
extern const GUID IID_IWindowMessageEvent;
extern const GUID IID_ICommandEvent;
extern const GUID IID_IKeyEvent;
extern const GUID IID_IMouseEvent;
extern const GUID IID_ISetCursorEvent;
extern const GUID IID_IScrollEvent;
extern const GUID IID_ICreateEvent;
extern const GUID IID_ISizeEvent;
extern const GUID IID_IPaintEvent;
extern const GUID IID_IEraseBkgndEvent;
extern const GUID IID_ITimerEvent;
extern const GUID IID_ICommandQueryEvent;
extern const GUID IID_IEventListener;
extern const GUID IID_ICommandListener;
extern const GUID IID_IKeyListener;
extern const GUID IID_IMouseListener;
extern const GUID IID_IScrollListener;
extern const GUID IID_IWindowListener;
