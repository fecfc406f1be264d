// Resource ids shared by the program's dialogs.
#pragma once

// The picture of the dialogs' Help button.
#define IDB_HELP_BUTTON 32302

// A file's size: kilobytes, then bytes.
#define IDS_FILE_SIZE_FORMAT 4014
