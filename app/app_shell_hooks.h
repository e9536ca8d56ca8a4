// The application shell's side of the editor's hooks (editor/shell_hooks.h) and of the
// symbol renderer's (document/symbol_image.h).
#pragma once

// Installs the shell's tables; at start-up, before any work is made.
void appInstallShellHooks();
