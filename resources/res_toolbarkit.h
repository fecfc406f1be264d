// Resource ids of the toolbar kit.
#pragma once
