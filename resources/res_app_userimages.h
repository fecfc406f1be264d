// Resource ids of the user-defined button images the program starts with.
#pragma once

#define IDB_USER_IMAGES 1009
