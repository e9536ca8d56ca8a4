// Numbers printed without a formatter must have exactly the digits of "%f" and "%d".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "foundation/number_text.h"
#include "tests/support/random_document.h"

namespace {

// Builds the string from the returned length, so the comparison covers the length as well and does
// not depend on a terminating zero.
std::string fixedText(double value) {
    char out[kFixedTextSize];
    return std::string(out, static_cast<size_t>(ovPrintFixed(out, value)));
}

// The reference text. snprintf cuts what does not fit, so the buffer is larger than the one under
// test. The longest finite value needs 317 characters: a sign, 309 digits, the point and six
// places.
std::string printedFixed(double value) {
    char out[kFixedTextSize + 16];
    std::snprintf(out, sizeof out, "%f", value);
    return out;
}

TEST(NumberText, FixedHasTheDigitsOfPrintf) {
    // The eighths of a sixteenth are exact ties at the sixth decimal: 1/128 is 0.0078125 and goes
    // to the even 0.007812, while 3/128 is 0.0234375 and goes to 0.023438. Decimal literals such
    // as 0.0000015 only look like ties, because the nearest double lies a little to one side.
    const double edges[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            0.5,
                            2.5,
                            1e-7,
                            5e-7,
                            -5e-7,
                            4.9999999e-7,
                            0.0000015,
                            0.0000025,
                            1.0 / 128,
                            3.0 / 128,
                            -5.0 / 128,
                            0.1234565,
                            0.1234575,
                            123456.0000005,
                            1e15 + 0.3,
                            9007199254740993.0,
                            1e300,
                            -1.7976931348623157e308,
                            2.2250738585072014e-308,
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            -std::numeric_limits<double>::quiet_NaN(),
                            999999.9999995,
                            -999999.9999995,
                            // Where the whole part gains a digit, and past 9999.
                            9.9999995,
                            -99.9999995,
                            999.9999994,
                            999.9999995,
                            -1000.0000005,
                            9999.9999994,
                            9999.9999995,
                            -9999.9999995,
                            10000.0,
                            // Either side of where the exact integer arithmetic gives way.
                            8796093022207.9990234375,
                            8796093022208.0,
                            -8796093022208.5,
                            std::nextafter(8796093022208.0, 0.0),
                            std::ldexp(1.0, -21),
                            std::ldexp(1.0, -22)};
    // Comparing texts and not numbers lets NaN match itself and tells -0.0 from 0.0.
    for (double v : edges)
        EXPECT_EQ(fixedText(v), printedFixed(v)) << v;
    // Random values of every size, and halves at the sixth decimal (k + 0.5) / 1e6 with their
    // neighbours, which round one way or the other by the exact binary value.
    vexotest::SeededRandom random{21};
    double recent[100] = {};
    for (int i = 0; i < 200000; i++) {
        // Random bits copied into a double reach every exponent, and with them subnormals,
        // infinities and NaNs, which a random number from a range would hardly ever give. A
        // failure prints the bits because the rounded value would not identify the input.
        uint64_t bits = random.next();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        EXPECT_EQ(fixedText(any), printedFixed(any)) << bits;
        // Printed again among others, a value keeps its digits and lends them to no other.
        if (i >= 100) {
            // This slot was last written 100 rounds ago, and from round 100 on every slot is
            // filled. The read comes before the round stores its own value in the same slot.
            double again = recent[i % 100];
            EXPECT_EQ(fixedText(again), printedFixed(again)) << again;
        }
        // The shift leaves 53 bits, as many as a double holds exactly, so only the power of two
        // changes the size.
        double scaled = std::ldexp(static_cast<double>(random.next() >> 11),
                                   -static_cast<int>(random.below(80))) *
                        (random.below(2) ? 1 : -1);
        EXPECT_EQ(fixedText(scaled), printedFixed(scaled)) << scaled;
        // The alternative is a multiple of 1/8 from a small set, so equal values come back often
        // among the wide random ones.
        recent[i % 100] = random.below(2) ? scaled : static_cast<double>(random.below(2000)) / 8;
        double half = (static_cast<double>(random.below(100000000)) + 0.5) / 1e6;
        for (double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e9), -half})
            EXPECT_EQ(fixedText(v), printedFixed(v)) << v;
        // Stops after the first round that fails, or one fault could print hundreds of thousands
        // of messages.
        if (HasFailure()) break;
    }
}

// Fewer places, as the status line shows positions: "%.f" and "%.1f".
TEST(NumberText, FewerPlacesHaveTheDigitsOfPrintf) {
    vexotest::SeededRandom random{7};
    for (int i = 0; i < 100000 && !HasFailure(); i++) {
        // Quarters are exact in binary and give true ties for both settings: 2.5 prints as "2"
        // without places, and 0.25 prints as "0.2" with one.
        double half = (static_cast<double>(random.below(2000000)) - 1000000.0) * 0.25;
        // A 53-bit whole number divided by 2 to the 40th is below 8192, so the values run from
        // -4096 to just under 4096.
        double any = std::ldexp(static_cast<double>(random.next() >> 11), -40) - 4096.0;
        for (double v : {half, any, -0.0, 0.05, 0.25, -0.45})
            for (int places : {0, 1}) {
                char out[kFixedTextSize], printed[kFixedTextSize + 16];
                std::snprintf(printed, sizeof printed, "%.*f", places, v);
                EXPECT_EQ(std::string(out, static_cast<size_t>(ovPrintFixedPlaces(out, v, places))),
                          printed)
                    << v << " " << places;
            }
    }
}

TEST(NumberText, IntegerHasTheDigitsOfPrintf) {
    vexotest::SeededRandom random{4};
    // INT64_MIN has no positive counterpart in 64 bits, so printing it by negating the signed
    // value first would overflow.
    const int64_t edges[] = {0, -1, 1, 9, 10, -10, INT32_MIN, INT32_MAX, INT64_MIN, INT64_MAX};
    auto check = [](int64_t v) {
        char out[32], printed[32];
        std::snprintf(printed, sizeof printed, "%lld", static_cast<long long>(v));
        EXPECT_EQ(std::string(out, static_cast<size_t>(ovPrintInteger(out, v))), printed);
    };
    for (int64_t v : edges)
        check(v);
    // A random 64-bit value is almost always about 19 digits long. Shifting it right by a random
    // number of bits gives short numbers too, and the signed shift keeps negative ones negative.
    for (int i = 0; i < 100000; i++)
        check(static_cast<int64_t>(random.next()) >> random.below(64));
}

} // namespace
