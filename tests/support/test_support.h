// Helpers shared by the tests: paths, scratch folders and running outside tools.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct OvBuffer;

namespace vexotest {

// A path inside tests/data.
std::string dataPath(const std::string& name);

// A fresh, empty scratch folder for this test program, removed at exit.
std::string scratchDir();

// Runs a command through /bin/sh; returns its exit status and fills `output` with what
// it printed on standard output (when given).
int runCommand(const std::string& command, std::string* output = nullptr);

// Runs the Python program `script` with `input` on its standard input; returns what it
// printed.
// Fails the current test when python3 exits with an error.
std::string runPython(const std::string& script, const std::string& input = "");

// The whole content of a file ("" when it cannot be read).
std::string readFile(const std::string& path);

// The bytes a buffer holds (the buffer stays the caller's).
std::string bufferBytes(OvBuffer* buffer);

// Writes bytes to a file; returns false on failure.
bool writeFile(const std::string& path, const std::string& bytes);

// True when the program `name` is on PATH.
bool haveTool(const std::string& name);

// The names in a folder that do not start with a dot, sorted.
std::vector<std::string> visibleNamesIn(const std::string& folder);

// Runs `body` in a forked child whose files may grow to `bytes` at the most, SIGXFSZ
// ignored so that a write beyond it fails with EFBIG as on a full disk; `exitCode` gets what
// `body` returned. Fails the current test when the child cannot be made or does not exit.
void runUnderFileSizeLimit(uint64_t bytes, const std::function<int()>& body, int* exitCode);

// The user and group id of "nobody", whom root's children become to be refused as a user is.
constexpr uint32_t kNobody = 65534;

// A fresh folder `name` in the scratch folder that every user can reach and read (the scratch
// folder is opened for passing through); "" when it cannot be made.
std::string worldReadableFolder(const std::string& name);

// Runs `body` in a forked child as an ordinary user: as root, the child becomes nobody, for
// whom the file system's permissions hold (root's are ignored); otherwise as the user itself.
// `exitCode` gets what `body` returned. Fails the current test when the child cannot be made,
// cannot give up root or does not exit.
void runWithoutRoot(const std::function<int()>& body, int* exitCode);

} // namespace vexotest
