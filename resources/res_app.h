// Resource ids of the app folder.
#pragma once
