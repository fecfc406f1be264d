// Resource ids of the framework's application object, its profile, recent files and command line.
#pragma once
