#include <charconv>
#include <cmath>
#include <cstdint>

#include "foundation/json_reader.h"

namespace {

// Where a worker reads on once the nesting grew too deep: the end of any text.
const char stoppedText[] = "";

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/*
 * Decimal order of magnitude of digits [from, end): the count of integer digits from the
 * first non-zero one, or minus the zeros after the point before the first non-zero
 * fraction digit. Only needed to tell an overflow from an underflow.
 */
int64_t magnitude(const unsigned char* intStart, const unsigned char* intEnd,
                  const unsigned char* fracStart, const unsigned char* fracEnd) {
    for (const unsigned char* p = intStart; p < intEnd; p++)
        if (*p != '0') return intEnd - p;
    for (const unsigned char* p = fracStart; p < fracEnd; p++)
        if (*p != '0') return -(p - fracStart);
    return 0;
}

/*
 * A number: optional sign, digits, optionally "." and digits, optionally "e" or "E", a sign
 * and exponent digits. The double is correctly rounded; an integer without point and
 * exponent is also kept exactly when it fits 64 bits, so that large int64 values survive.
 * A number beyond the double range becomes infinite (and is stored nowhere), one below it
 * becomes zero.
 */
const unsigned char* scanNumber(OvJSONWorker* worker, const unsigned char* p) {
    const unsigned char* start = p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        p++;
    }
    const unsigned char* intStart = p;
    while (isDigit(*p))
        p++;
    const unsigned char* intEnd = p;
    const unsigned char* fracStart = p;
    const unsigned char* fracEnd = p;
    bool hasPoint = false;
    if (*p == '.') {
        hasPoint = true;
        fracStart = ++p;
        while (isDigit(*p))
            p++;
        fracEnd = p;
    }
    const unsigned char* mantissaEnd = p;
    const unsigned char* expStart = p;
    const unsigned char* expEnd = p;
    bool expNegative = false;
    if (*p == 'e' || *p == 'E') {
        p++;
        if (*p == '+' || *p == '-') expNegative = *p++ == '-';
        expStart = p;
        while (isDigit(*p))
            p++;
        expEnd = p;
    }
    bool hasExponent = expEnd > expStart;

    worker->integerExact = false;
    worker->lastInteger = 0;
    worker->lastNumber = 0.0;
    if (intEnd == intStart && fracEnd == fracStart) {
        // A sign or point without digits counts as zero.
        worker->integerExact = true;
        worker->lastNumber = negative ? -0.0 : 0.0;
        return p;
    }

    if (!hasPoint && !hasExponent) {
        uint64_t value = 0;
        bool fits = true;
        for (const unsigned char* d = intStart; d < intEnd && fits; d++) {
            uint64_t digit = *d - '0';
            if (value > (UINT64_MAX - digit) / 10)
                fits = false;
            else
                value = value * 10 + digit;
        }
        if (fits && value <= (negative ? uint64_t{1} << 63 : uint64_t{INT64_MAX})) {
            worker->integerExact = true;
            worker->lastInteger =
                negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
        }
    }

    // from_chars takes no "+"; a "-" it reads itself.
    const char* from = reinterpret_cast<const char*>(negative ? start : intStart);
    const char* to = reinterpret_cast<const char*>(hasExponent ? expEnd : mantissaEnd);
    double value = 0.0;
    std::from_chars_result result = std::from_chars(from, to, value);
    if (result.ec == std::errc::result_out_of_range) {
        int64_t exponent = 0;
        for (const unsigned char* d = expStart; d < expEnd; d++)
            if (exponent < 1000000000) exponent = exponent * 10 + (*d - '0');
        if (expNegative) exponent = -exponent;
        bool overflow = magnitude(intStart, intEnd, fracStart, fracEnd) + exponent > 0;
        value = overflow ? HUGE_VAL : 0.0;
        if (negative) value = -value;
    }
    worker->lastNumber = value;
    return p;
}

} // namespace

/*
 * One token per call; keys, skipped commas and the colon after a key are consumed on the
 * way. The state of each level decides what a string is (a key only where the object
 * expects one) and which closing bracket matches. The key stays readable while the member's
 * value is being tokenized and is dropped when the next token starts outside a member.
 */
