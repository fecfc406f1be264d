// Resource ids of the property groups in the model folder.
#pragma once
