// Resource ids of the images folder.
#pragma once
