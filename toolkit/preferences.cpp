/*
 * Translates typed settings to and from raw store values in which 0 is reserved for a key without
 * a value. Init functions read the raw value, decode and check it, and write the encoded default
 * when it is missing or unacceptable. Setters compare with what is stored and skip the write when
 * nothing would change. Plain getters write nothing and check no range, so code that needs a valid
 * value calls the init function first.
 */
#include "toolkit/preferences.h"

#include <cmath>
#include <limits>

#include "foundation/string.h"

namespace {

// Stands in for a real 0. The smallest int64 itself therefore cannot be kept: it decodes to 0.
constexpr int64_t kStoredZero = std::numeric_limits<int64_t>::min();

int64_t encodeBool(bool value) {
    return value ? 1 : -1;
}

int64_t encodeInt(int64_t value) {
    return value == 0 ? kStoredZero : value;
}

int64_t decodeInt(int64_t raw) {
    return raw == kStoredZero ? 0 : raw;
}

int64_t encodeEnum(uint32_t value) {
    // Widened before the addition, so 4294967295 becomes 4294967296 instead of wrapping to 0, the
    // mark for a missing value.
    return static_cast<int64_t>(value) + 1;
}

/*
 * Computed in unsigned arithmetic: a raw value of the smallest int64 must not overflow.
 */
uint32_t decodeEnum(int64_t raw) {
    // Keeps the low 32 bits: raw 3 gives 2, and raw 4294967298 gives 1.
    return static_cast<uint32_t>(static_cast<uint64_t>(raw) - 1);
}

double encodeDouble(double value) {
    // Negative zero compares equal to 0.0 and is kept as NaN too, so its sign is lost.
    return value == 0.0 ? std::numeric_limits<double>::quiet_NaN() : value;
}

double decodeDouble(double raw) {
    return std::isnan(raw) ? 0.0 : raw;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Bool.

/*
 * Any non-zero raw value counts as set, so a value other than 1 and -1 written by someone
 * else is kept as it is and reads as false.
 */
bool ovInitPreferencesBool(const char* key, bool defaultValue) {
    int64_t raw = ovReadPreferencesBoolRaw(key);
    if (raw != 0) return raw == 1;
    ovWritePreferencesBoolRaw(key, encodeBool(defaultValue));
    return defaultValue;
}

bool ovGetPreferencesBool(const char* key) {
    return ovReadPreferencesBoolRaw(key) == 1;
}

bool ovSetPreferencesBool(const char* key, bool value) {
    int64_t raw = encodeBool(value);
    if (ovReadPreferencesBoolRaw(key) == raw) return false;
    ovWritePreferencesBoolRaw(key, raw);
    return true;
}

bool ovTogglePreferencesBool(const char* key) {
    int64_t raw = ovReadPreferencesBoolRaw(key);
    if (raw == 0) return false;
    // Whatever is stored other than 1 reads as false, so it flips to true: -1 and 5 both become 1.
    bool value = raw != 1;
    ovWritePreferencesBoolRaw(key, encodeBool(value));
    return value;
}

// ---------------------------------------------------------------------------------------
// Integer.

int64_t ovInitPreferencesInt(const char* key, int64_t defaultValue, int64_t minimum,
                             int64_t maximum) {
    int64_t raw = ovReadPreferencesIntRaw(key);
    if (raw != 0) {
        int64_t value = decodeInt(raw);
        // With a range of 1 to 10 and a default of 4, a stored 20 is overwritten by 4. The default
        // itself is not checked against the range.
        if (minimum <= value && value <= maximum) return value;
    }
    ovWritePreferencesIntRaw(key, encodeInt(defaultValue));
    return defaultValue;
}

int64_t ovGetPreferencesInt(const char* key) {
    return decodeInt(ovReadPreferencesIntRaw(key));
}

bool ovSetPreferencesInt(const char* key, int64_t value) {
    int64_t raw = encodeInt(value);
    // Setting 0 on a missing key still writes, since the encoded zero differs from raw 0.
    if (ovReadPreferencesIntRaw(key) == raw) return false;
    ovWritePreferencesIntRaw(key, raw);
    return true;
}

// ---------------------------------------------------------------------------------------
// Enumeration.

/*
 * A raw 0 decodes to 4294967295, which no count exceeds, so a missing value falls to the
 * default without a test of its own.
 */
uint32_t ovInitPreferencesEnum(const char* key, uint32_t defaultValue, uint32_t count) {
    uint32_t value = decodeEnum(ovReadPreferencesEnumRaw(key));
    if (value < count) return value;
    ovWritePreferencesEnumRaw(key, encodeEnum(defaultValue));
    return defaultValue;
}

uint32_t ovGetPreferencesEnum(const char* key) {
    int64_t raw = ovReadPreferencesEnumRaw(key);
    // Without this test a missing key would decode to 4294967295 instead of 0.
    return raw == 0 ? 0 : decodeEnum(raw);
}

bool ovSetPreferencesEnum(const char* key, uint32_t value) {
    int64_t raw = encodeEnum(value);
    if (ovReadPreferencesEnumRaw(key) == raw) return false;
    ovWritePreferencesEnumRaw(key, raw);
    return true;
}

// ---------------------------------------------------------------------------------------
// Double.

double ovInitPreferencesDouble(const char* key, double defaultValue, double minimum,
                               double maximum) {
    double raw = ovReadPreferencesDoubleRaw(key);
    // NaN differs from 0.0, so a stored zero passes this test. It must be decoded before the range
    // check, because comparisons with NaN are false and would reject it.
    if (raw != 0.0) {
        double value = decodeDouble(raw);
        if (minimum <= value && value <= maximum) return value;
    }
    ovWritePreferencesDoubleRaw(key, encodeDouble(defaultValue));
    return defaultValue;
}

double ovGetPreferencesDouble(const char* key) {
    return decodeDouble(ovReadPreferencesDoubleRaw(key));
}

/*
 * Compared after decoding, so that setting 0.0 over a stored NaN is no change; a raw 0.0
 * means nothing is stored, which always writes.
 */
bool ovSetPreferencesDouble(const char* key, double value) {
    double raw = ovReadPreferencesDoubleRaw(key);
    // A NaN passed as the value equals nothing, so it is written each time and later decodes to
    // 0.0.
    if (raw != 0.0 && decodeDouble(raw) == value) return false;
    ovWritePreferencesDoubleRaw(key, encodeDouble(value));
    return true;
}

// ---------------------------------------------------------------------------------------
// String.

OvString* ovInitPreferencesString(const char* key, const char* defaultValue) {
    OvString* stored = ovNewPreferencesStringRaw(key);
    // Any stored text is accepted, even an empty one; only a missing key takes the default.
    if (stored) return stored;
    // The text is passed as an argument, not as the format, so percent signs in it stay literal.
    OvString* copy = ovNewStringWithFormat("%s", defaultValue);
    ovWritePreferencesStringRaw(key, copy);
    return copy;
}

OvString* ovGetPreferencesString(const char* key) {
    OvString* stored = ovNewPreferencesStringRaw(key);
    return stored ? stored : ovNewString();
}

bool ovSetPreferencesString(const char* key, const char* text) {
    OvString* stored = ovNewPreferencesStringRaw(key);
    // A missing key counts as different, so setting an empty text on it still writes.
    bool same = stored && ovEqualStringToUTF8CString(stored, text, true);
    if (stored) ovDelete(stored);
    if (same) return false;
    OvString* value = ovNewStringWithFormat("%s", text);
    // Frees the copy if the write fails; on the normal path the explicit delete below does it.
    OvOnFailure dropValue{[&] { ovDelete(value); }};
    ovWritePreferencesStringRaw(key, value);
    ovDelete(value);
    return true;
}
