// Resource ids of the model folder.
#pragma once

// Texts of the property values.
#define IDS_PROP_TRUE 5190
#define IDS_PROP_FALSE 5191
#define IDS_PROP_YES 5192
#define IDS_PROP_ONE 5193
#define IDS_PROP_CONVERSION_ERROR 5197

// Names of the measurement units, in unit-code order.
#define IDS_UNIT_INCHES 5171
#define IDS_UNIT_FEET 5172
#define IDS_UNIT_YARDS 5173
#define IDS_UNIT_MILES 5174
#define IDS_UNIT_MILLIMETERS 5175
#define IDS_UNIT_CENTIMETERS 5176
#define IDS_UNIT_METERS 5177
#define IDS_UNIT_KILOMETERS 5178
#define IDS_UNIT_POINTS 5179
