/*
 * Sets a benchmark program up once, pointing XDG_CONFIG_HOME at the scratch folder before the
 * preferences register.
 */
#include "bench/support/bench_modules.h"

#include <cstdlib>
#include <string>

#include "document/chunk.h"
#include "foundation/notifier.h"
#include "prefs_texts/app_preferences.h"

void benchSetUpModules(const char* name, bool notifier) {
    static bool done = false;
    // The first call decides: after one without a notifier, a later request adds none.
    if (done) return;
    done = true;
    std::string folder = std::string("/tmp/vexo_") + name + "_XXXXXX";
    if (mkdtemp(folder.data())) setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    prefsRegisterAll();
    chunkModuleInit(16);
    if (notifier) ovSetCurrentNotifier(ovNewNotifier());
}
