// Puts the Export, Find and Replace, Custom Zoom and Page Setup dialogs where the
// editing controller finds them: the application calls this once at
// start-up.
#pragma once

#include <windows.h>
#include <commdlg.h>

// The Page Setup dialog with the poster layout over a page-setup record;
// TRUE on OK (see editing/PageSetupDialogRunner.h).
BOOL RunPosterPageSetup(PAGESETUPDLGA* pRecord, int* pColumns, int* pRows);

void InstallEditingDialogs();
