// The application shell in the test's own process, as the program's entry runs it: the real
// start-up through the toolkit's start, then a scenario one turn after post-start-up, then
// the quit. For child scenarios (the start happens once per process); checks count their
// failures in shellFailures.
#pragma once
#include <cstdint>
#include <functional>

namespace vexotest {

inline int shellFailures = 0; // checks of the scenario that failed

// Runs the shell with the engine stored before the start reads it and the steps after
// post-start-up; the number of failed checks, or 100 when the steps never ran.
int runShellScenario(const std::function<void()>& steps, uint32_t engine = 0);

} // namespace vexotest
