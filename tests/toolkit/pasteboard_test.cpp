/*
 * Checks the pasteboard calls against Qt's clipboard from both sides: what the ov calls write is
 * inspected through Qt, and what Qt puts there as another program's data is read back through the
 * ov calls. The clipboard is state shared by the whole process, so the fixture clears it before
 * and after each test. Buffers are built by newBufferOfParts, go out through copyFragment or a
 * bare put, and come back through pastedFragment and pastedText, which free what they receive. The
 * cases cover exact bytes, independence of copies, foreign formats, fragment and text together,
 * malformed text and size limits.
 */
#include "toolkit/pasteboard.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "foundation/buffer_iterator.h"

namespace {

using namespace std::string_literals;

// The clipboard needs an application object; the offscreen platform keeps it in-process.
// Created once and kept, so that Qt never drops clipboard entries after the runtime stops.
void ensureApplication() {
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so these have to
    // be static.
    static int argc = 1;
    static char name[] = "pasteboard_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

QClipboard* clipboard() {
    return QGuiApplication::clipboard();
}

const QString snippletType = QString::fromLatin1(OV_PASTEBOARD_SNIPPLET_TYPE);

class PasteboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clipboard cannot be reached before the application object exists, so this comes
        // before the clear.
        ensureApplication();
        ovClearPasteboard();
    }
    // Nothing of ours may stay on the clipboard once the runtime stops.
    void TearDown() override { ovClearPasteboard(); }
};

// A buffer with one part for each piece, each over its own heap block.
OvBuffer* newBufferOfParts(const std::vector<std::string>& pieces) {
    OvBuffer* buffer = ovNewBuffer(false);
    for (const std::string& piece : pieces) {
        // An empty piece adds no part, so an empty list and a list of empty strings both give a
        // buffer of length 0.
        if (piece.empty()) continue;
        // The block comes from malloc to match the std::free handed over with it below.
        void* bytes = std::malloc(piece.size());
        std::memcpy(bytes, piece.data(), piece.size());
        OvBuffer* part =
            ovNewBufferWithMutableData(bytes, static_cast<int64_t>(piece.size()), std::free);
        ovAppendBuffer(buffer, part);
        // The buffer keeps the appended part alive; this drops only the reference held here.
        ovRelease(part);
    }
    return buffer;
}

std::string bytesOf(OvBuffer* buffer) {
    // The string is sized from the buffer first and carries its own length, so NUL bytes in the
    // content survive.
    std::string bytes(static_cast<size_t>(ovGetBufferLength(buffer)), '\0');
    ovCopyBufferBytes(buffer, bytes.data());
    return bytes;
}

// The pasteboard's text, the string released.
std::string pastedText() {
    // The result is used without a null check: an empty or refused paste has to arrive as an empty
    // string, not as null.
    OvString* string = ovNewStringFromPasteboard();
    std::string text = bytesOf(string->buffer);
    ovDelete(string);
    return text;
}

// The pasteboard's fragment, the buffer released; `found` says whether there was one.
std::string pastedFragment(bool* found) {
    OvBuffer* buffer = ovNewBufferFromPasteboard();
    *found = buffer != nullptr;
    // Null and an empty fragment both return an empty string here, so callers need `found` to tell
    // them apart.
    if (!buffer) return {};
    std::string bytes = bytesOf(buffer);
    ovRelease(buffer);
    return bytes;
}

void copyFragment(OvBuffer* buffer) {
    // Clearing first drops any text put earlier, which a put alone would leave beside the
    // fragment.
    ovClearPasteboard();
    ovPutPasteboardBuffer(buffer);
    ovFinishPasteboardWrite();
}

// Another program's write: the given formats and nothing else.
void putForeign(const std::vector<std::pair<QString, QByteArray>>& entries) {
    auto* data = new QMimeData;
    for (const auto& [format, bytes] : entries)
        data->setData(format, bytes);
    // The clipboard takes ownership of the data object, so it is not deleted here.
    clipboard()->setMimeData(data);
}

