// Structures read from and written to JSON by rule tables: a round trip through every kind,
// the writer's layout, Python's json as an outside judge, and malformed or hostile input.
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/json_reader.h"
#include "foundation/json_rules.h"
#include "foundation/json_writer.h"
#include "tests/support/test_support.h"

namespace {

struct Point {
    double x;
    double y;
};

// label is a separate heap string or null, so each element of an Item array has to give up its
// label before the array itself goes. The Point sits inside the record by value and needs no
// release.
struct Item {
    int32_t id;
    char* label;
    Point at;
};

// One field of every kind and array variant.
struct Everything {
    bool flag;
    int8_t small;
    int32_t medium;
    int64_t large;
    double real;
    float single;
    char* text;
    int8_t bytes[5];
    int32_t ints[3];
    int64_t longs[2];
    double reals[2];
    float floats[2];
    char* texts[2];
    int32_t grid[2][3];
    Point center;
    Point* pointer;
    Point* none;
    Point* fixedPoints[2];
    Item* items;
    uint64_t itemCount;
    Point** points;
    uint64_t pointCount;
    int32_t** boxed;
    uint64_t boxedCount;
    int8_t* smallList;
    uint64_t smallCount;
    int64_t* longList;
    uint64_t longCount;
    double* realList;
    uint64_t realCount;
    float* floatList;
    uint64_t floatCount;
    char** textList;
    uint64_t textCount;
    int32_t* empty;
    uint64_t emptyCount;
};

// The copy comes from malloc because freeEverything hands strings to std::free, whether they were
// made here or by the reader. text must not be null, since strlen reads it at once; an empty
// string still gives a one-byte block holding the NUL.
char* dup(const char* text) {
    char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

// Assigns the values into raw malloc memory, which is enough for the plain types used here but
// would not be for a type with a constructor. T may itself be a pointer, so calls nest: an outer
// call stores the blocks made by the inner ones, as points and boxed do.
template <typename T> T* newArray(std::initializer_list<T> values) {
    T* array = static_cast<T*>(std::malloc(values.size() * sizeof(T)));
    std::copy(values.begin(), values.end(), array);
    return array;
}

// Releases what the record points to but not the record, which lives on the caller's stack. It
// serves both the hand-built record and the one filled by the reader, so both must hold separate
// malloc blocks. Elements go before the array that holds them, and null pointers are harmless
// because std::free ignores them.
void freeEverything(Everything* e) {
    std::free(e->text);
    for (char* t : e->texts)
        std::free(t);
    std::free(e->pointer);
    std::free(e->none);
    // These pointers have no count beside them; an absent point is a null element, as index 0 is
    // in makeEverything.
    for (Point* p : e->fixedPoints)
        std::free(p);
    for (uint64_t i = 0; i < e->itemCount; i++)
        std::free(e->items[i].label);
    std::free(e->items);
    for (uint64_t i = 0; i < e->pointCount; i++)
        std::free(e->points[i]);
    std::free(e->points);
    // Every boxed number is an allocation of its own, so the pointers are freed one by one before
    // the array of pointers.
    for (uint64_t i = 0; i < e->boxedCount; i++)
        std::free(e->boxed[i]);
    std::free(e->boxed);
    std::free(e->smallList);
    std::free(e->longList);
    std::free(e->realList);
    std::free(e->floatList);
    for (uint64_t i = 0; i < e->textCount; i++)
        std::free(e->textList[i]);
    std::free(e->textList);
    std::free(e->empty);
}

// A filled record with values at the edges of their kinds.
Everything makeEverything() {
    Everything e;
    std::memset(&e, 0, sizeof e);
    e.flag = true;
    e.small = -1; // written as its byte 255
    e.medium = INT32_MIN;
    // The magnitude, 9223372036854775808, is one more than INT64_MAX, so the digits cannot be
    // gathered as a positive int64_t and negated afterwards.
    e.large = INT64_MIN;
    e.real = 0.1 + 0.2; // needs 17 digits
    e.single = 0.1f;
    e.text = dup("plain text");
    // The Python check sees these as unsigned bytes: -128 becomes 128 and -2 becomes 254, while
    // 127, 0 and 1 stay as they are.
    int8_t bytes[5] = {-128, 127, 0, 1, -2};
    std::memcpy(e.bytes, bytes, sizeof bytes);
    e.ints[0] = INT32_MAX;
    e.ints[1] = -5;
    e.ints[2] = 0;
    e.longs[0] = INT64_MAX;
    // This is 2^53 + 1. Passing through a double would round it to 9007199254740992, so equality
    // after the round trip shows that integers keep their own path.
    e.longs[1] = 9007199254740993; // not a double
    e.reals[0] = DBL_MAX;
    e.reals[1] = 4.9406564584124654e-324; // the smallest subnormal
    e.floats[0] = FLT_MAX;
    e.floats[1] = 1e-45f;
    e.texts[0] = dup("first");
    // An empty string has to come back as an empty string and not as null; EXPECT_STREQ tells the
    // two apart.
    e.texts[1] = dup("");
    int32_t grid[2][3] = {{1, 2, 3}, {-4, -5, -6}};
    std::memcpy(e.grid, grid, sizeof grid);
    e.center = Point{-0.5, 1e21};
    e.pointer = newArray<Point>({Point{3, 4}});
    e.none = nullptr;
    e.fixedPoints[0] = nullptr; // written null, and the next element keeps its position
    e.fixedPoints[1] = newArray<Point>({Point{5, 6}});
    // The second label is null, which the text shows as null and the reader has to turn back into
    // a null pointer.
    e.items = newArray<Item>({Item{1, dup("one"), Point{1, 1}}, Item{2, nullptr, Point{0, -2.5}}});
    e.itemCount = 2;
    e.points = newArray<Point*>({newArray<Point>({Point{7, 8}})});
    e.pointCount = 1;
    e.boxed = newArray<int32_t*>({newArray<int32_t>({42}), newArray<int32_t>({-42})});
    e.boxedCount = 2;
    e.smallList = newArray<int8_t>({-1, 100});
    e.smallCount = 2;
    e.longList = newArray<int64_t>({-3});
    e.longCount = 1;
    e.realList = newArray<double>({1.0 / 3, -2e-300});
    e.realCount = 2;
    e.floatList = newArray<float>({1.0f / 3});
    e.floatCount = 1;
    // Longer than the writer gathers at once.
    e.textList = newArray<char*>({dup(std::string(5000, 'w').c_str()), dup("back\\\"slash")});
    e.textCount = 2;
    // A null list with count 0 is written as [], not null, and reads back as a null pointer with
    // count 0.
    e.empty = nullptr;
    e.emptyCount = 0;
    return e;
}

// a is the built record and b the one read back. Floating-point values are compared exactly, since
// the text must carry enough digits to restore the same value. A failed ASSERT leaves this
// function but not the test that called it, so the caller still frees both records.
void expectSame(const Everything& a, const Everything& b) {
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.small, b.small);
    EXPECT_EQ(a.medium, b.medium);
    EXPECT_EQ(a.large, b.large);
    EXPECT_EQ(a.real, b.real);
    EXPECT_EQ(a.single, b.single);
    EXPECT_STREQ(a.text, b.text);
    EXPECT_EQ(0, std::memcmp(a.bytes, b.bytes, sizeof a.bytes));
    EXPECT_EQ(0, std::memcmp(a.ints, b.ints, sizeof a.ints));
    EXPECT_EQ(0, std::memcmp(a.longs, b.longs, sizeof a.longs));
    EXPECT_EQ(a.reals[0], b.reals[0]);
    EXPECT_EQ(a.reals[1], b.reals[1]);
    EXPECT_EQ(a.floats[0], b.floats[0]);
    EXPECT_EQ(a.floats[1], b.floats[1]);
    EXPECT_STREQ(a.texts[0], b.texts[0]);
    EXPECT_STREQ(a.texts[1], b.texts[1]);
    EXPECT_EQ(0, std::memcmp(a.grid, b.grid, sizeof a.grid));
    EXPECT_EQ(a.center.x, b.center.x);
    EXPECT_EQ(a.center.y, b.center.y);
    // Checked with ASSERT because the next line dereferences both pointers.
    ASSERT_TRUE(a.pointer && b.pointer);
    EXPECT_EQ(a.pointer->y, b.pointer->y);
    EXPECT_EQ(a.none, nullptr);
    EXPECT_EQ(b.none, nullptr);
    EXPECT_EQ(b.fixedPoints[0], nullptr);
    ASSERT_TRUE(b.fixedPoints[1]);
    EXPECT_EQ(a.fixedPoints[1]->y, b.fixedPoints[1]->y);
    // The counts must match before the loop, which indexes b by a's count. The lists below follow
    // the same pattern.
    ASSERT_EQ(a.itemCount, b.itemCount);
    for (uint64_t i = 0; i < a.itemCount; i++) {
        EXPECT_EQ(a.items[i].id, b.items[i].id);
        EXPECT_STREQ(a.items[i].label, b.items[i].label);
        EXPECT_EQ(a.items[i].at.y, b.items[i].at.y);
    }
    ASSERT_EQ(a.pointCount, b.pointCount);
    EXPECT_EQ(a.points[0]->x, b.points[0]->x);
    ASSERT_EQ(a.boxedCount, b.boxedCount);
    for (uint64_t i = 0; i < a.boxedCount; i++)
        EXPECT_EQ(*a.boxed[i], *b.boxed[i]);
    ASSERT_EQ(a.smallCount, b.smallCount);
    // The count serves directly as the byte length because the elements are int8_t.
    EXPECT_EQ(0, std::memcmp(a.smallList, b.smallList, a.smallCount));
    ASSERT_EQ(a.longCount, b.longCount);
    EXPECT_EQ(a.longList[0], b.longList[0]);
    ASSERT_EQ(a.realCount, b.realCount);
    for (uint64_t i = 0; i < a.realCount; i++)
        EXPECT_EQ(a.realList[i], b.realList[i]);
    ASSERT_EQ(a.floatCount, b.floatCount);
    EXPECT_EQ(a.floatList[0], b.floatList[0]);
    ASSERT_EQ(a.textCount, b.textCount);
    for (uint64_t i = 0; i < a.textCount; i++)
        EXPECT_STREQ(a.textList[i], b.textList[i]);
    EXPECT_EQ(b.emptyCount, 0u);
    EXPECT_EQ(b.empty, nullptr);
}

// The rules of Everything under one nameless top-level object, so the text is a JSON value.
OvJSONWorker* everythingRules() {
    OvJSONWorker* w = ovNewJSONWorker();
    // One set describes Point wherever it occurs. Its offsets count from the start of a Point, and
    // the rule that refers to the set supplies the place of that Point in the outer record.
    OvJSONRuleSet* point = ovNewJSONRuleSet(w);
    ovAddJSONRule(point, "x", ovNewJSONDoubleRule(offsetof(Point, x)));
    ovAddJSONRule(point, "y", ovNewJSONDoubleRule(offsetof(Point, y)));
    OvJSONRuleSet* item = ovNewJSONRuleSet(w);
    ovAddJSONRule(item, "id", ovNewJSONInt32Rule(offsetof(Item, id)));
    ovAddJSONRule(item, "label", ovNewJSONStringRule(offsetof(Item, label)));
    ovAddJSONRule(item, "at", ovNewJSONObjectRule(point, offsetof(Item, at)));
    OvJSONRuleSet* all = ovNewJSONRuleSet(w);
#define E(field) offsetof(Everything, field)
    ovAddJSONRule(all, "flag", ovNewJSONBoolRule(E(flag)));
    ovAddJSONRule(all, "small", ovNewJSONInt8Rule(E(small)));
    ovAddJSONRule(all, "medium", ovNewJSONInt32Rule(E(medium)));
    ovAddJSONRule(all, "large", ovNewJSONInt64Rule(E(large)));
    ovAddJSONRule(all, "real", ovNewJSONDoubleRule(E(real)));
    ovAddJSONRule(all, "single", ovNewJSONFloatRule(E(single)));
    ovAddJSONRule(all, "text", ovNewJSONStringRule(E(text)));
    ovAddJSONRule(all, "bytes", ovNewJSONFixedInt8ArrayRule(E(bytes), 5));
    ovAddJSONRule(all, "ints", ovNewJSONFixedInt32ArrayRule(E(ints), 3));
    ovAddJSONRule(all, "longs", ovNewJSONFixedInt64ArrayRule(E(longs), 2));
    ovAddJSONRule(all, "reals", ovNewJSONFixedDoubleArrayRule(E(reals), 2));
    ovAddJSONRule(all, "floats", ovNewJSONFixedFloatArrayRule(E(floats), 2));
    ovAddJSONRule(all, "texts", ovNewJSONFixedStringArrayRule(E(texts), 2));
    // The outer rule steps over 2 rows of sizeof(int32_t[3]), which is 12 bytes, and the inner
    // rule handles 3 numbers from offset 0 of a row. So grid[1][2] lies at 12 + 8 = 20 bytes from
    // the start of grid.
    ovAddJSONRule(all, "grid",
                  ovNewJSONFixedArrayRule(E(grid), 2, sizeof(int32_t[3]),
                                          ovNewJSONFixedInt32ArrayRule(0, 3)));
    ovAddJSONRule(all, "center", ovNewJSONObjectRule(point, E(center)));
    ovAddJSONRule(all, "pointer", ovNewJSONPointerObjectRule(E(pointer), sizeof(Point), point));
    ovAddJSONRule(all, "none", ovNewJSONPointerObjectRule(E(none), sizeof(Point), point));
    // The size given is that of the Point a pointer leads to, not that of the pointer. The element
    // rule has offset 0 because it applies to the Point itself.
    ovAddJSONRule(all, "fixedPoints",
                  ovNewJSONFixedPointerArrayRule(E(fixedPoints), 2, sizeof(Point),
                                                 ovNewJSONObjectRule(point, 0)));
    // The rule needs two offsets in the outer record, one for the pointer and one for the count,
    // and the size of an element as the step. Item's own rules then work from the start of each
    // element.
    ovAddJSONRule(all, "items",
                  ovNewJSONDynamicArrayRule(E(items), E(itemCount), sizeof(Item),
                                            ovNewJSONObjectRule(item, 0)));
    ovAddJSONRule(all, "points",
                  ovNewJSONDynamicPointerArrayRule(E(points), E(pointCount), sizeof(Point),
                                                   ovNewJSONObjectRule(point, 0)));
    // The element rule need not be an object: here each pointer leads to a lone int32_t, which
    // appears in the text as a bare number.
    ovAddJSONRule(all, "boxed",
                  ovNewJSONDynamicPointerArrayRule(E(boxed), E(boxedCount), sizeof(int32_t),
                                                   ovNewJSONInt32Rule(0)));
    ovAddJSONRule(all, "smallList", ovNewJSONDynamicInt8ArrayRule(E(smallList), E(smallCount)));
    ovAddJSONRule(all, "longList", ovNewJSONDynamicInt64ArrayRule(E(longList), E(longCount)));
    ovAddJSONRule(all, "realList", ovNewJSONDynamicDoubleArrayRule(E(realList), E(realCount)));
    ovAddJSONRule(all, "floatList", ovNewJSONDynamicFloatArrayRule(E(floatList), E(floatCount)));
    ovAddJSONRule(all, "textList", ovNewJSONDynamicStringArrayRule(E(textList), E(textCount)));
    ovAddJSONRule(all, "empty", ovNewJSONDynamicInt32ArrayRule(E(empty), E(emptyCount)));
#undef E
    OvJSONRuleSet* top = ovNewJSONRuleSet(w);
    // Without this wrapper the writer would put out a bare member list with no braces, which
    // json.loads refuses and in which the reader finds no keys.
    ovAddJSONRule(top, "", ovNewJSONObjectRule(all, 0));
    return w;
}

// Copies the bytes out before letting the buffer go, so the result does not depend on the buffer
// or the worker.
std::string writeText(OvJSONWorker* worker, const void* structure, bool multiline) {
    OvBuffer* buffer = ovWriteJSONFromStruct(worker, structure, multiline);
    std::string text = vexotest::bufferBytes(buffer);
    ovRelease(buffer);
    return text;
}

// Reads from an exactly sized heap copy, so the sanitizer sees any read past the NUL.
void readText(OvJSONWorker* worker, void* structure, const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    // The length leaves out the NUL. The input is freed right after this call, so strings left in
    // the structure have to be copies, and the comparisons in the tests rely on that.
    ovReadJSONIntoStruct(worker, structure, copy, text.size());
    std::free(copy);
}

// The script prints ok only after all its assertions hold, so any failure gives output other than
// "ok\n". f32 rounds a number to single precision before comparing: the writer may give a float
// just the digits it needs, and those read as a double need not equal the widened float.
const char* const pythonCheck = R"(import json, struct, sys
v = json.loads(sys.stdin.read())
f32 = lambda x: struct.unpack('<f', struct.pack('<f', x))[0]
assert v['flag'] is True and v['small'] == 255, v
assert v['medium'] == -2**31 and v['large'] == -2**63, v
assert v['real'] == 0.1 + 0.2, v['real']
assert f32(v['single']) == f32(0.1), v['single']
assert v['bytes'] == [128, 127, 0, 1, 254], v['bytes']
assert v['longs'] == [2**63 - 1, 9007199254740993], v['longs']
assert v['reals'] == [1.7976931348623157e308, 5e-324], v['reals']
assert v['texts'] == ['first', ''] and v['text'] == 'plain text'
assert v['grid'] == [[1, 2, 3], [-4, -5, -6]]
assert v['center'] == {'x': -0.5, 'y': 1e21} and v['none'] is None
assert v['fixedPoints'] == [None, {'x': 5, 'y': 6}]
assert v['items'][1] == {'id': 2, 'label': None, 'at': {'x': 0, 'y': -2.5}}, v['items']
assert v['boxed'] == [42, -42] and v['realList'] == [1/3, -2e-300]
assert v['textList'] == ['w' * 5000, 'back"slash'] and v['empty'] == []
print('ok')
)";

