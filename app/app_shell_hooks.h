// The application shell's side of the editor's hooks (editor/shell_hooks.h).
#pragma once

// Installs the shell's table; at start-up, before any work is made.
void appInstallShellHooks();
