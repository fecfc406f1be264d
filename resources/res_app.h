// Resource ids of the app folder.
#pragma once

#define IDS_TEMPLATE_FILES 5410
#define IDS_MY_DIAGRAMS 5438
