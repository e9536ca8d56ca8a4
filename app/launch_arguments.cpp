// Paths of the files named on the command line.
#include "app/launch_arguments.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/string.h"

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/*
 * A malformed escape stays as it is written.
 */
std::string percentDecoded(const char* text) {
    std::string out;
    for (const char* p = text; *p; p++) {
        // Each digit is read only after the character before it matched, so a text ending in "%"
        // or "%4" is never read past its terminator.
        int high = p[0] == '%' ? hexValue(p[1]) : -1;
        int low = high >= 0 ? hexValue(p[2]) : -1;
        if (low >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A; the loop's own step passes the third
            // character.
            out.push_back(static_cast<char>(high * 16 + low));
            p += 2;
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

bool startsWithNoCase(const char* text, const char* prefix) {
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

/*
 * "file:/p", "file:///p" and "file://localhost/p" name the local file /p; other hosts none.
 */
bool localPathOfURL(const char* url, std::string* path) {
    // Skips "file:", which the caller must already have matched.
    const char* rest = url + 5;
    if (rest[0] == '/' && rest[1] == '/') {
        rest += 2;
        const char* slash = std::strchr(rest, '/');
        if (!slash) return false;
        std::string host(rest, size_t(slash - rest));
        if (!host.empty() && strcasecmp(host.c_str(), "localhost") != 0) return false;
        rest = slash;
    }
    if (rest[0] != '/') return false;
    // The query is cut before decoding, so an escaped "%3F" stays in the file name as a question
    // mark.
    std::string withoutQuery(rest, std::strcspn(rest, "?#"));
    *path = percentDecoded(withoutQuery.c_str());
    // A decoded "%00" would end the path early when it is formatted as a C string, so it is
    // refused.
    return !path->empty() && path->find('\0') == std::string::npos;
}

} // namespace

OvString* appNewLaunchPath(const char* argument) {
    if (!argument || !*argument) return nullptr;
    std::string path;
    if (startsWithNoCase(argument, "file:")) {
        if (!localPathOfURL(argument, &path)) return nullptr;
    } else if (argument[0] == '/') {
        path = argument;
    } else {
        // With a null buffer getcwd allocates the result, which has to be freed here.
        char* cwd = getcwd(nullptr, 0);
        if (!cwd) return nullptr;
        path = cwd;
        std::free(cwd);
        // The root folder already ends in a slash.
        if (path.empty() || path.back() != '/') path.push_back('/');
        path += argument;
    }
    return ovNewStringWithFormat("%s", path.c_str());
}
