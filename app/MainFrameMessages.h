// The private messages that other parts of the program (and other programs)
// send to the main window, whose class is "LorvaneClass".
#pragma once

#include <windows.h>

#include "editing/StatusReports.h"

// WM_STATUS_STATE, WM_STATUS_CURSOR and WM_STATUS_SELECTION: the editing
// controller's reports (editing/StatusReports.h).
// lParam: a global atom naming a file. The answer is 1 when the active
// diagram is that file, else 0. The sender deletes the atom.
#define WM_QUERY_DOC_OPEN (WM_USER + 6)
// wParam: 0 to 100 shows and moves the progress bar in pane 0; -1 removes it.
#define WM_STATUS_PROGRESS (WM_USER + 9)
// wParam 1 or 0: an embedded object became active in place, or inactive.
#define WM_INPLACE_ACTIVE_MODE (WM_USER + 10)

// Sent by the Customize sheet: wParam 1 when it opens, 0 when it closes.
#define WM_CUSTOMIZE_NOTICE 0x810E

// The main window's class.
#define LORVANE_MAIN_CLASS "LorvaneClass"

// The editing controller's states run from 0 to 57; -1 is no state.
constexpr int kFirstControllerState = -1;
constexpr int kLastControllerState = 57;
