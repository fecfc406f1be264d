// Resource ids of the framework's frame windows and control bars.
#pragma once