TEST(JSON, RoundTripOfEveryKindInBothLayouts) {
    OvJSONWorker* worker = everythingRules();
    Everything original = makeEverything();
    // The same record goes through both layouts, so whitespace must make no difference to what is
    // read.
    for (bool multiline : {false, true}) {
        std::string text = writeText(worker, &original, multiline);
        EXPECT_EQ(vexotest::runPython(pythonCheck, text), "ok\n") << text;

        Everything back;
        // The fields must start as zero: a pointer the reader leaves alone is then null, and
        // freeEverything can walk the record even after a failed read.
        std::memset(&back, 0, sizeof back);
        readText(worker, &back, text);
        expectSame(original, back);
        // Writing the record that was read must give the same text byte for byte, which also
        // covers fields that expectSame compares in part, such as pointer->x.
        EXPECT_EQ(writeText(worker, &back, multiline), text);
        freeEverything(&back);
    }
    freeEverything(&original);
    ovDeleteJSONWorker(worker);
}

// Numbers are written and read the same under a locale with a decimal comma.
TEST(JSON, NumbersIgnoreTheProcessLocale) {
    const char* commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    const char* chosen = nullptr;
    // setlocale returns null for a locale that is not installed. The first one that succeeds stays
    // in force for the writing and reading below.
    for (const char* name : commaLocales)
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    if (!chosen) GTEST_SKIP() << "no locale with a decimal comma installed";
    // This worker has no nameless rule, so it writes the two members without braces around them.
    OvJSONWorker* worker = ovNewJSONWorker();
    OvJSONRuleSet* point = ovNewJSONRuleSet(worker);
    ovAddJSONRule(point, "x", ovNewJSONDoubleRule(offsetof(Point, x)));
    ovAddJSONRule(point, "y", ovNewJSONDoubleRule(offsetof(Point, y)));
    Point p{2.5, -1234567.125};
    std::string text = writeText(worker, &p, false);
    Point back{0, 0};
    // Reading needs an enclosing object, so a second worker gets a nameless rule, and the braces
    // are added to the text by hand.
    OvJSONWorker* reader = ovNewJSONWorker();
    OvJSONRuleSet* inner = ovNewJSONRuleSet(reader);
    ovAddJSONRule(inner, "x", ovNewJSONDoubleRule(offsetof(Point, x)));
    ovAddJSONRule(inner, "y", ovNewJSONDoubleRule(offsetof(Point, y)));
    ovAddJSONRule(ovNewJSONRuleSet(reader), "", ovNewJSONObjectRule(inner, 0));
    readText(reader, &back, "{" + text + "}");
    // The locale belongs to the whole process, so it is put back before the checks, and later
    // tests run under "C" again.
    std::setlocale(LC_ALL, "C");
    // With the locale's comma, 2.5 would come out as 2,5, which JSON takes for two values. The
    // space at the end belongs to the compact layout.
    EXPECT_EQ(text, "\"x\" : 2.5, \"y\" : -1234567.125 ");
    EXPECT_EQ(back.x, 2.5);
    EXPECT_EQ(back.y, -1234567.125);
    ovDeleteJSONWorker(worker);
    ovDeleteJSONWorker(reader);
}