QByteArray arrayOf(const std::string& bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

TEST_F(PasteboardTest, CopiedFragmentPastesAsTheSameBytesAndNothingElse) {
    std::string allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes += static_cast<char>(i);
    std::string large(3 << 20, '\0');
    // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte 256
    // is 1792 + 1 = 1793, which is 1 modulo 256.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7 + i / 251);
    // The first case splits a CR LF pair across two parts and holds NULs, which the s suffix keeps
    // in the string. The last has no parts at all.
    const std::vector<std::vector<std::string>> fragments = {
        {"chunk 0 0\r\n", "\0\0ab"s, "\r\n\r", "\ncells\0\r\n"s}, {"\0"s}, {allBytes, allBytes},
        {large.substr(0, 1 << 20), large.substr(1 << 20)},        {},
    };
    for (const std::vector<std::string>& pieces : fragments) {
        std::string expected;
        for (const std::string& piece : pieces)
            expected += piece;
        SCOPED_TRACE("fragment of " + std::to_string(expected.size()) + " bytes");
        OvBuffer* buffer = newBufferOfParts(pieces);
        copyFragment(buffer);
        // The source is gone before anything is read back, so the clipboard has to stand on its
        // own.
        ovRelease(buffer);

        const QMimeData* content = clipboard()->mimeData();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->formats(), QStringList{snippletType});
        EXPECT_EQ(content->data(snippletType), arrayOf(expected)) << "no header, no length";
        bool found = false;
        EXPECT_EQ(pastedFragment(&found), expected);
        EXPECT_TRUE(found) << "an empty fragment is still a fragment";
        EXPECT_EQ(pastedText(), "") << "copying writes no plain text";
    }
}

TEST_F(PasteboardTest, PastesShareNoBytesWithTheCopyOrWithEachOther) {
    OvBuffer* source = newBufferOfParts({"abc", "\r\n", "def"});
    copyFragment(source);

    OvBufferIterator it;
    ovInitBufferIterator(&it, source);
    ovLocateBufferStart(&it);
    // Writing at the start overwrites and writing at the end appends, so the source is changed in
    // both ways after the copy.
    ovWriteBufferBytes(&it, "XYZ", 3, true, true);
    ovLocateBufferEnd(&it);
    ovWriteBufferBytes(&it, "more", 4, true, true);
    ovClearBufferIterator(&it);
    // Without a real change to the source, the comparisons below would prove nothing.
    ASSERT_EQ(bytesOf(source), "XYZ\r\ndefmore");
    ovRelease(source);

    OvBuffer* first = ovNewBufferFromPasteboard();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(bytesOf(first), "abc\r\ndef");
    ovInitBufferIterator(&it, first);
    ovLocateBufferStart(&it);
    // The first paste is edited too; the second one further down must still show the copied bytes.
    ovWriteBufferBytes(&it, "123", 3, true, true);
    ovClearBufferIterator(&it);
    ovRelease(first);

    bool found = false;
    EXPECT_EQ(pastedFragment(&found), "abc\r\ndef");
}

TEST_F(PasteboardTest, TextOfAnotherWriterPastesAsText) {
    const char* texts[] = {
        "plain", "col\tcol\t\r\nrow 2\r\n\r\n",
        "\t",    "gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC \xE4\xB8\xAD \xF0\x9F\x98\x80",
        "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        clipboard()->setText(QString::fromUtf8(text));
        bool found = true;
        pastedFragment(&found);
        EXPECT_FALSE(found);
        EXPECT_EQ(pastedText(), text);
    }
}

TEST_F(PasteboardTest, EmptyOrForeignOnlyPasteboardGivesNothing) {
    const std::vector<std::vector<std::pair<QString, QByteArray>>> contents = {
        {},
        {{"image/png", QByteArray("\x89PNG\r\n", 6)}},
        {{"ovlib.ovbuffer.snipplet.other", QByteArray("abc")}},
    };
    bool found = true;
    pastedFragment(&found);
    EXPECT_FALSE(found) << "after a clear";
    EXPECT_EQ(pastedText(), "");
    // The empty entry list still installs a data object without formats, unlike the plain clear
    // checked above.
    for (const auto& entries : contents) {
        putForeign(entries);
        found = true;
        pastedFragment(&found);
        EXPECT_FALSE(found);
        EXPECT_EQ(pastedText(), "");
    }
}

