// The tests' main: the runtime runs for the whole test program, and every test is one
// pass of the main loop (temporary memory is collected after each test).
#include <gtest/gtest.h>

#include "foundation/runtime.h"

namespace {

class PassPerTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { ovCollectGarbage(); }
};

} // namespace

int main(int argc, char** argv) {
    ovStartRuntime();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PassPerTest);
    int result = RUN_ALL_TESTS();
    ovStopRuntime();
    return result;
}
