// The private messages that other parts of the program (and other programs)
// send to the main window, whose class is "LorvaneClass".
#pragma once

#include <windows.h>

// wParam: the editing controller's state, 0 to 57, or -1 for none. Pane 0
// shows the state's text; other values are ignored.
#define WM_STATUS_STATE (WM_USER + 3)
// lParam: two 32-bit floats (x, y) in the rulers' unit, or NULL to empty
// the cursor pane.
#define WM_STATUS_CURSOR (WM_USER + 4)
// lParam: four 32-bit floats (x, y, width, height), or NULL to empty the
// position and size panes.
#define WM_STATUS_SELECTION (WM_USER + 5)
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
