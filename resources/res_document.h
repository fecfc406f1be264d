// Resource ids of the diagram document.
#pragma once

#define IDS_LAYER_BASIC 5053
