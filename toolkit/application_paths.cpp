// Where the installation and the user's data live. The program is installed as
// <prefix>/bin/vexograph with its resources in <prefix>/share/vexograph; a build tree runs
// the same way from its own folder.
#include <cstdlib>
#include <cstring>
#include <limits.h>
#include <unistd.h>

#include "toolkit/application.h"

namespace {

/*
 * The executable's own path, as the kernel knows it; the folder two levels up is the
 * prefix. Without /proc (or for a path at the root) the prefix is the current folder.
 */
OvString* newPrefix() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ovNewStringWithFormat(".");
    path[length] = 0;
    for (int level = 0; level < 2; level++) {
        char* slash = std::strrchr(path, '/');
        if (!slash || slash == path) return ovNewStringWithFormat("%s", level ? "/" : ".");
        *slash = 0;
    }
    return ovNewStringWithFormat("%s", path);
}

bool isGiven(const char* text) {
    return text && text[0];
}

} // namespace

OvString* ovNewBundlePath() {
    return newPrefix();
}

OvString* ovNewResourcePath(const char* subdirectory, const char* name, const char* extension) {
    OvString* path = newPrefix();
    ovAppendStringFormat(path, "/share/vexograph");
    if (isGiven(subdirectory)) ovAppendStringFormat(path, "/%s", subdirectory);
    if (name) ovAppendStringFormat(path, "/%s", name);
    if (name && isGiven(extension)) ovAppendStringFormat(path, ".%s", extension);
    return path;
}

/*
 * The XDG data folder ($XDG_DATA_HOME, else ~/.local/share) holds what a user's programs
 * keep for themselves.
 */
OvString* ovNewApplicationSupportPath() {
    OvString* name = ovNewApplicationName();
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    OvString* path;
    if (isGiven(dataHome)) {
        path = ovNewStringWithFormat("%s%c%s%c", dataHome, '/', ovGetStringUTF8Pointer(name), '/');
    } else {
        const char* home = std::getenv("HOME");
        path = ovNewStringWithFormat("%s/.local/share%c%s%c", isGiven(home) ? home : "", '/',
                                     ovGetStringUTF8Pointer(name), '/');
    }
    ovDelete(name);
    return path;
}
