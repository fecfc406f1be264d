// Resource ids of the toolbars and controls.
#pragma once

// Titles and labels of the colour buttons.
#define IDS_COLOR_FILL_FOREGROUND 5348
#define IDS_COLOR_LINE 5349
#define IDS_COLOR_TEXT 5350
#define IDS_COLOR_AUTOMATIC 5351
#define IDS_COLOR_MORE 5352
#define IDS_COLOR_DOCUMENT 5353
#define IDS_COLOR_FILL_BACKGROUND 5354
#define IDS_COLOR_NO_LINE 5381
#define IDS_FONT_SIZE_INVALID 5356
// The device and TrueType glyphs of the font list, 16 by 15 pixels each.
#define IDB_FONT_GLYPHS 32309
// The last entry of a toolbar's chevron menu.
#define IDS_TOOLBAR_CUSTOMIZE 5347

// The menus of the Standard bar's New and Open buttons (popups 0 and 1) and
// of the Drawing bar's Picture button.
#define IDR_TB_NEW_OPEN_MENU 24000
#define IDR_TB_PICTURE_MENU 22421
#define ID_FILE_NEW_LIBRARY 32788
#define ID_FILE_OPEN_LIBRARY 32790
#define ID_PICTURE_NEW 44689
#define ID_PICTURE_FROM_FILE 32835
#define ID_PICTURE_FROM_SCANNER 32802
