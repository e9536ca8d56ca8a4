// Typed preferences on the platform store. Within one process the store answers from
// memory, so what reaches the disk is checked by a second process: this test program runs
// itself again with one of the disabled tests below, pointed at the same config folder.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <unistd.h>

#include "foundation/runtime.h"
#include "foundation/string.h"
#include "tests/support/test_support.h"
#include "toolkit/preferences.h"
#include "toolkit/preferences_text.h"

namespace {

constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

// Each name is a separate config folder under the scratch directory, so stores of different tests
// do not mix.
std::string configDir(const char* name) {
    return vexotest::scratchDir() + "/" + name;
}

std::string storeFile(const char* name) {
    return configDir(name) + "/vexograph/vexograph.ini";
}

// The store of this process lives in config folder "parent"; it must be chosen before the
// first preference call binds the store to a folder.
struct ParentStore : ::testing::Environment {
    void SetUp() override {
        // A child already got its folder on the command line; setting it here would send it to the
        // parent's store.
        if (!std::getenv("VEXO_PREFS_CHILD"))
            setenv("XDG_CONFIG_HOME", configDir("parent").c_str(), 1);
    }
};
// Registered during static initialisation, so SetUp runs before the first test. The framework owns
// and deletes the object.
const auto* parentStore = ::testing::AddGlobalTestEnvironment(new ParentStore);

// Runs one disabled test of this program in a child process with its store in `folder`.
bool runChild(const char* folder, const char* test) {
    char self[4096];
    // readlink writes no terminator, so one byte is held back for the zero set below.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return false;
    self[n] = 0;
    // The child variable and the folder are set for this one command only. Disabled tests have to
    // be enabled explicitly, and stderr is merged so that a failing child's messages appear in the
    // parent's report.
    std::string command = "VEXO_PREFS_CHILD=1 XDG_CONFIG_HOME='" + configDir(folder) + "' '" +
                          self + "' --gtest_also_run_disabled_tests --gtest_filter='" + test +
                          "' 2>&1";
    std::string output;
    int status = vexotest::runCommand(command, &output);
    EXPECT_EQ(status, 0) << output;
    // A filter that matches nothing passes too: make sure the test really ran.
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
    // Callers may ignore this result, since the expectations above already record a failure in the
    // calling test.
    return status == 0;
}

// Takes over the string and deletes it after copying its text. Null becomes "(null)", so a missing
// string cannot pass for an empty one.
std::string stringValue(OvString* string) {
    std::string text = string ? ovGetStringUTF8Pointer(string) : "(null)";
    if (string) ovDelete(string);
    return text;
}

// The values that one process writes and the other reads back.
struct BoolCase {
    const char* key;
    bool value;
};
// False is stored as -1 and true as 1, which leaves the raw 0 free to mean unset.
const BoolCase boolCases[] = {{"boolTrue", true}, {"boolFalse", false}};

struct IntCase {
    const char* key;
    int64_t value;
};
// The lowest case is kInt64Min + 1 because kInt64Min itself is the stored form of 0.
const IntCase intCases[] = {
    {"intZero", 0},
    {"intOne", 1},
    {"intMinusOne", -1},
    {"intMax", kInt64Max},
    {"intMinPlusOne", kInt64Min + 1},
};

struct EnumCase {
    const char* key;
    uint32_t value;
};
// An enumeration is stored as its value plus one. The largest case therefore needs the raw value
// 4294967296, which would become 0, the mark for unset, if it were kept in 32 bits.
const EnumCase enumCases[] = {{"enumZero", 0}, {"enumSeven", 7}, {"enumMax", 0xFFFFFFFFu}};

struct DoubleCase {
    const char* key;
    double value;
};
// 0.1 and 1/3 have no exact binary form, and the largest and smallest values sit at the ends of
// the range, so too few digits in the text would show up as different bits.
const DoubleCase doubleCases[] = {
    {"doubleZero", 0.0},
    {"doubleTenth", 0.1},
    {"doubleThird", 1.0 / 3.0},
    {"doubleNegative", -2.5e-7},
    {"doubleLargest", std::numeric_limits<double>::max()},
    {"doubleSmallestSubnormal", std::numeric_limits<double>::denorm_min()},
    {"doubleInfinity", std::numeric_limits<double>::infinity()},
};

struct StringCase {
    const char* key;
    const char* value;
};
// Most of these hold characters that an ini file could take as syntax, or spaces and line breaks
// it could lose. The UTF-8 literal is split after \x9F because the e that follows is a hex digit
// and would be read as part of the escape.
const StringCase stringCases[] = {
    {"stringEmpty", ""},
    {"stringPlain", "hello"},
    {"stringUTF8", "Gr\xC3\xBC\xC3\x9F"
                   "e \xE6\x97\xA5\xE6\x9C\xAC"},
    {"stringIniSyntax", "a, b; c = d [e] \"f\" #g"},
    {"stringAtSign", "@Variant(x)"},
    {"stringLines", "one\ntwo\r\nthree\\"},
    {"stringPadded", "  padded  "},
    {"stringNumber", "12"},
};

// Keys whose names hold the store's group separators, and one that already looks encoded.
const StringCase keyCases[] = {
    {"windowSetup_a/b", "slash"},
    {"windowSetup_a\\b", "backslash"},
    {"windowSetup_a%2Fb", "percent"},
    {"windowSetup_/lead//double/", "slashes"},
};

// The setters report whether the stored value changed, so the true results expected here require
// keys that the store does not hold yet.
void writeRoundTripValues() {
    for (const auto& c : boolCases)
        EXPECT_TRUE(ovSetPreferencesBool(c.key, c.value)) << c.key;
    for (const auto& c : intCases)
        EXPECT_TRUE(ovSetPreferencesInt(c.key, c.value)) << c.key;
    for (const auto& c : enumCases)
        EXPECT_TRUE(ovSetPreferencesEnum(c.key, c.value)) << c.key;
    for (const auto& c : doubleCases)
        EXPECT_TRUE(ovSetPreferencesDouble(c.key, c.value)) << c.key;
    for (const auto& c : stringCases)
        EXPECT_TRUE(ovSetPreferencesString(c.key, c.value)) << c.key;
    for (const auto& c : keyCases)
        EXPECT_TRUE(ovSetPreferencesString(c.key, c.value)) << c.key;
}

// Checked in this process and again in the child, where every value comes from the file.
void expectRoundTripValues() {
    for (const auto& c : boolCases)
        EXPECT_EQ(ovGetPreferencesBool(c.key), c.value) << c.key;
    for (const auto& c : intCases)
        EXPECT_EQ(ovGetPreferencesInt(c.key), c.value) << c.key;
    for (const auto& c : enumCases)
        EXPECT_EQ(ovGetPreferencesEnum(c.key), c.value) << c.key;
    for (const auto& c : doubleCases) {
        double read = ovGetPreferencesDouble(c.key);
        // Comparing the bytes catches a difference in the last bit and tells 0.0 from -0.0, which
        // == would treat as equal.
        EXPECT_EQ(std::memcmp(&read, &c.value, sizeof read), 0) << c.key << " read " << read;
    }
    for (const auto& c : stringCases)
        EXPECT_EQ(stringValue(ovGetPreferencesString(c.key)), c.value) << c.key;
    for (const auto& c : keyCases)
        EXPECT_EQ(stringValue(ovGetPreferencesString(c.key)), c.value) << c.key;
    // The stored zeros are the encodings, not a raw 0 that would mean unset.
    EXPECT_EQ(ovReadPreferencesIntRaw("intZero"), kInt64Min);
    // NaN is unequal to itself, so it has to be tested with isnan.
    EXPECT_TRUE(std::isnan(ovReadPreferencesDoubleRaw("doubleZero")));
    EXPECT_EQ(ovReadPreferencesEnumRaw("enumZero"), 1);
    EXPECT_EQ(ovReadPreferencesBoolRaw("boolFalse"), -1);
    // A key nobody wrote reads as unset in every type.
    EXPECT_FALSE(ovGetPreferencesBool("neverWritten"));
    EXPECT_EQ(ovGetPreferencesInt("neverWritten"), 0);
    EXPECT_EQ(ovGetPreferencesDouble("neverWritten"), 0.0);
    // The raw reader gives null for a missing key, while the typed getter below turns that into an
    // empty string.
    EXPECT_EQ(ovNewPreferencesStringRaw("neverWritten"), nullptr);
    EXPECT_EQ(stringValue(ovGetPreferencesString("neverWritten")), "");
}

TEST(PreferencesStore, EveryTypeReachesTheFileAndReadsBackInAnotherProcess) {
    writeRoundTripValues();
    // At this point the values still come from memory; the child below repeats the same checks
    // from the file.
    expectRoundTripValues();
    // The child and the file checks see nothing of these writes until they are flushed.
    ovFlushPreferences();
    std::string file = vexotest::readFile(storeFile("parent"));
    EXPECT_NE(file.find("intZero=-9223372036854775808"), std::string::npos) << file;
    EXPECT_NE(file.find("doubleZero=nan"), std::string::npos) << file;
    EXPECT_NE(file.find("enumZero=1"), std::string::npos) << file;
    // The line break belongs to the search: it shows that 0.1 is written in its short form,
    // without a tail of further digits.
    EXPECT_NE(file.find("doubleTenth=0.1\n"), std::string::npos) << file;
    runChild("parent", "DISABLED_PreferencesChild.ReadsBackWhatTheParentWrote");
}

// The DISABLED_ prefix keeps this out of a normal run, where the parent's values would not be in
// place.
TEST(DISABLED_PreferencesChild, ReadsBackWhatTheParentWrote) {
    expectRoundTripValues();
}

// Writes are read back at once but reach the file together, at the flush or at exit.
TEST(PreferencesStore, WritesReachTheFileAtTheFlushOrAtTheExit) {
    EXPECT_TRUE(ovSetPreferencesInt("deferredFirst", 7));
    EXPECT_TRUE(ovSetPreferencesString("deferredSecond", "later"));
    // The unflushed value must already be visible to this process.
    EXPECT_EQ(ovGetPreferencesInt("deferredFirst"), 7);
    // The file is read before the flush to show that the two setters did not write it on their
    // own.
    std::string before = vexotest::readFile(storeFile("parent"));
    EXPECT_EQ(before.find("deferredFirst"), std::string::npos) << before;
    ovFlushPreferences();
    std::string after = vexotest::readFile(storeFile("parent"));
    EXPECT_NE(after.find("deferredFirst=7\n"), std::string::npos) << after;
    EXPECT_NE(after.find("deferredSecond=later\n"), std::string::npos) << after;

    // A process that never flushes still leaves its changes in the file when it exits.
    runChild("exiting", "DISABLED_PreferencesChild.WritesWithoutFlushing");
    std::string left = vexotest::readFile(storeFile("exiting"));
    EXPECT_NE(left.find("unflushed=3\n"), std::string::npos) << left;
}

// No flush may be added here, as the parent checks that ending the process is enough.
TEST(DISABLED_PreferencesChild, WritesWithoutFlushing) {
    EXPECT_TRUE(ovSetPreferencesInt("unflushed", 3));
}

// ---------------------------------------------------------------------------------------
// The typed encodings and their change results, on this process's store.

TEST(PreferencesTyped, BoolEncodingToggleAndForeignValues) {
    EXPECT_FALSE(ovTogglePreferencesBool("toggleUnset")); // never written: nothing happens
    EXPECT_EQ(ovReadPreferencesBoolRaw("toggleUnset"), 0);

    // Init returns the value in force afterwards: the default if nothing was stored, otherwise the
    // stored value.
    EXPECT_TRUE(ovInitPreferencesBool("boolInit", true));
    EXPECT_EQ(ovReadPreferencesBoolRaw("boolInit"), 1);
    EXPECT_TRUE(ovInitPreferencesBool("boolInit", false)); // a stored value wins
    // The setter returns whether something changed, not the new value: true over true gives false,
    // and the next line, false over true, gives true.
    EXPECT_FALSE(ovSetPreferencesBool("boolInit", true));
    EXPECT_TRUE(ovSetPreferencesBool("boolInit", false));
    EXPECT_EQ(ovReadPreferencesBoolRaw("boolInit"), -1);
    EXPECT_TRUE(ovTogglePreferencesBool("boolInit"));
    EXPECT_EQ(ovReadPreferencesBoolRaw("boolInit"), 1);

    // Another writer's 5 is set but not true: kept by init, read as false, toggled to true.
    ovWritePreferencesBoolRaw("boolFive", 5);
    EXPECT_FALSE(ovInitPreferencesBool("boolFive", true));
    EXPECT_EQ(ovReadPreferencesBoolRaw("boolFive"), 5);
    EXPECT_FALSE(ovGetPreferencesBool("boolFive"));
    EXPECT_TRUE(ovTogglePreferencesBool("boolFive"));
    EXPECT_EQ(ovReadPreferencesBoolRaw("boolFive"), 1);
}

TEST(PreferencesTyped, IntegerZeroAndRange) {
    // Writing 0 to an unset key counts as a change although the getter gives 0 before and after:
    // the raw value goes from 0 to kInt64Min. The second write of 0 finds it there and changes
    // nothing.
    EXPECT_TRUE(ovSetPreferencesInt("intRange", 0));
    EXPECT_EQ(ovReadPreferencesIntRaw("intRange"), kInt64Min);
    EXPECT_FALSE(ovSetPreferencesInt("intRange", 0));
    EXPECT_EQ(ovInitPreferencesInt("intRange", 5, 0, 10), 0); // the stored 0 is in range

    // Both bounds belong to the range: 10 in [0, 10] stays, while 11 becomes the default 5. A
    // stored 0 is checked as 0 and not as its raw form, so it stays where the range includes it
    // and is replaced in [1, 10].
    struct Case {
        int64_t stored, minimum, maximum, expected;
    } cases[] = {
        {11, 0, 10, 5},  {10, 0, 10, 10}, {-1, 0, 10, 5},
        {-3, -3, 3, -3}, {0, 1, 10, 5},   {kInt64Max, 0, kInt64Max, kInt64Max},
    };
    for (const auto& c : cases) {
        // One key serves all the cases, so this overwrites whatever the previous round left. Its
        // result is ignored because the value may or may not differ.
        ovSetPreferencesInt("intCase", c.stored);
        EXPECT_EQ(ovInitPreferencesInt("intCase", 5, c.minimum, c.maximum), c.expected)
            << c.stored << " in [" << c.minimum << ", " << c.maximum << "]";
        EXPECT_EQ(ovGetPreferencesInt("intCase"), c.expected) << "rewritten as the default";
    }
}

TEST(PreferencesTyped, EnumerationOffsetAndCount) {
    EXPECT_TRUE(ovSetPreferencesEnum("enumCount", 0));
    EXPECT_EQ(ovReadPreferencesEnumRaw("enumCount"), 1);
    EXPECT_FALSE(ovSetPreferencesEnum("enumCount", 0));
    // The arguments are the default 2 and the count 3, so 0, 1 and 2 are acceptable and the stored
    // 0 wins.
    EXPECT_EQ(ovInitPreferencesEnum("enumCount", 2, 3), 0u);

    // 4 is stored as 5. With a count of 3 it is out of range, so init returns the default 2 and
    // stores it as 3.
    ovSetPreferencesEnum("enumCount", 4);
    EXPECT_EQ(ovGetPreferencesEnum("enumCount"), 4u); // no range check on get
    EXPECT_EQ(ovInitPreferencesEnum("enumCount", 2, 3), 2u);
    EXPECT_EQ(ovReadPreferencesEnumRaw("enumCount"), 3);

    EXPECT_EQ(ovGetPreferencesEnum("enumUnset"), 0u);
    EXPECT_EQ(ovInitPreferencesEnum("enumUnset", 1, 3), 1u);
    // A raw value below 1 decodes to a huge value, never below a count.
    ovWritePreferencesEnumRaw("enumNegative", -4);
    // Raw -4 stands for -5, which is 4294967291 as an unsigned 32-bit value and so not below 3.
    EXPECT_EQ(ovInitPreferencesEnum("enumNegative", 1, 3), 1u);
    // Taking one from the lowest integer does not fit in 64 bits, so this checks the edge of the
    // decoding; the default must win here as well.
    ovWritePreferencesEnumRaw("enumMinimum", kInt64Min);
    EXPECT_EQ(ovInitPreferencesEnum("enumMinimum", 2, 3), 2u);
}

TEST(PreferencesTyped, DoubleZeroIsStoredAsNaN) {
    EXPECT_TRUE(ovSetPreferencesDouble("doubleSet", 0.0)); // nothing stored yet
    EXPECT_TRUE(std::isnan(ovReadPreferencesDoubleRaw("doubleSet")));
    EXPECT_EQ(ovGetPreferencesDouble("doubleSet"), 0.0);
    EXPECT_FALSE(ovSetPreferencesDouble("doubleSet", 0.0));
    // -0.0 equals 0.0 and counts as the zero already stored, so nothing changes.
    EXPECT_FALSE(ovSetPreferencesDouble("doubleSet", -0.0));
    EXPECT_TRUE(ovSetPreferencesDouble("doubleSet", 0.25));
    EXPECT_FALSE(ovSetPreferencesDouble("doubleSet", 0.25));
    EXPECT_EQ(ovInitPreferencesDouble("doubleSet", 1.0, 0.25, 5.0), 0.25); // bounds included

    // The stored 0.0 is a NaN in the store and has to be decoded before the range check, since NaN
    // fails every ordered comparison and would be replaced by 0.5. The upper bound 5.0 is kept,
    // while 5.000001 and infinity fall back to the default.
    struct Case {
        double stored, expected; // range [0, 5], default 0.5
    } cases[] = {{0.0, 0.0},
                 {5.0, 5.0},
                 {5.000001, 0.5},
                 {-0.1, 0.5},
                 {std::numeric_limits<double>::infinity(), 0.5}};
    for (const auto& c : cases) {
        ovSetPreferencesDouble("doubleCase", c.stored);
        EXPECT_EQ(ovInitPreferencesDouble("doubleCase", 0.5, 0.0, 5.0), c.expected) << c.stored;
        EXPECT_EQ(ovGetPreferencesDouble("doubleCase"), c.expected) << c.stored;
    }
    // A default of 0.0 goes to the store as NaN, not as the raw 0 of "unset".
    EXPECT_EQ(ovInitPreferencesDouble("doubleZeroDefault", 0.0, -1.0, 1.0), 0.0);
    EXPECT_TRUE(std::isnan(ovReadPreferencesDoubleRaw("doubleZeroDefault")));
}

TEST(PreferencesTyped, StringsCompareByteWise) {
    // The first init stores its default, so the second finds a value and its own default is not
    // used.
    EXPECT_EQ(stringValue(ovInitPreferencesString("stringInit", "Default")), "Default");
    EXPECT_EQ(stringValue(ovInitPreferencesString("stringInit", "Other")), "Default");
    EXPECT_FALSE(ovSetPreferencesString("stringInit", "Default"));
    // A difference in case alone is a change.
    EXPECT_TRUE(ovSetPreferencesString("stringInit", "default"));
    EXPECT_EQ(stringValue(ovGetPreferencesString("stringInit")), "default");
    // An empty text is a stored value, unlike no value at all.
    EXPECT_TRUE(ovSetPreferencesString("stringEmptySet", ""));
    EXPECT_FALSE(ovSetPreferencesString("stringEmptySet", ""));
    // The stored empty text wins over the default "x", which a missing key would have taken.
    EXPECT_EQ(stringValue(ovInitPreferencesString("stringEmptySet", "x")), "");
}

// ---------------------------------------------------------------------------------------
// Values another program or a person left in the file.

const char kHandWritten[] = "[General]\n"
                            "intText=ten\n"
                            "intTrailing=12abc\n"
                            "intFloat=3.5\n"
                            "intHuge=99999999999999999999\n"
                            "intList=1, 2\n"
                            "intPadded=\" 7 \"\n"
                            "intZeroText=0\n"
                            "intInRange=8\n"
                            "boolWord=true\n"
                            "boolFive=5\n"
                            "enumHex=0x2\n"
                            "doubleComma=\"0,5\"\n"
                            "doubleOverflow=1e999\n"
                            "doubleHex=0x1p-2\n"
                            "doubleNaNText=NaN\n"
                            "doubleExponent=2.5E-1\n";

// The file has to exist before a store is bound to its folder. This process is already bound to
// "parent", so a child is started on the prepared folder.
TEST(PreferencesStore, UnparsableStoredTextIsUnsetAndInitRewritesIt) {
    std::string dir = configDir("handwritten") + "/vexograph";
    ASSERT_EQ(vexotest::runCommand("mkdir -p '" + dir + "'"), 0);
    ASSERT_TRUE(vexotest::writeFile(dir + "/vexograph.ini", kHandWritten));
    runChild("handwritten", "DISABLED_PreferencesChild.InitsOverHandWrittenValues");
    // The child does not flush, so its replacements reach this file when it exits.
    std::string file = vexotest::readFile(dir + "/vexograph.ini");
    EXPECT_NE(file.find("intText=4\n"), std::string::npos) << file;
    EXPECT_NE(file.find("doubleComma=0.25\n"), std::string::npos) << file;
    // The 5 is a valid raw integer and counts as set, so init leaves it in the file.
    EXPECT_NE(file.find("boolFive=5\n"), std::string::npos) << file;
}

TEST(DISABLED_PreferencesChild, InitsOverHandWrittenValues) {
    // Text that is not one whole integer, or does not fit in 64 bits, counts as unset and takes
    // the default 4. The padded 7 is accepted without its spaces. A written 0 is the raw mark for
    // unset, so it also gives 4 although 0 lies in the range.
    struct IntCase {
        const char* key;
        int64_t expected; // init with default 4 in [-100, 100]
    } ints[] = {{"intText", 4},     {"intTrailing", 4}, {"intFloat", 4},
                {"intHuge", 4},     {"intList", 4},     {"intPadded", 7},
                {"intZeroText", 4}, {"intInRange", 8},  {"intMissing", 4}};
    for (const auto& c : ints) {
        EXPECT_EQ(ovInitPreferencesInt(c.key, 4, -100, 100), c.expected) << c.key;
        // The getter has to agree with init, which shows that the default was stored and not
        // merely returned.
        EXPECT_EQ(ovGetPreferencesInt(c.key), c.expected) << c.key;
    }
    EXPECT_TRUE(ovInitPreferencesBool("boolWord", true)); // "true" is no raw integer
    EXPECT_EQ(ovReadPreferencesBoolRaw("boolWord"), 1);
    EXPECT_FALSE(ovInitPreferencesBool("boolFive", true));
    // Hexadecimal is not accepted, so "0x2" is unset and the default 0 goes to the store as 1.
    EXPECT_EQ(ovInitPreferencesEnum("enumHex", 0, 3), 0u);
    EXPECT_EQ(ovReadPreferencesEnumRaw("enumHex"), 1);

    // The decimal comma, the overflowing exponent and the hexadecimal form are refused and give
    // the default. "NaN" does parse, stands for a stored 0.0 and lies in [0, 2], so it beats the
    // default.
    struct DoubleCase {
        const char* key;
        double expected; // init with default 0.25 in [0, 2]
    } doubles[] = {{"doubleComma", 0.25},
                   {"doubleOverflow", 0.25},
                   {"doubleHex", 0.25},
                   {"doubleNaNText", 0.0},
                   {"doubleExponent", 0.25}};
    for (const auto& c : doubles)
        EXPECT_EQ(ovInitPreferencesDouble(c.key, 0.25, 0.0, 2.0), c.expected) << c.key;
    EXPECT_EQ(ovReadPreferencesDoubleRaw("doubleExponent"), 0.25);
}

// ---------------------------------------------------------------------------------------
// The text forms themselves.

TEST(PreferencesText, NumbersParseWholeAndInTheCLocale) {
    // Spaces and tabs around the number are allowed, but not inside it, and a leading plus sign is
    // refused. 9223372036854775808 is one above the largest value and fails instead of being
    // clamped.
    struct IntCase {
        const char* text;
        bool ok;
        int64_t value;
    } ints[] = {
        {"0", true, 0},
        {"-9223372036854775808", true, kInt64Min},
        {"9223372036854775807", true, kInt64Max},
        {"9223372036854775808", false, 0},
        {" 42\t", true, 42},
        {"+1", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"1 2", false, 0},
        {"0x10", false, 0},
        {"1.0", false, 0},
    };
    for (const auto& c : ints) {
        // The marker -77 shows whether the output was touched: a failed parse must leave it as it
        // was.
        int64_t value = -77;
        EXPECT_EQ(ovParsePreferencesIntText(c.text, std::strlen(c.text), &value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -77) << c.text;
    }
    // Infinity is accepted when spelled out, but 1e999, which overflows to it, is refused. A comma
    // or trailing letter fails the whole text; the part before it is not used.
    struct DoubleCase {
        const char* text;
        bool ok;
        double value;
    } doubles[] = {
        {"0.5", true, 0.5},      {"-1e-3", true, -1e-3}, {"5", true, 5.0},
        {"0,5", false, 0},       {"1e999", false, 0},    {".5", true, 0.5},
        {"inf", true, HUGE_VAL}, {"0.5x", false, 0},     {"", false, 0},
    };
    for (const auto& c : doubles) {
        double value = -77;
        EXPECT_EQ(ovParsePreferencesDoubleText(c.text, std::strlen(c.text), &value), c.ok)
            << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -77) << c.text;
    }
    double nan = 0;
    EXPECT_TRUE(ovParsePreferencesDoubleText("nan", 3, &nan));
    EXPECT_TRUE(std::isnan(nan));
    // The length bounds the text: no terminator is needed.
    int64_t value = 0;
    // Only the first three characters count, so the digits after them must not be read.
    EXPECT_TRUE(ovParsePreferencesIntText("123456", 3, &value));
    EXPECT_EQ(value, 123);
}

TEST(PreferencesText, FormattingIgnoresACommaLocale) {
    // The text is copied because a later setlocale call may overwrite the string this pointer
    // refers to.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    // The locale may not be installed on the machine, in which case there is nothing to test
    // against.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    char check[16];
    // printf follows the locale, so the comma here proves that the setting took effect before the
    // calls below are judged.
    std::snprintf(check, sizeof check, "%.1f", 0.5);
    ASSERT_STREQ(check, "0,5") << "the comma locale is not in force";

    char text[OV_PREFERENCES_NUMBER_TEXT_SIZE];
    ovFormatPreferencesDouble(0.5, text);
    EXPECT_STREQ(text, "0.5");
    double value = 0;
    // A parser bound to this locale would stop at the point and read 2.
    EXPECT_TRUE(ovParsePreferencesDoubleText("2.75", 4, &value));
    EXPECT_EQ(value, 2.75);
    // The same must hold for a value that goes through the store and back.
    ovWritePreferencesDoubleRaw("doubleInCommaLocale", 1.5);
    EXPECT_EQ(ovReadPreferencesDoubleRaw("doubleInCommaLocale"), 1.5);
    // The locale belongs to the whole process, so the tests that run later need the old one back.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(PreferencesText, KeysEscapeSeparatorsAndPercent) {
    // The percent sign is escaped too, so that different keys stay different: "a/b" is stored as
    // a%2Fb, while a key already spelled a%2Fb becomes a%252Fb. Bytes above 0x7F pass through
    // unchanged.
    struct Case {
        const char* key;
        const char* stored;
    } cases[] = {{"plain", "plain"}, {"a/b", "a%2Fb"}, {"a\\b", "a%5Cb"},
                 {"100%", "100%25"}, {"", ""},         {"\xC3\xBC/", "\xC3\xBC%2F"}};
    for (const auto& c : cases) {
        char* stored = ovNewPreferencesStoreKey(c.key);
        EXPECT_STREQ(stored, c.stored);
        // The caller owns the stored key and gives it back with free.
        std::free(stored);
    }
}

} // namespace
