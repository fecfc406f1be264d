#include <windows.h>
// The help contents page, as the Help buttons of the dialogs open it: the
// Help Contents command runs on the application object, whichever dialog
// asked, so every dialog opens the same page.
#pragma once

// FALSE when no application object handles the command.
BOOL ShowHelpContents();
