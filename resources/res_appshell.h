// Resource ids of the application shell's own windows: the splash window,
// the About box, the crash report's dialogs and their strings.
#pragma once

#define IDD_ABOUTBOX 2028
#define IDD_CRASH_REPORT 2056
#define IDD_CRASH_SEND 2057

#define IDB_ABOUT_PICTURE 22388
#define IDB_SPLASH 32313

#define IDC_ABOUT_VERSION 28906
#define IDC_ABOUT_LINK 28910
#define IDC_ABOUT_TITLE 28911
#define IDC_CRASH_VIEW_REPORT 29049
#define IDC_CRASH_SEND 29050
#define IDC_CRASH_DESCRIPTION 29051
#define IDC_CRASH_TELL_US 29052

#define IDS_VERSION_FORMAT 4009
#define IDS_ABOUT_LINK_TIP 25003
#define IDS_HELP_FILE_MISSING 25004
