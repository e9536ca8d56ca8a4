// Stored preference texts from a file anybody may edit: parsing must never misread or
// overrun, and whatever parses must be written back as text that reads as the same value.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "toolkit/preferences_text.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// Reverses the store key encoding, which must give back the key exactly.
std::string decodeKey(const char* stored) {
    std::string out;
    for (const char* p = stored; *p; p++) {
        if (*p == '%') {
            check(p[1] && p[2]);
            out += static_cast<char>(std::strtol(std::string(p + 1, 2).c_str(), nullptr, 16));
            p += 2;
        } else {
            check(*p != '/' && *p != '\\');
            out += *p;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that reading past the given length is caught.
    char* text = static_cast<char*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(text, data, size);
    char formatted[OV_PREFERENCES_NUMBER_TEXT_SIZE];

    int64_t integer = 0;
    if (ovParsePreferencesIntText(text, size, &integer)) {
        size_t length = ovFormatPreferencesInt(integer, formatted);
        check(length < sizeof formatted && formatted[length] == 0);
        int64_t again = 0;
        check(ovParsePreferencesIntText(formatted, length, &again) && again == integer);
    }

    double real = 0;
    if (ovParsePreferencesDoubleText(text, size, &real)) {
        size_t length = ovFormatPreferencesDouble(real, formatted);
        check(length < sizeof formatted && formatted[length] == 0);
        double again = 0;
        check(ovParsePreferencesDoubleText(formatted, length, &again));
        if (std::isnan(real))
            check(std::isnan(again));
        else
            check(std::memcmp(&again, &real, sizeof real) == 0);
    }

    std::string key(text, size);
    key = key.substr(0, key.find('\0'));
    char* stored = ovNewPreferencesStoreKey(key.c_str());
    check(decodeKey(stored) == key);
    std::free(stored);
    std::free(text);
    return 0;
}
