// Resource ids of the framework's windows, menus and commands.
#pragma once
