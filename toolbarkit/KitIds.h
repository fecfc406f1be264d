// Window ids and private messages of the toolbar kit. The frames and bars
// speak these to one another and to the program's main frame.
#pragma once

#include <windows.h>

// The menu bar's window id among the frame's bars.
#define AFX_IDW_MENUBAR 0xE806

// A toolbar asks its frame for the toolbar menu (right click on a bar);
// lParam holds the screen point, x in the low word and y in the high word.
#define WM_KIT_TOOLBARMENU 0x8101

// Bars of a frame's dock site are laid out again (posted to the frame when a
// bar changed its size while docked, so that the layout runs once).
#define WM_KIT_RECALCLAYOUT 0x8112

// The frame's floating small frames are brought up above it again (posted
// to the frame when a document window became active).
#define WM_KIT_RAISEFLOATING 0x8113

// Notices of the Customize sheet to its frame: customisation mode went on
// (wParam 1) or off (0); F1 without context help (wParam the index of the
// current page, lParam the sheet). The frame may ignore both.
#define WM_KIT_CUSTOMIZE_MODE_CHANGED 0x8102
#define WM_KIT_CUSTOMIZE_HELP 0x8105

// A tool palette tells the bar of its drop-down button the command chosen
// on it (wParam), so that the button shows that tool.
#define WM_KIT_PALETTECHOSEN 0x8114

// A colour bar tells its owner the colour chosen: wParam holds the bar's
// command id, lParam the colour (KIT_COLOR_AUTOMATIC for its automatic
// button).
#define WM_KIT_COLORCHOSEN 0x8111
#define KIT_COLOR_AUTOMATIC (static_cast<COLORREF>(-1))

// The Customize sheet asks the frame for a new user toolbar (lParam: its
// name; the result is the toolbar or null) and to delete one (lParam: the
// toolbar; non-zero when it was a user toolbar and is gone).
#define WM_CREATE_USER_TOOLBAR 0x8103
#define WM_DELETE_USER_TOOLBAR 0x8104

// The message that refuses one user toolbar too many ("%d": how many there
// may be); the program's string table holds it.
#define IDS_KIT_USER_TOOLBARS_LIMIT 5038