// Mixes a number, a nested record and a fixed array, the three shapes whose layout differs.
struct Small {
    int32_t a;
    Point p;
    int32_t v[2];
};

TEST(JSON, WriterLayout) {
    OvJSONWorker* worker = ovNewJSONWorker();
    OvJSONRuleSet* point = ovNewJSONRuleSet(worker);
    ovAddJSONRule(point, "x", ovNewJSONDoubleRule(offsetof(Point, x)));
    ovAddJSONRule(point, "y", ovNewJSONDoubleRule(offsetof(Point, y)));
    OvJSONRuleSet* top = ovNewJSONRuleSet(worker);
    ovAddJSONRule(top, "a", ovNewJSONInt32Rule(offsetof(Small, a)));
    ovAddJSONRule(top, "p", ovNewJSONObjectRule(point, offsetof(Small, p)));
    ovAddJSONRule(top, "v", ovNewJSONFixedInt32ArrayRule(offsetof(Small, v), 2));
    Small s{3, Point{1.5, -2}, {7, 8}};
    // Members of the bare top level start at column 0, and each container indents its contents by
    // two spaces. The comma stays on the line of the value before it, the last element has none,
    // and a double without a fraction is written as a whole number, so -2.0 gives -2.
    EXPECT_EQ(writeText(worker, &s, true), "\"a\" : 3,\n"
                                           "\"p\" : {\n"
                                           "  \"x\" : 1.5,\n"
                                           "  \"y\" : -2\n"
                                           "},\n"
                                           "\"v\" : [\n"
                                           "  7,\n"
                                           "  8\n"
                                           "]\n");
    // The same pieces in the same order, with one space where the other layout breaks the line,
    // including after the last value.
    EXPECT_EQ(writeText(worker, &s, false),
              "\"a\" : 3, \"p\" : { \"x\" : 1.5, \"y\" : -2 }, \"v\" : [ 7, 8 ] ");
    ovDeleteJSONWorker(worker);
}

