// Resource ids of the framework's documents, their files and the file dialog.
#pragma once
