// The Page Setup dialog as the editing controller's Page Setup command
// reaches it: the dialogs library implements it and the application
// installs it at start-up. Without one the command is disabled.
#pragma once

#include <windows.h>
#include <commdlg.h>

// Shows the record (paper, orientation, margins, printer) and the poster
// layout; TRUE on OK with the record and the columns and rows as the user
// left them. The record's own hooks, template and custom data come back as
// they went in.
typedef BOOL (*PageSetupDialogRunner)(PAGESETUPDLGA* pRecord, int* pColumns, int* pRows);

// Answers the runner installed before; null removes it.
PageSetupDialogRunner SetPageSetupDialogRunner(PageSetupDialogRunner pfnRunner);
PageSetupDialogRunner GetPageSetupDialogRunner();
