// Resource ids of the editing folder: viewports, views and the editing controller.
#pragma once
// Second ids of To Fit and To Selection, and tab-stop navigation, which no
// menu carries.
#define ID_VIEW_ZOOM_FIT2 32956
#define ID_VIEW_ZOOM_SELECTION2 32958
#define ID_NEXT_TAB_STOP 32967
#define ID_PREVIOUS_TAB_STOP 32968
