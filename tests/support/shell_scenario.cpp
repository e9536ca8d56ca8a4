#include "tests/support/shell_scenario.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/app_commands.h"
#include "app/app_shell_startup.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/gpu_painting.h"
#include "toolkit/application.h"

namespace vexotest {

namespace {

bool ran = false; // a scenario that never ran must not pass
std::function<void()> scenario;
uint32_t startEngine = 0;

void preStartup(void* arg) {
    appShellPreStartup(arg);
    prefsSetGraphicsEngine(startEngine);
}

void postStartup(void* arg) {
    appShellPostStartup(arg);
    QTimer::singleShot(0, [] {
        scenario();
        if (ovIsApplicationRunning()) appQuit();
    });
}

} // namespace

int runShellScenario(const std::function<void()>& steps, uint32_t engine) {
    // Mesa unloads its OpenGL driver at exit, and the leak checker then cannot name the
    // driver that keeps its memory to the end; held here, it stays loaded and nameable.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    setenv("VK_ICD_FILENAMES", kLavapipeIcd, 1); // the same pixels on every machine
    int argc = 1;
    char name[] = "vexograph";
    char* argv[] = {name, nullptr};
    void* application = ovNewQtApplication(argc, argv);
    appShellSetLaunchFiles(nullptr, 0);
    ovSetApplicationHooks(vexoQtApplicationHooks());
    scenario = [steps] {
        ran = true;
        steps();
    };
    startEngine = engine;
    ovStartApplication(preStartup, postStartup, appShellCleanup, nullptr);
    ovSetApplicationHooks(nullptr);
    ovDeleteQtApplication(application);
    if (!ran) std::fprintf(stderr, "the scenario never ran\n");
    return ran ? shellFailures : 100;
}

} // namespace vexotest
