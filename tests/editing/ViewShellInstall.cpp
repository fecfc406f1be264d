// The editing tests' views reach the shell the program gives them: the
// toolbar kit's context menus (which the benches record), its mouse manager
// and its print preview view.
#include "app/KitViewShell.h"

namespace {
CKitViewShell g_shell;
const bool g_bInstalled = (SetViewShell(&g_shell), true);
} // namespace