// The program's own shape: a nameless top-level array of records that point to records.
struct View {
    Point center;
    Point* status;
};
// The array rule needs a structure that holds both the pointer and the count; the text shows
// neither, just the array.
struct Views {
    View* views;
    uint64_t count;
};

TEST(JSON, NamelessTopLevelArrayReadsBack) {
    OvJSONWorker* worker = ovNewJSONWorker();
    OvJSONRuleSet* point = ovNewJSONRuleSet(worker);
    ovAddJSONRule(point, "x", ovNewJSONDoubleRule(offsetof(Point, x)));
    ovAddJSONRule(point, "y", ovNewJSONDoubleRule(offsetof(Point, y)));
    OvJSONRuleSet* view = ovNewJSONRuleSet(worker);
    ovAddJSONRule(view, "center", ovNewJSONObjectRule(point, offsetof(View, center)));
    ovAddJSONRule(view, "status",
                  ovNewJSONPointerObjectRule(offsetof(View, status), sizeof(Point), point));
    ovAddJSONRule(ovNewJSONRuleSet(worker), "",
                  ovNewJSONDynamicArrayRule(offsetof(Views, views), offsetof(Views, count),
                                            sizeof(View), ovNewJSONObjectRule(view, 0)));
    // The writer merely reads the structure, so stack memory will do here. The records in back
    // come from the reader and have to be freed.
    Point status{0.25, 8};
    View list[2] = {{Point{1, 2}, &status}, {Point{-3, 4}, nullptr}};
    Views views{list, 2};
    std::string text = writeText(worker, &views, false);
    // status.y is 8.0 but is written as 8, so Python reads an integer and prints 8 instead of 8.0.
    EXPECT_EQ(vexotest::runPython("import json, sys\n"
                                  "v = json.loads(sys.stdin.read())\n"
                                  "print(len(v), v[0]['status']['y'], v[1]['status'])\n",
                                  text),
              "2 8 None\n");
    // The false count of 99 shows that the reader sets the count itself and does not add to what
    // it finds.
    Views back{nullptr, 99};
    readText(worker, &back, text);
    ASSERT_EQ(back.count, 2u);
    EXPECT_EQ(back.views[1].center.x, -3);
    ASSERT_NE(back.views[0].status, nullptr);
    EXPECT_EQ(back.views[0].status->x, 0.25);
    EXPECT_EQ(back.views[1].status, nullptr);
    // The pointed-to record goes first, since its address is stored in the array. The second
    // status is null and needs no release.
    std::free(back.views[0].status);
    std::free(back.views);
    ovDeleteJSONWorker(worker);
}

