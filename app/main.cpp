// Vexo Graph's entry point.
//
// The application shell (windows, palette, menus) is not part of this build yet: until
// it is, the program starts and stops the foundation runtime, says so and exits.
#include <cstdio>

#include "app/app_shell_hooks.h"
#include "foundation/runtime.h"

int main(int, char**) {
    ovStartRuntime();
    appInstallShellHooks();
    std::printf("Vexo Graph %s (build %s)\n", VEXO_VERSION_STRING, VEXO_BUILD_STRING);
    std::printf("The drawing window is not part of this build yet; this build provides the\n"
                "program's libraries and their tests (scripts/test.sh runs them).\n");
    ovStopRuntime();
    return 0;
}
