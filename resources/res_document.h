// Resource ids of the diagram document.
#pragma once

#define IDS_STYLE_PROPERTIES 5051
#define IDS_LAYER_BASIC 5053
#define IDS_SUMMARY_TIME_FORMAT 4013
#define IDS_SUMMARY_UNAVAILABLE 5443