// What the reader makes of input, malformed or not: every case starts from the same
// record and checks the fields the text touches.
struct Sample {
    int32_t a;
    double b;
    float f;
    bool flag;
    int8_t small;
    int64_t big;
    char* s;
    int8_t five[5];
    int8_t afterFive; // no rule: shows that the fixed array stays within its count
    int32_t* list;
    uint64_t listCount;
    Point p;
    Point* ptr;
    Item* items;
    uint64_t itemCount;
};

// The same Point and Item rules as in everythingRules, under a record whose neighbouring fields
// reveal stray writes.
OvJSONWorker* sampleRules() {
    OvJSONWorker* w = ovNewJSONWorker();
    OvJSONRuleSet* point = ovNewJSONRuleSet(w);
    ovAddJSONRule(point, "x", ovNewJSONDoubleRule(offsetof(Point, x)));
    ovAddJSONRule(point, "y", ovNewJSONDoubleRule(offsetof(Point, y)));
    OvJSONRuleSet* item = ovNewJSONRuleSet(w);
    ovAddJSONRule(item, "id", ovNewJSONInt32Rule(offsetof(Item, id)));
    ovAddJSONRule(item, "label", ovNewJSONStringRule(offsetof(Item, label)));
    ovAddJSONRule(item, "at", ovNewJSONObjectRule(point, offsetof(Item, at)));
    OvJSONRuleSet* sample = ovNewJSONRuleSet(w);
#define S(field) offsetof(Sample, field)
    ovAddJSONRule(sample, "a", ovNewJSONInt32Rule(S(a)));
    ovAddJSONRule(sample, "b", ovNewJSONDoubleRule(S(b)));
    ovAddJSONRule(sample, "f", ovNewJSONFloatRule(S(f)));
    ovAddJSONRule(sample, "flag", ovNewJSONBoolRule(S(flag)));
    ovAddJSONRule(sample, "small", ovNewJSONInt8Rule(S(small)));
    ovAddJSONRule(sample, "big", ovNewJSONInt64Rule(S(big)));
    ovAddJSONRule(sample, "s", ovNewJSONStringRule(S(s)));
    ovAddJSONRule(sample, "five", ovNewJSONFixedInt8ArrayRule(S(five), 5));
    ovAddJSONRule(sample, "list", ovNewJSONDynamicInt32ArrayRule(S(list), S(listCount)));
    ovAddJSONRule(sample, "p", ovNewJSONObjectRule(point, S(p)));
    ovAddJSONRule(sample, "ptr", ovNewJSONPointerObjectRule(S(ptr), sizeof(Point), point));
    ovAddJSONRule(sample, "items",
                  ovNewJSONDynamicArrayRule(S(items), S(itemCount), sizeof(Item),
                                            ovNewJSONObjectRule(item, 0)));
    // A float rule under the name of the int32 one: the int32 rule comes first.
    ovAddJSONRule(sample, "a", ovNewJSONFloatRule(S(f)));
#undef S
    ovAddJSONRule(ovNewJSONRuleSet(w), "", ovNewJSONObjectRule(sample, 0));
    return w;
}

