// Vexo Graph's entry point: the application shell runs the whole program.
#include "app/app_shell_startup.h"

int main(int argc, char** argv) {
    return appShellMain(argc, argv);
}
