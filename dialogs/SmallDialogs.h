// Puts the Export, Find and Replace and Custom Zoom dialogs where the
// editing controller finds them: the application calls this once at
// start-up.
#pragma once

void InstallEditingDialogs();