// Gives the fields values that the cases do not expect as results, so an untouched field is told
// apart from one set to zero. Pointers stay null and itemCount stays 0, because freeSample walks
// items by that count.
Sample freshSample() {
    Sample s;
    std::memset(&s, 0, sizeof s);
    s.a = -7;
    s.b = -7.5;
    s.f = -7.25f;
    s.flag = true;
    s.small = 9;
    s.big = -77;
    std::memset(s.five, 9, sizeof s.five);
    s.afterFive = 9;
    // No list backs this count. That does no harm, as freeSample releases list without looking at
    // listCount, and the case with an empty array must bring it down to 0.
    s.listCount = 99;
    s.p = Point{-1, -1};
    return s;
}

void freeSample(Sample* s) {
    std::free(s->s);
    std::free(s->list);
    std::free(s->ptr);
    for (uint64_t i = 0; i < s->itemCount; i++)
        std::free(s->items[i].label);
    std::free(s->items);
}

// All openers come first and then all closers: three levels of [ and ] give [[[]]]. With {"a": as
// the opener, the innermost object has a key but no value.
std::string nested(int levels, const char* open, const char* close) {
    std::string text;
    for (int i = 0; i < levels; i++)
        text += open;
    for (int i = 0; i < levels; i++)
        text += close;
    return text;
}

