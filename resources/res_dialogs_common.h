// Resource ids shared by the program's dialogs.
#pragma once

// The picture of the dialogs' Help button.
#define IDB_HELP_BUTTON 32302

// A file's size: kilobytes, then bytes.
#define IDS_FILE_SIZE_FORMAT 4014

// The Open/Save dialog: its page template, the places strip, the preview
// check box and its own Open/Save button.
#define IDD_W2K_FILE_DIALOG 2035
#define IDC_FILE_PLACES_STRIP 28779
#define IDC_FILE_PREVIEW 6001
#define IDC_FILE_OPEN_SAVE 34220
#define IDC_FILE_OPEN_SAVE_LAST 34250
#define IDS_FILE_OPEN_BUTTON 5388
#define IDS_FILE_SAVE_BUTTON 5389
#define IDS_FILE_PREVIEW 5448
#define IDB_FILE_OPEN 32316
#define IDB_FILE_SAVE 32317

// The places, in bar order: commands, captions and pictures.
#define ID_PLACE_RECENT 4097
#define ID_PLACE_DOCUMENTS 4098
#define ID_PLACE_DESKTOP 4099
#define ID_PLACE_DIAGRAMS 4100
#define ID_PLACE_NETWORK 4101
#define IDS_PLACE_RECENT 5391
#define IDS_PLACE_DOCUMENTS 5392
#define IDS_PLACE_DESKTOP 5393
#define IDS_PLACE_NETWORK 5394
#define IDS_PLACE_DIAGRAMS 5395
#define IDB_PLACE_RECENT 32321
#define IDB_PLACE_DESKTOP 32322
#define IDB_PLACE_DOCUMENTS 32323
#define IDB_PLACE_DIAGRAMS 32324
#define IDB_PLACE_NETWORK 32325

// The dialog's questions and refusals.
#define IDS_FILE_REPLACE 20001
#define IDS_PLACE_FOLDER_MISSING 20002
#define IDS_NO_HELP_TOPIC 20003
