#include "document/file_head.h"

#include <cstring>
#include <new>

#include "document/read_budget.h"
#include "document/reader_message.h"
#include "document/text_format.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/list.h"
#include "foundation/string.h"

/*
 * The file is built in memory and written by the caller; lines end with LF whatever the
 * platform, so a file reads the same everywhere.
 */
OvBuffer* documentWriteHead(Document* document) {
    OvBuffer* buffer = ovNewBuffer(false);
    OvOnFailure dropBuffer{[&] { ovRelease(buffer); }};
    buffer->newlineEncoding = OV_NEWLINE_LF;
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    ovLocateBufferEnd(&it);
    ovWriteBufferBytes(&it, FILE_HEAD_TOKEN, FILE_HEAD_TOKEN_SIZE, true, true);
    ovWriteBufferBytes(&it, "ASC", 3, true, true);
    ovWriteBufferBytes(&it, "U", 1, true, true);
    ovWriteBufferNewLine(&it);
    ovWriteBufferLineFormat(&it, "Version %d", static_cast<int>(FILE_VERSION_CURRENT));
    documentWriteBody(document, &it);
    ovClearBufferIterator(&it);
    return buffer;
}

namespace {

/*
 * The first word of the next non-empty line must be "Version" (any case) and the next word
 * its number. A missing version line is reported, but the text after it is still read as
 * the current version.
 */
int64_t readVersionLine(OvBufferIterator* it, OvList* messages) {
    OvString* line = docReadNextLine(it);
    int64_t version = FILE_VERSION_CURRENT;
    bool found = false;
    if (line) {
        DocWords words = docSplitWords(line);
        if (words.count >= 1 && ovEqualStringToUTF8CString(words.words[0], "Version", false)) {
            found = true;
            version = words.count >= 2 ? ovParseStringInt64(words.words[1]) : 0;
        }
        docFreeWords(&words);
        ovDelete(line);
    }
    if (!found)
        readMessageAdd(messages, it->lineNumber, READ_MESSAGE_TOKEN_EXPECTED, "Version", true);
    return version;
}

/*
 * The head, then the reader of its version.
 */
void readHeadAndBody(Document* document, OvBufferIterator* it, OvBuffer* buffer, OvList* messages) {
    // Reads past the end give zeros, so a short file simply fails the comparisons.
    char token[FILE_HEAD_TOKEN_SIZE] = {};
    ovReadBufferBytes(it, token, FILE_HEAD_TOKEN_SIZE, true);
    if (std::memcmp(token, FILE_HEAD_TOKEN, FILE_HEAD_TOKEN_SIZE) != 0)
        readMessageAdd(messages, it->lineNumber + 1, READ_MESSAGE_NOT_A_DOCUMENT, nullptr, true);
    char probe[FILE_HEAD_PROBE_SIZE] = {};
    ovReadBufferBytes(it, probe, FILE_HEAD_PROBE_SIZE, true);
    int64_t version;
    if (std::memcmp(probe, FILE_HEAD_PROBE_BIG_ENDIAN, FILE_HEAD_PROBE_SIZE) == 0 ||
        std::memcmp(probe, FILE_HEAD_PROBE_LITTLE_ENDIAN, FILE_HEAD_PROBE_SIZE) == 0) {
        bool big = probe[0] == 'S';
        buffer->endianness = big ? 2 : 1;
        uint8_t bytes[2] = {};
        ovReadBufferBytes(it, bytes, 2, true);
        version = big ? (bytes[0] << 8 | bytes[1]) : (bytes[1] << 8 | bytes[0]);
    } else {
        if (std::memcmp(probe, FILE_HEAD_PROBE_TEXT, FILE_HEAD_PROBE_SIZE) == 0) {
            buffer->newlineEncoding = OV_NEWLINE_LF;
        } else {
            readMessageAddString(messages, it->lineNumber + 1, READ_MESSAGE_UNREADABLE_ENCODING,
                                 ovNewStringWithFormat("%.*s", 4, probe), true);
        }
        version = readVersionLine(it, messages);
    }
    if (version > FILE_VERSION_CURRENT)
        readMessageAdd(messages, it->lineNumber, READ_MESSAGE_NEWER_VERSION, nullptr, false);
    // A text file that claims a binary version goes to the binary reader, as the version
    // says; those readers bound every read by the data.
    switch (version) {
    case FILE_VERSION_BINARY_3:
        legacyReadVersion3(document, it, messages);
        break;
    case FILE_VERSION_BINARY_2:
        legacyReadVersion2(document, it, messages);
        break;
    case FILE_VERSION_BINARY_1:
        legacyReadVersion1(document, it, messages);
        break;
    default:
        documentReadBody(document, it, version, messages);
        break;
    }
}

} // namespace

/*
 * Every step goes on after a problem so that the user sees all of them at once; whether a
 * fatal one closes the document is the opener's decision. Memory that runs out on the way
 * ends the reading with the fatal message of an input too large: the opener then drops the
 * document as it does after any fatal message. That message is made before the reading, as
 * there may be no memory for it afterwards.
 */
void documentReadHead(Document* document, OvBuffer* buffer, OvList* messages) {
    ReadMessage* noMemory = nullptr;
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    ovLocateBufferStart(&it);
    try {
        noMemory = readMessageCreate(0, READ_MESSAGE_INPUT_TOO_LARGE, nullptr, true);
        DocReadBudgetScope budget(&it);
        readHeadAndBody(document, &it, buffer, messages);
    } catch (const std::bad_alloc&) {
        if (!noMemory) noMemory = readMessageCreate(0, READ_MESSAGE_INPUT_TOO_LARGE, nullptr, true);
        noMemory->line = it.lineNumber;
        readMessageAddKept(messages, noMemory);
        noMemory = nullptr;
    }
    if (noMemory) readMessageDestroy(noMemory);
    ovClearBufferIterator(&it);
}