// Runs the texts in turn through one worker, each on a fresh record. Depth counts the outer object
// too: its brace and 30 brackets make the 31 levels that are read, and a 31st bracket stops the
// reading before "a". When the nesting inside list goes too deep, the 3 already gathered is kept
// and the 4 is lost.
TEST(JSON, ReaderCases) {
    const Sample untouched = freshSample();
    // A text is paired with a condition on the record after reading. For small, 255 is stored as
    // the byte -1, while 256 and -129 are refused and leave the 9. A number too small for a
    // double, such as 1e-400, counts as 0 and is not refused.
    struct Case {
        std::string text;
        std::function<bool(const Sample&)> check;
    } cases[] = {
        {R"({"a": 3, "b": 2.5})", [](const Sample& s) { return s.a == 3 && s.b == 2.5; }},
        {R"({"f": 3})", [](const Sample& s) { return s.f == 3.0f; }},
        {R"({"a": true, "flag": 0, "flag": 7})",
         [](const Sample& s) { return s.a == 1 && s.flag; }},
        {R"({"flag": 0.0, "small": false})", [](const Sample& s) { return !s.flag && !s.small; }},
        {R"({"b": -1.25e2, "f": +.5})", [](const Sample& s) { return s.b == -125 && s.f == 0.5f; }},
        {R"({"a": 2.9, "big": -2.9})", [](const Sample& s) { return s.a == 2 && s.big == -2; }},
        {R"({"b": 0.1, "big": 9007199254740993})",
         [](const Sample& s) { return s.b == 0.1 && s.big == 9007199254740993; }},
        {R"({"big": -9223372036854775808, "small": 255})",
         [](const Sample& s) { return s.big == INT64_MIN && s.small == -1; }},
        {R"({"big": 1e18})", [](const Sample& s) { return s.big == 1000000000000000000; }},
        // Members without rules pass by, whatever their values hold.
        {R"({"zz": {"a": 1, "q": [1, {"a": 2}]}, "q": [[3], {"b": 1}], "a": 5})",
         [](const Sample& s) { return s.a == 5 && s.b == -7.5; }},
        // Backslashes stay in the text with the byte after them.
        {R"({"s": "x\"y"})", [](const Sample& s) { return s.s && !std::strcmp(s.s, "x\\\"y"); }},
        {R"({"s": "a\\", "a": 1})",
         [](const Sample& s) { return s.s && !std::strcmp(s.s, "a\\\\") && s.a == 1; }},
        {R"({"five": [1, 2, 3, 4, 5, 6, 7], "a": 8})",
         [](const Sample& s) {
             // The values 6 and 7 lie past the fifth slot and are dropped, the neighbour keeps its
             // 9, and the member after the array is still read.
             return s.five[0] == 1 && s.five[4] == 5 && s.afterFive == 9 && s.a == 8;
         }},
        // Values of other kinds and nested containers still take their position.
        {R"({"five": [1, "x", [2], {"y": 3}, 5]})",
         [](const Sample& s) { return s.five[0] == 1 && s.five[1] == 9 && s.five[4] == 5; }},
        {R"({"list": []})", [](const Sample& s) { return s.listCount == 0 && !s.list; }},
        {R"({"list": [1, "x", 2.5, 1e300, true, [4], {"a": 5}, -3]})",
         [](const Sample& s) {
             // A dynamic list keeps just what converts: 1 stays, 2.5 is cut to 2, true becomes 1
             // and -3 stays. The string, 1e300 and both nested containers take no slot, which
             // leaves 4 elements.
             return s.listCount == 4 && s.list[0] == 1 && s.list[1] == 2 && s.list[2] == 1 &&
                    s.list[3] == -3;
         }},
        // Records made by the reader start zeroed.
        {R"({"ptr": {"x": 4}, "items": [{"id": 1}, {"label": "q"}]})",
         [](const Sample& s) {
             // The first item has no label and no position, and the second no id, so these fields
             // show the zeroed memory. A null label also lets freeSample release items whose text
             // never named one.
             return s.ptr && s.ptr->x == 4 && s.ptr->y == 0 && s.itemCount == 2 &&
                    !s.items[0].label && s.items[0].at.y == 0 && s.items[1].id == 0;
         }},
        {R"({"p": null, "p": 3})", [](const Sample& s) { return s.p.x == -1; }},
        // Numbers that do not fit their field leave it alone, and reading goes on.
        {R"({"a": 3000000000, "b": 4})", [](const Sample& s) { return s.a == -7 && s.b == 4; }},
        {R"({"a": -2147483649, "small": 256, "flag": 1e999})",
         [](const Sample& s) { return s.a == -7 && s.small == 9 && s.flag; }},
        {R"({"small": -129, "big": 9223372036854775808, "a": 1})",
         [](const Sample& s) { return s.small == 9 && s.big == -77 && s.a == 1; }},
        {R"({"big": 1e19, "b": 1e400, "f": 1e39, "a": 2})",
         [](const Sample& s) { return s.big == -77 && s.b == -7.5 && s.f == -7.25f && s.a == 2; }},
        {R"({"b": -1e400, "f": 3.4028235e38})",
         [](const Sample& s) { return s.b == -7.5 && s.f == FLT_MAX; }},
        {R"({"b": 1e-400, "a": 1e99999999999999999999})",
         [](const Sample& s) { return s.b == 0 && s.a == -7; }},
        {R"({"five": [1, 300, 3], "list": [1, 5000000000, 2]})",
         [](const Sample& s) {
             // Refused numbers act differently in the two arrays. In five, 300 keeps its slot, so
             // the old 9 stays and 3 lands at index 2. In list, 5000000000 is left out, so 2 moves
             // up to index 1 and the count is 2.
             return s.five[0] == 1 && s.five[1] == 9 && s.five[2] == 3 && s.listCount == 2 &&
                    s.list[1] == 2;
         }},
        // Text that ends inside a string ends there.
        {R"({"a": 1, "s": "abc\)", [](const Sample& s) { return s.a == 1 && !s.s; }},
        {R"({"a": 1, "s": "abc)", [](const Sample& s) { return s.a == 1 && !s.s; }},
        {R"({"a": 5)", [](const Sample& s) { return s.a == 5; }},
        {R"({"list": [1, 2)", [](const Sample& s) { return s.listCount == 2 && s.list[1] == 2; }},
        // A bracket of the wrong type closes the level it is in.
        {R"({"p": {"x": 1], "a": 4})", [](const Sample& s) { return s.p.x == 1 && s.a == 4; }},
        {R"({"a": 1}}, "b": 9})", [](const Sample& s) { return s.a == 1 && s.b == -7.5; }},
        {R"(]]}} x {"a": 6})", [](const Sample& s) { return s.a == 6; }},
        {R"({"a": nope, "b": 2})", [](const Sample& s) { return s.a == -7 && s.b == 2; }},
        {"", [](const Sample&) { return true; }},
        // 31 levels are read; one more stops the reading without growing the states.
        {R"({"zz": )" + nested(30, "[", "]") + R"(, "a": 1})",
         [](const Sample& s) { return s.a == 1; }},
        {R"({"b": 1, "zz": )" + nested(31, "[", "]") + R"(, "a": 1})",
         [](const Sample& s) { return s.b == 1 && s.a == -7; }},
        {R"({"list": [3, )" + nested(40, "{\"a\":", "}") + R"(, 4], "a": 1})",
         [](const Sample& s) { return s.listCount == 1 && s.list[0] == 3 && s.a == -7; }},
        {nested(5000, "[", "]") + R"({"a": 1})", [](const Sample& s) { return s.a == -7; }},
    };
    // One worker serves all the cases, so anything left over from a broken or too deeply nested
    // text would show up in the case after it.
    OvJSONWorker* worker = sampleRules();
    for (const Case& c : cases) {
        Sample s = freshSample();
        readText(worker, &s, c.text);
        EXPECT_TRUE(c.check(s)) << c.text;
        freeSample(&s);
    }
    // The worker reads on normally after a text that stopped it.
    Sample s = freshSample();
    readText(worker, &s, R"({"a": 12})");
    EXPECT_EQ(s.a, 12);
    // The text names no member but a, so the array must still hold its starting bytes.
    EXPECT_EQ(std::memcmp(&s.five, &untouched.five, sizeof s.five), 0);
    ovDeleteJSONWorker(worker);
}