TEST_F(PasteboardTest, FragmentAndTextSideBySide) {
    // Another program offers both: the paste takes the fragment, the text stays readable.
    putForeign({{"text/plain", QByteArray("as text\r\n")},
                {snippletType, QByteArray("as\0fragment", 11)}});
    bool found = false;
    EXPECT_EQ(pastedFragment(&found), "as\0fragment"s);
    EXPECT_TRUE(found);
    EXPECT_EQ(pastedText(), "as text\r\n");

    // Our own text stays beside a fragment put without clearing; a second fragment takes the
    // place of the first.
    OvString* text = ovNewStringWithFormat("%s", "ours\ttext");
    ovPutPasteboardString(text);
    ovDelete(text);
    for (const char* bytes : {"first", "second"}) {
        OvBuffer* buffer = newBufferOfParts({bytes});
        ovPutPasteboardBuffer(buffer);
        ovRelease(buffer);
    }
    EXPECT_EQ(pastedFragment(&found), "second");
    EXPECT_EQ(pastedText(), "ours\ttext");

    // Another program's text is not ours to carry over; a clear drops our own.
    clipboard()->setText("theirs");
    OvBuffer* buffer = newBufferOfParts({"fragment"});
    ovPutPasteboardBuffer(buffer);
    EXPECT_EQ(pastedFragment(&found), "fragment");
    EXPECT_EQ(pastedText(), "");
    ovClearPasteboard();
    // The same buffer is put a second time, so it is released only after this call.
    ovPutPasteboardBuffer(buffer);
    ovRelease(buffer);
    EXPECT_EQ(pastedText(), "");
    EXPECT_EQ(clipboard()->mimeData()->formats(), QStringList{snippletType});
}

// True when the bytes are well-formed UTF-8 (no surrogates, no overlong forms).
bool isUTF8(const std::string& s) {
    // Decoding replaces malformed sequences with U+FFFD, so they do not survive the way back: a
    // lone 0x80 returns as EF BF BD.
    return QString::fromUtf8(arrayOf(s)).toUtf8() == arrayOf(s);
}

TEST_F(PasteboardTest, BinaryPlainTextPastesAsCleanTextUpToItsFirstNul) {
    putForeign({{"text/plain", QByteArray("before\0after", 12)}});
    EXPECT_EQ(pastedText(), "before");

    // The fixed seed gives the same 200 inputs in each run, so a reported round can be repeated.
    std::mt19937 random(4130);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(random() % 600, '\0');
        // About one byte in four is forced to 0x80, a continuation byte that is malformed without
        // a lead byte, so broken sequences are frequent.
        for (char& byte : bytes)
            byte = static_cast<char>(random() % 4 ? random() % 256 : 0x80);
        putForeign({{"text/plain", arrayOf(bytes)}});
        std::string text = pastedText();
        EXPECT_EQ(text.find('\0'), std::string::npos);
        EXPECT_TRUE(isUTF8(text)) << "round " << round;
        // Without a NUL, find gives npos and substr keeps the whole string.
        std::string beforeNul = bytes.substr(0, bytes.find('\0'));
        // The exact text is compared only if the input was well-formed; otherwise it is enough
        // that the result is valid and free of NULs.
        if (isUTF8(beforeNul)) {
            EXPECT_EQ(text, beforeNul);
        }
    }

    // Binary bytes under the private type come through untouched: the fragment reader
    // judges them, not the pasteboard.
    std::string binary(4096, '\0');
    for (char& byte : binary)
        byte = static_cast<char>(random());
    putForeign({{snippletType, arrayOf(binary)}});
    bool found = false;
    EXPECT_EQ(pastedFragment(&found), binary);
}

TEST_F(PasteboardTest, OversizedPastesAreRefused) {
    const int64_t textLimit = OV_PASTEBOARD_TEXT_LIMIT;
    struct TextCase {
        QString text;
        int64_t expectedBytes; // 0: refused
    } textCases[] = {
        {QString(static_cast<qsizetype>(textLimit), QChar('a')), textLimit},
        {QString(static_cast<qsizetype>(textLimit + 1), QChar('a')), 0},
        // Few enough UTF-16 units, but three UTF-8 bytes each.
        {QString(static_cast<qsizetype>(textLimit / 2), QChar(0x20AC)), 0},
    };
    // The limit counts UTF-8 bytes and is itself allowed. Half the limit in euro signs takes 3
    // bytes each, one and a half times the limit, and is refused whole instead of being cut.
    for (const TextCase& c : textCases) {
        clipboard()->setText(c.text);
        OvString* string = ovNewStringFromPasteboard();
        EXPECT_EQ(ovGetBufferLength(string->buffer), c.expectedBytes) << c.text.size() << " units";
        ovDelete(string);
    }
    clipboard()->clear();

    // One byte too many refuses the fragment, yet the small text beside it must stay readable.
    putForeign(
        {{snippletType, QByteArray(static_cast<qsizetype>(OV_PASTEBOARD_FRAGMENT_LIMIT + 1), 'x')},
         {"text/plain", QByteArray("small")}});
    bool found = true;
    pastedFragment(&found);
    EXPECT_FALSE(found);
    EXPECT_EQ(pastedText(), "small");
}

} // namespace
