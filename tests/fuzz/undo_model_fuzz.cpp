// The model of undo driven by the input: every byte chooses the next operation of a session
// on a new work and its values, and the session must end exact (see tests/support/undo_model.h).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/chunk.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "prefs_texts/app_preferences.h"
#include "tests/fuzz/layer_fuzz_checks.h"
#include "toolkit/application.h"
#include "tests/support/undo_model.h"

namespace {

// Works write the grid preferences: they go to a scratch folder, in memory where the system
// has one (each write is synced to disk).
void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    char inMemory[] = "/dev/shm/vexo_undo_fuzz_XXXXXX";
    char onDisk[] = "/tmp/vexo_undo_fuzz_XXXXXX";
    const char* folder = mkdtemp(inMemory);
    if (!folder) folder = mkdtemp(onDisk);
    if (folder) setenv("XDG_CONFIG_HOME", folder, 1);
    ovStartRuntime();
    chunkModuleInit(16);
    // The application record starts the translator and the notifier the works need.
    ovNewApplicationRecord();
    prefsRegisterAll();
}

// One byte per choice (two for a choice among more than 256); zeros once the input is used.
struct InputChoice {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint32_t operator()(uint32_t n) {
        uint32_t v = next();
        if (n > 256) v = v << 8 | next();
        return v % n;
    }
    uint32_t next() { return at < size ? data[at++] : 0; }
    bool dry() const { return at >= size; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    InputChoice choose{data, size};
    {
        vexotest::UndoModelSession<InputChoice> session(choose, vexotest::UNDO_MODEL_ALL);
        std::string failure;
        fuzzcheck::require(session.run(1000, &failure));
    }
    ovRunNotifier();
    ovCollectGarbage();
    return 0;
}
