// Resource ids of the symbol libraries and the Library Bar.
#pragma once

#define IDS_LIBRARY_NEW_NAME 5367
#define IDS_LIBRARY_FILTER 5368
#define IDS_LIBRARY_PATTERN 5369
#define IDS_LIBRARY_ICON_FILTER 5370
#define IDS_LIBRARY_ICON_PATTERN 5371
#define IDS_LIBRARY_EXTENSION 5372
