// The main frame's customisation: the hooks the Customize sheet's pages and
// the toolbars' button menu call back into the application with.
#pragma once

class CAppOptions;

// The XP look of the Options page goes through the options record; the
// button menu's "Button Appearance..." opens its dialog.
void InstallCustomizeHooks(CAppOptions* pOptions);
