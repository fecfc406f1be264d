// Resource ids of the shapes and connectors: the type names that a new
// component of each class carries in its Type and Name properties.
#pragma once

#define IDS_TYPE_CLOSED_CURVE 5126
#define IDS_TYPE_CURVE 5131
#define IDS_TYPE_ELLIPSE 5136
#define IDS_TYPE_IMAGE 5145
#define IDS_TYPE_LABEL 5147
#define IDS_TYPE_LINE 5148
#define IDS_TYPE_CONNECTOR 5154
#define IDS_TYPE_POLYGON 5157
#define IDS_TYPE_SNAPPOINT 5158
#define IDS_TYPE_RECTANGLE 5161
#define IDS_TYPE_SYMBOL 5164
#define IDS_TYPE_TEXT 5165
#define IDS_TYPE_GROUP 5184
#define IDS_TYPE_METAFILE 5194
#define IDS_TYPE_WINDOW 5198
#define IDS_TYPE_RULER 5199
#define IDS_TYPE_POLYLINE 5329
#define IDS_TYPE_OLE_OBJECT 5463
