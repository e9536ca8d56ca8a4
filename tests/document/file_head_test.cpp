// The file head: what the writer puts first, how the reader tells documents, encodings and
// versions apart, the messages with their lines and texts, and what a fatal head leaves alone.
#include "tests/document/text_format_test_support.h"

#include "document/export_settings.h"
#include "document/grid_settings.h"

using namespace fmt;

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new fmt::Environment);

TEST(FileHead, WrittenHeadIsTokenProbeAndVersionFive) {
    Document* d = documentCreate(nullptr);
    std::string file = writeDocument(d);
    EXPECT_EQ(file.substr(0, 28),
              std::string("DAVOROVAROVU") + "ASCU" + "\n" + "Version 5\n" + "\n");
    documentDestroy(d);
}

// A short edge in a Layer section: how it comes back tells which version read it (version
// 4 turns flags 0x21 into two slender turned heads).
const std::string kVersionProbe = "\nSection Settings\nRightHandedCoordSys 1\nEnd Section\n"
                                  "\nSection Layer\nChunk 0 0\nEdge\nStartJoin 0 0\nEndJoin 2 0\n"
                                  "Flags 33\nEnd Edge\nEnd Chunk\nEnd Section\n";

struct HeadCase {
    const char* name;
    std::string file;
    std::vector<Msg> messages;
    int headsOfEdge; // the start head of the edge read, -1 for no edge
};

std::string binaryHead(const char* probe, uint8_t b0, uint8_t b1) {
    std::string s = std::string("DAVOROVAROVU") + probe;
    s += static_cast<char>(b0);
    s += static_cast<char>(b1);
    return s;
}

const std::vector<HeadCase>& headCases() {
    static const std::vector<HeadCase> cases = {
        {"CurrentVersion", kHead + kVersionProbe, {}, 0},
        {"KeyWithoutCaseAndVersionFour", "DAVOROVAROVUASCU\nvErSiOn 4\n" + kVersionProbe, {}, 2},
        {"VersionLineAfterEmptyLines",
         "DAVOROVAROVUASCU\r\n\r\n  \r\nVersion 4\r\n" + kVersionProbe,
         {},
         2},
        {"NewerVersionIsReadAsText",
         "DAVOROVAROVUASCU\nVersion 6\n" + kVersionProbe,
         {{READ_MESSAGE_NEWER_VERSION, 2, "", false}},
         0},
        // A key without number is version 0, which the text reader reads like version 4.
        {"VersionKeyWithoutNumber", "DAVOROVAROVUASCU\nVersion\n" + kVersionProbe, {}, 2},
        {"MissingVersionLineIsReadAsFive",
         "DAVOROVAROVUASCU\nRevision 4\n" + kVersionProbe,
         {{READ_MESSAGE_TOKEN_EXPECTED, 2, "Version", true}},
         0},
        {"ZeroAndNegativeVersionsAreText", "DAVOROVAROVUASCU\nVersion -7\n" + kVersionProbe, {}, 2},
        {"NotADocument",
         "Hello there, world of text\nmore\n",
         {{READ_MESSAGE_NOT_A_DOCUMENT, 1, "", true},
          {READ_MESSAGE_UNREADABLE_ENCODING, 1, " wor", true},
          {READ_MESSAGE_TOKEN_EXPECTED, 1, "Version", true},
          {READ_MESSAGE_TOKEN_EXPECTED, 2, "Section", false}},
         -1},
        {"EmptyFile",
         "",
         {{READ_MESSAGE_NOT_A_DOCUMENT, 1, "", true},
          {READ_MESSAGE_UNREADABLE_ENCODING, 1, "", true},
          {READ_MESSAGE_TOKEN_EXPECTED, 0, "Version", true}},
         -1},
        {"UnknownProbeStillReadsTheText",
         "DAVOROVAROVUUTF8\nVersion 5\n" + kVersionProbe,
         {{READ_MESSAGE_UNREADABLE_ENCODING, 1, "UTF8", true}},
         0},
        // Binary heads carry their version in two bytes of the probe's byte order; a version
        // above the binary ones goes to the text reader.
        {"BigEndianVersion",
         binaryHead("SUWY", 0, 6) + "\n" + kVersionProbe,
         {{READ_MESSAGE_NEWER_VERSION, 0, "", false}},
         0},
        {"LittleEndianVersion", binaryHead("YWUS", 4, 0) + "\n" + kVersionProbe, {}, 2},
    };
    return cases;
}