int32_t ovNextJSONToken(OvJSONWorker* worker) {
    const auto* p = reinterpret_cast<const unsigned char*>(worker->position);
    uint32_t* states = worker->states;
    int32_t token;
    for (;;) {
        while (*p >= 1 && *p <= 32)
            p++;
        uint32_t state = states[worker->depth];
        if (state != OV_JSON_STATE_KEY_READ && state != OV_JSON_STATE_VALUE) {
            worker->lastKey = "";
            worker->lastKeyLength = 0;
        }
        unsigned char c = *p;
        if (c == 0) {
            token = OV_JSON_TOKEN_END;
        } else if (isDigit(c) || c == '+' || c == '-' || c == '.') {
            p = scanNumber(worker, p);
            token = OV_JSON_TOKEN_NUMBER;
        } else if (isLetter(c)) {
            const unsigned char* word = p;
            while (isLetter(*p))
                p++;
            auto is = [&](const char* name, int64_t length) {
                if (p - word != length) return false;
                for (int64_t i = 0; i < length; i++)
                    if (word[i] != static_cast<unsigned char>(name[i])) return false;
                return true;
            };
            if (is("false", 5) || is("true", 4)) {
                token = OV_JSON_TOKEN_BOOL;
                worker->lastInteger = word[0] == 't';
                worker->integerExact = true;
            } else if (is("null", 4)) {
                token = OV_JSON_TOKEN_NULL;
            } else {
                token = *p == 0 ? OV_JSON_TOKEN_END : OV_JSON_TOKEN_WORD;
            }
        } else if (c == '[' || c == '{') {
            if (worker->depth + 1 >= OV_JSON_NESTING_STATES) {
                // Deeper than the states reach: the rest of the text is not read.
                p = reinterpret_cast<const unsigned char*>(stoppedText);
                token = OV_JSON_TOKEN_END;
            } else {
                p++;
                states[++worker->depth] = c == '[' ? OV_JSON_STATE_ARRAY : OV_JSON_STATE_KEY;
                token = c == '[' ? OV_JSON_TOKEN_ARRAY_START : OV_JSON_TOKEN_OBJECT_START;
            }
        } else if (c == ']' || c == '}') {
            p++;
            if (worker->depth == 0) {
                token = c == ']' ? OV_JSON_TOKEN_STRAY_BRACKET : OV_JSON_TOKEN_STRAY_BRACE;
            } else {
                uint32_t closed = states[worker->depth--];
                if (c == ']')
                    token = closed == OV_JSON_STATE_ARRAY ? OV_JSON_TOKEN_ARRAY_END
                                                          : OV_JSON_TOKEN_STRAY_BRACKET;
                else
                    token = closed == OV_JSON_STATE_KEY ? OV_JSON_TOKEN_OBJECT_END
                                                        : OV_JSON_TOKEN_STRAY_BRACE;
                if (states[worker->depth] == OV_JSON_STATE_VALUE)
                    states[worker->depth] = OV_JSON_STATE_KEY;
            }
        } else if (c == '"') {
            const unsigned char* text = ++p;
            // A backslash travels with the byte after it, unless that is the end.
            while (*p != 0 && *p != '"')
                p += (*p == '\\' && p[1] != 0) ? 2 : 1;
            if (*p == 0) {
                token = OV_JSON_TOKEN_END;
            } else {
                const auto* start = reinterpret_cast<const char*>(text);
                auto length = static_cast<uint64_t>(p - text);
                p++;
                if (state == OV_JSON_STATE_KEY) {
                    worker->lastKey = start;
                    worker->lastKeyLength = length;
                    states[worker->depth] = OV_JSON_STATE_KEY_READ;
                    continue;
                }
                worker->lastString = start;
                worker->lastStringLength = length;
                token = OV_JSON_TOKEN_STRING;
            }
        } else if (c == ':') {
            p++;
            if (state == OV_JSON_STATE_KEY_READ) {
                states[worker->depth] = OV_JSON_STATE_VALUE;
                continue;
            }
            token = OV_JSON_TOKEN_COLON;
        } else if (c == ',') {
            p++;
            if (state == OV_JSON_STATE_ARRAY || state == OV_JSON_STATE_KEY) continue;
            token = OV_JSON_TOKEN_COMMA;
        } else {
            p++;
            token = OV_JSON_TOKEN_OTHER;
        }
        break;
    }
    bool value = token == OV_JSON_TOKEN_NUMBER || token == OV_JSON_TOKEN_BOOL ||
                 token == OV_JSON_TOKEN_NULL || token == OV_JSON_TOKEN_STRING ||
                 token == OV_JSON_TOKEN_WORD;
    if (value && states[worker->depth] == OV_JSON_STATE_VALUE)
        states[worker->depth] = OV_JSON_STATE_KEY;
    worker->position = reinterpret_cast<const char*>(p);
    worker->token = token;
    return token;
}
