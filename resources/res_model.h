// Resource ids of the model folder.
#pragma once

// Texts of the property values.
#define IDS_PROP_TRUE 5190
#define IDS_PROP_FALSE 5191
#define IDS_PROP_YES 5192
#define IDS_PROP_ONE 5193
#define IDS_PROP_CONVERSION_ERROR 5197
