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
