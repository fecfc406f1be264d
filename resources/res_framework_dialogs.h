// Resource ids of the framework's dialogs and property sheets.
#pragma once
