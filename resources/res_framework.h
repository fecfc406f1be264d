// Resource ids of the framework folder.
#pragma once
