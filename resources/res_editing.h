// Resource ids of the editing folder: viewports, views and the editing controller.
#pragma once