class FileHeadReading : public ::testing::TestWithParam<size_t> {};

TEST_P(FileHeadReading, Case) {
    const HeadCase& c = headCases()[GetParam()];
    std::vector<Msg> messages;
    Document* d = readDocument(c.file, &messages);
    EXPECT_EQ(messages, c.messages);
    Elements e = elementsOf(documentGetLayer(d));
    if (c.headsOfEdge < 0) {
        EXPECT_TRUE(e.edges.empty());
    } else {
        ASSERT_EQ(e.edges.size(), 1u);
        EXPECT_EQ(std::get<6>(*e.edges.begin()), c.headsOfEdge);
    }
    documentDestroy(d);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileHeadReading, ::testing::Range<size_t>(0, headCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(headCases()[info.param].name);
                         });

// The probe decides the buffer's byte order for the binary readers.
TEST(FileHead, ProbeSetsTheByteOrder) {
    for (auto [probe, endianness] : {std::pair{"SUWY", 2u}, std::pair{"YWUS", 1u}}) {
        std::string file = binaryHead(probe, 0, 0);
        OvBuffer* buffer = ovNewBufferWithConstData(file.data(), static_cast<int64_t>(file.size()));
        Document* d = documentCreate(nullptr);
        OvList list;
        ovInitList(&list);
        documentReadHead(d, buffer, &list);
        EXPECT_EQ(buffer->endianness, endianness) << probe;
        readMessageClearList(&list);
        ovRelease(buffer);
        documentDestroy(d);
    }
}

// The texts come from the translator, the argument in place of %s and never as a format.
TEST(ReadMessages, TextsThroughTheTranslator) {
    struct {
        int32_t code;
        const char* argument;
        const char* text;
    } cases[] = {
        {READ_MESSAGE_NO_PAGES, nullptr, "No pages found."},
        {READ_MESSAGE_UNEXPECTED_KEY, "Foo%s%n", "Unexpected Key: Foo%s%n"},
        {READ_MESSAGE_TOKEN_EXPECTED, nullptr, "Token expected: "},
        {READ_MESSAGE_NOT_A_DOCUMENT, "x",
         "The file is not a valid Vexo Graph document (First token 'DAVOROVAROVU' not present)."},
        {READ_MESSAGE_NO_CONTENTS, nullptr, "No contents found for this file version."},
    };
    for (const auto& c : cases) {
        ReadMessage* m = readMessageCreate(
            3, c.code, c.argument ? ovNewStringWithFormat("%s", c.argument) : nullptr, false);
        OvString* t = readMessageNewText(m);
        EXPECT_EQ(text(t), c.text);
        EXPECT_EQ(readMessageGetCode(m), c.code);
        EXPECT_FALSE(readMessageIsFatal(m));
        ovDelete(t);
        readMessageDestroy(m);
    }
    for (int32_t code = 0; code < READ_MESSAGE_CODE_COUNT; code++)
        EXPECT_EQ(readMessageTextIds[code], TEXT_READ_NOT_A_DOCUMENT + code);
}

/*
 * A file whose head is fatal is still read to the end so that every message is reported,
 * but the document will be closed: its settings must not become the user's preferences.
 * The same settings after a sound head do reach them.
 */
TEST(FileHead, FatalHeadLeavesThePreferencesAlone) {
    prefsSetExportMargin(0.5);
    prefsSetGridSubdivisionsCount(10);
    const std::string settings =
        "\nSection Settings\nExportMargin 3.5\nSubdivisions 1 4\nEnd Section\n";
    std::vector<Msg> messages;
    Document* d = readDocument("NOT A VEXO DOCUMENT\n" + settings, &messages);
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages[0].fatal);
    EXPECT_EQ(exportSettingsGetMargin(documentGetExportSettings(d)), 3.5);
    EXPECT_EQ(prefsGetExportMargin(), 0.5);
    EXPECT_EQ(prefsGetGridSubdivisionsCount(), 10);
    documentDestroy(d);

    d = readDocument(kHead + settings, &messages);
    EXPECT_EQ(messages, std::vector<Msg>{});
    EXPECT_EQ(prefsGetExportMargin(), 3.5);
    EXPECT_EQ(prefsGetGridSubdivisionsCount(), 4);
    documentDestroy(d);
}

} // namespace
