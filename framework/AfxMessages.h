// The framework's private window messages, in the range the framework keeps
// for itself (0x0360 to 0x037F). Frames, bars, views and the idle loop speak
// them to one another.
#pragma once

#include <windows.h>

#define WM_QUERYAFXWNDPROC 0x0360  // answers 1 when the window runs our procedure
#define WM_SIZEPARENT 0x0361       // lParam = AFX_SIZEPARENTPARAMS*: a bar takes its room
#define WM_SETMESSAGESTRING 0x0362 // wParam = string id, or lParam = text: status pane 0
#define WM_IDLEUPDATECMDUI 0x0363  // wParam = disable commands without handlers
#define WM_INITIALUPDATE 0x0364    // a new frame asks its views for their first update
#define WM_COMMANDHELP 0x0365
#define WM_HELPHITTEST 0x0366
#define WM_EXITHELPMODE 0x0367
#define WM_RECALCPARENT 0x0368 // a bar asks its frame to lay out again
#define WM_SIZECHILD 0x0369
#define WM_KICKIDLE 0x036A // a modal loop's idle turn; lParam = idle count
#define WM_QUERYCENTERWND 0x036B
#define WM_DISABLEMODAL 0x036C
#define WM_FLOATSTATUS 0x036D
#define WM_ACTIVATETOPLEVEL 0x036E
#define WM_RESERVED_036F 0x036F
#define WM_RESERVED_0370 0x0370
#define WM_RESERVED_0371 0x0371
#define WM_RESERVED_0372 0x0372
#define WM_SOCKET_NOTIFY 0x0373
#define WM_SOCKET_DEAD 0x0374
#define WM_POPMESSAGESTRING 0x0375 // puts back the status text from before a menu

// What WM_SIZEPARENT carries: the room left in the frame's client area, and
// the deferred positioning of the bars (null when only measuring).
struct AFX_SIZEPARENTPARAMS {
    HDWP hDWP;
    RECT rect;
    SIZE sizeTotal;
    BOOL bStretch;
};
