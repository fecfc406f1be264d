// Resource ids of the model folder.
#pragma once
