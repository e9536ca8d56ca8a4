/*
 * Gives the tests scratch files, shell commands and forked children to work with. The scratch
 * folder is made on first use and kept in one static object, whose destructor removes it when the
 * program exits. runPython stores its script and input there and runs them through runCommand. The
 * two fork helpers run a body in a child with a limit or fewer rights and read its exit status, so
 * the parent keeps its own.
 */
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"

namespace vexotest {

std::string dataPath(const std::string& name) { return std::string(VEXO_TEST_DATA_DIR) + "/" + name; }

namespace {
struct Scratch {
    std::string path;
    // The error code overload keeps a failed removal from throwing out of the destructor. Forked
    // children leave through _exit, which skips this, so the parent's folder survives them.
    ~Scratch() {
        if (!path.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    }
};
Scratch scratch;
} // namespace

std::string scratchDir() {
    if (scratch.path.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vexotest-XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        if (!made) {
            ADD_FAILURE() << "mkdtemp failed";
            // The kept path stays empty here, so /tmp is not removed at exit and the next call
            // tries again.
            return "/tmp";
        }
        scratch.path = made;
    }
    return scratch.path;
}

int runCommand(const std::string& command, std::string* output) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) text.append(chunk, n);
    int status = pclose(pipe);
    if (output) *output = text;
    // A shell ended by a signal gives -1, as a failed popen does; a command the shell cannot find
    // gives 127.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string runPython(const std::string& script, const std::string& input) {
    std::string dir = scratchDir();
    static int counter = 0;
    std::string scriptPath = dir + "/script" + std::to_string(counter) + ".py";
    // The counter moves on only here, so both names share a number: script0.py goes with
    // input0.bin.
    std::string inputPath = dir + "/input" + std::to_string(counter++) + ".bin";
    writeFile(scriptPath, script);
    writeFile(inputPath, input);
    std::string out;
    int rc = runCommand("python3 '" + scriptPath + "' < '" + inputPath + "'", &out);
    EXPECT_EQ(rc, 0) << "python3 failed on:\n" << script;
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string bufferBytes(OvBuffer* buffer) {
    std::string bytes(static_cast<size_t>(ovGetBufferLength(buffer)), '\0');
    ovCopyBufferBytes(buffer, bytes.data());
    return bytes;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool haveTool(const std::string& name) {
    return runCommand("command -v '" + name + "' >/dev/null 2>&1") == 0;
}

std::vector<std::string> visibleNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void runUnderFileSizeLimit(uint64_t bytes, const std::function<int()>& body, int* exitCode) {
    fflush(nullptr); // nothing buffered is written twice
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
        setrlimit(RLIMIT_FSIZE, &limit);
        // An exit status keeps only the low 8 bits: a body returning 256 is seen as 0.
        _exit(body());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    *exitCode = WEXITSTATUS(status);
}

std::string worldReadableFolder(const std::string& name) {
    std::string scratchFolder = scratchDir();
    std::string folder = scratchFolder + "/" + name;
    // mkdtemp makes the folder with mode 0700; 0711 lets others pass through without listing it.
    if (chmod(scratchFolder.c_str(), 0711) != 0) return "";
    // The umask cuts mkdir's mode (0755 under 077 becomes 0700), so chmod sets it again.
    if (mkdir(folder.c_str(), 0755) != 0 || chmod(folder.c_str(), 0755) != 0) return "";
    return folder;
}

void runWithoutRoot(const std::function<int()>& body, int* exitCode) {
    // Reserved: a body that returns 255 itself fails the test as still being root.
    constexpr int kStillRoot = 255;
    fflush(nullptr); // nothing buffered is written twice
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0) {
            // The user id goes last: without root's rights the groups could no longer be changed.
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
                _exit(kStillRoot);
            if (setuid(0) == 0) _exit(kStillRoot);
        }
        _exit(body());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    *exitCode = WEXITSTATUS(status);
    ASSERT_NE(*exitCode, kStillRoot) << "the child could not give up root's rights";
}

} // namespace vexotest
