// The class id under which containers create and embed Lorvane diagrams.
#pragma once

#include <objbase.h>

// {F968F0A5-CDFE-4B26-A261-EF338A7F01E9}
const CLSID CLSID_LorvaneDiagram = {0xf968f0a5, 0xcdfe, 0x4b26, {0xa2, 0x61, 0xef, 0x33, 0x8a, 0x7f, 0x01, 0xe9}};
