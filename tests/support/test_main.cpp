// The tests' main: the runtime runs for the whole test program, and every test is one
// pass of the main loop (temporary memory is collected after each test).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/runtime.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

class PassPerTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { ovCollectGarbage(); }
};

} // namespace

int main(int argc, char** argv) {
    // A child started for one scenario runs only that scenario, in a process of its own; it
    // starts the runtime itself (as the program does) and inherits the parent's folders.
    int childStatus = 0;
    if (vexotest::runChildScenarioIfAsked(&childStatus)) return childStatus;
    // No test ever reads or writes the user's own settings: the preferences live in a
    // scratch folder of the test program. Child processes that a test starts inherit the
    // folder the test chose (the marker keeps them from choosing their own).
    if (!std::getenv("VEXO_TEST_CONFIG")) {
        std::string config = vexotest::scratchDir() + "/config";
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("VEXO_TEST_CONFIG", "1", 1);
    }
    ovStartRuntime();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PassPerTest);
    int result = RUN_ALL_TESTS();
    ovStopRuntime();
    return result;
}
