// Scenarios that run in a child process of the test program: the toolkit's loop, start-up
// and shutdown happen once per process, so each scenario gets a fresh one. The child is the
// test program itself, started again with the scenario's name in the environment; its main
// runs the scenario instead of the tests and exits with what the scenario returns.
#pragma once
#include <string>
#include <vector>

namespace vexotest {

typedef int (*ChildScenario)();

// Registers a scenario under a name (from a static initialiser, see VEXO_CHILD_SCENARIO).
bool registerChildScenario(const char* name, ChildScenario scenario);

// In the child: runs the scenario named by the environment and answers true with its exit
// code; false in the test program itself.
bool runChildScenarioIfAsked(int* exitCode);

struct ChildResult {
    int status = -1;    // exit status, or 128 + signal number
    std::string output; // standard output
    std::string errors; // standard error
};

// Runs the scenario in a child with the extra environment entries ("NAME=value"); waits at
// most `seconds` (the child is killed then, and the status says so with signal 9). The
// ceiling is generous: a child of the sanitizer build on a loaded machine may itself wait
// for windows.
ChildResult runChildScenario(const std::string& name, const std::vector<std::string>& env = {},
                             int seconds = 300);

} // namespace vexotest

// Defines and registers a scenario: VEXO_CHILD_SCENARIO(Name) { ...; return 0; }
#define VEXO_CHILD_SCENARIO(name)                                                                  \
    static int childScenario_##name();                                                             \
    static const bool childScenarioRegistered_##name =                                             \
        vexotest::registerChildScenario(#name, childScenario_##name);                              \
    static int childScenario_##name()
