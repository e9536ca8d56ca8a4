// The files named on the command line: paths made absolute, file: URLs decoded, and what
// names no local file refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "app/launch_arguments.h"
#include "foundation/string.h"

namespace {

TEST(LaunchArguments, PathsAndURLsBecomeAbsolutePaths) {
    char* cwd = getcwd(nullptr, 0);
    std::string here = cwd;
    free(cwd);
    struct Case {
        const char* argument;
        std::string path; // "" for none
    };
    const Case cases[] = {
        {"/home/a/b.vexo", "/home/a/b.vexo"},
        {"b.vexo", here + "/b.vexo"},
        {"sub/c d.vexo", here + "/sub/c d.vexo"},
        {"file:///home/a/b%20c.vexo", "/home/a/b c.vexo"},
        {"FILE:///x/%C3%A9.vexo", "/x/\xC3\xA9.vexo"},
        {"file://localhost/x/y.vexo", "/x/y.vexo"},
        {"file:/x/y.vexo", "/x/y.vexo"},
        {"file:///x/a%zz.vexo", "/x/a%zz.vexo"}, // a malformed escape stays as written
        {"file:///x/y.vexo?query#part", "/x/y.vexo"},
        {"file://otherhost/x/y.vexo", ""},
        {"file:relative.vexo", ""},
        {"file:///x/%00.vexo", ""}, // no path holds a NUL
        {"", ""},
    };
    for (const Case& c : cases) {
        OvString* path = appNewLaunchPath(c.argument);
        if (c.path.empty()) {
            EXPECT_EQ(path, nullptr) << c.argument;
        } else {
            ASSERT_NE(path, nullptr) << c.argument;
            EXPECT_EQ(std::string(ovGetStringUTF8Pointer(path)), c.path) << c.argument;
        }
        if (path) ovDelete(path);
    }
    EXPECT_EQ(appNewLaunchPath(nullptr), nullptr);
}

} // namespace