// Calls the tokenizer directly, without rules or a structure, and compares the whole sequence of
// codes. Each expected list ends in the end token.
TEST(JSON, Tokens) {
    struct Case {
        const char* text;
        std::vector<int32_t> tokens; // up to and including the end
    } cases[] = {
        {R"({"k": [1, x], "n" : null})", {8, 6, 4, 15, 7, 2, 9, 1}},
        {R"(] } "s" , : @ true)", {12, 13, 5, 10, 11, 14, 3, 1}},
        {R"([}{"k":]})", {6, 13, 8, 12, 13, 1}}, // closers of the wrong type still close
        {R"({"k" "v"})", {8, 5, 13, 1}},         // a key without colon and value
        {"abc", {1}},                            // a word that runs into the end
    };
    OvJSONWorker* worker = ovNewJSONWorker();
    for (const Case& c : cases) {
        // ovNextJSONToken goes on from what the worker holds, so the position, the depth and the
        // lowest state are set anew for each text. The text is a literal and outlives the loop.
        worker->position = c.text;
        worker->depth = 0;
        worker->states[0] = OV_JSON_STATE_TOP;
        std::vector<int32_t> tokens;
        // The end token is stored before the test, so it is part of the result. The limit of 20,
        // well above the longest expected list of 8, turns a tokenizer that never reaches the end
        // into a failed comparison instead of an endless loop.
        do
            tokens.push_back(ovNextJSONToken(worker));
        while (tokens.back() != OV_JSON_TOKEN_END && tokens.size() < 20);
        EXPECT_EQ(tokens, c.tokens) << c.text;
    }
    ovDeleteJSONWorker(worker);
}

TEST(JSON, RulesAreFoundByKindAndNameAndFixedAtTheFirstUse) {
    OvJSONWorker* worker = ovNewJSONWorker();
    OvJSONRuleSet* set = ovNewJSONRuleSet(worker);
    OvJSONRule* number = ovNewJSONInt32Rule(offsetof(Small, a));
    // A rule may point straight at a field of a nested struct: p.x is written here as a plain
    // member named aa, with no object around it.
    OvJSONRule* other = ovNewJSONDoubleRule(offsetof(Small, p.x));
    ovAddJSONRule(set, "a", number);
    ovAddJSONRule(set, "aa", other);
    // A lookup has to match both kind and name, and the whole name at that: "a" does not find
    // "aa", and asking for a double named "a" gives null although an int32 rule has that name.
    EXPECT_EQ(ovFindJSONRule(set, OV_JSON_INT32, "a"), number);
    EXPECT_EQ(ovFindJSONRule(set, OV_JSON_DOUBLE, "a"), nullptr);
    EXPECT_EQ(ovFindJSONRule(set, OV_JSON_DOUBLE, "aa"), other);
    Small s{1, Point{2, 3}, {4, 5}};
    std::string before = writeText(worker, &s, false);
    EXPECT_EQ(before, "\"a\" : 1, \"aa\" : 2 ");
    // Added after the worker has been used, this rule changes nothing: the text below still lacks
    // "y" and equals the one written before.
    ovAddJSONRule(set, "y", ovNewJSONDoubleRule(offsetof(Small, p.y)));
    EXPECT_EQ(writeText(worker, &s, false), before);
    Small back{0, Point{0, 0}, {0, 0}};
    readText(worker, &back, R"("a" : 7)"); // a bare top level has no keys
    EXPECT_EQ(back.a, 0);
    ovDeleteJSONWorker(worker);
}

} // namespace
