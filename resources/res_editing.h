// Resource ids of the editing folder: viewports, views and the editing controller.
#pragma once
// Second ids of To Fit and To Selection, and tab-stop navigation, which no
// menu carries.
#define ID_VIEW_ZOOM_FIT2 32956
#define ID_VIEW_ZOOM_SELECTION2 32958
#define ID_NEXT_TAB_STOP 32967
#define ID_PREVIOUS_TAB_STOP 32968

// The diagram view's context menus: over empty space and over a selection.
#define IDR_DIAGRAM_CONTEXT 1025
#define IDR_DIAGRAM_OBJECT_CONTEXT 1026
// The description of the enhanced metafiles the program writes.
#define IDS_METAFILE_DESCRIPTION 5439
// The Format sheet at a page, and the canvas default properties.
#define ID_FORMAT_GENERAL 32994
#define ID_FORMAT_SHAPE 32995
#define ID_FORMAT_TEXT 32996
#define ID_FORMAT_LABEL 32997
#define ID_FORMAT_CANVAS_DEFAULTS 32936
