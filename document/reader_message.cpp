#include "document/reader_message.h"

#include <cstdlib>
#include <cstring>

#include "foundation/assert.h"
#include "foundation/list.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "prefs_texts/interface_texts.h"

const int32_t readMessageTextIds[READ_MESSAGE_CODE_COUNT] = {
    TEXT_READ_NOT_A_DOCUMENT,
    TEXT_READ_UNREADABLE_ENCODING,
    TEXT_READ_NEWER_VERSION,
    TEXT_READ_TOKEN_EXPECTED,
    TEXT_READ_UNKNOWN_GROUP,
    TEXT_READ_NO_MORE_DATA,
    TEXT_READ_WRONG_END_TOKEN,
    TEXT_READ_UNEXPECTED_KEY,
    TEXT_READ_UNRECOGNIZED_CONTENTS,
    TEXT_READ_NO_PAGE_TABLE,
    TEXT_READ_NO_PAGES,
    TEXT_READ_FIRST_PAGE_ONLY,
    TEXT_READ_INVALID_PAGE_SIZE,
    TEXT_READ_PAGE_TOO_LARGE,
    TEXT_READ_INVALID_BLOCK_COUNT,
    TEXT_READ_SINGLE_BLOCKS_ONLY,
    TEXT_READ_INVALID_BLOCK_OFFSET,
    TEXT_READ_INVALID_BLOCK_SIZE,
    TEXT_READ_INVALID_CONTENTS_ERASED,
    TEXT_READ_NO_CONTENTS,
    TEXT_READ_INPUT_TOO_LARGE,
};

ReadMessage* readMessageCreate(uint64_t line, int32_t code, OvString* argument, bool fatal) {
    OV_ASSERT(code >= 0 && code < READ_MESSAGE_CODE_COUNT && "reader message code out of range");
    auto* message = static_cast<ReadMessage*>(ovMallocOrFail(sizeof(ReadMessage)));
    message->line = line;
    message->code = code;
    message->argument = argument;
    message->fatal = fatal ? 1 : 0;
    return message;
}

void readMessageDestroy(ReadMessage* message) {
    if (!message) return;
    if (message->argument) ovDelete(message->argument);
    std::free(message);
}

int32_t readMessageGetCode(const ReadMessage* message) {
    return message->code;
}

bool readMessageIsFatal(const ReadMessage* message) {
    return message->fatal != 0;
}

/*
 * A damaged file can produce a message on every line; past the limit the report would say
 * nothing more to the user, so later messages are dropped instead of growing the list.
 */
void readMessageAddString(OvList* messages, uint64_t line, int32_t code, OvString* argument,
                          bool fatal) {
    if (ovGetListCount(messages) >= READ_MESSAGE_LIST_LIMIT) {
        if (argument) ovDelete(argument);
        return;
    }
    ovAddListLast(messages, readMessageCreate(line, code, argument, fatal));
}

void readMessageAdd(OvList* messages, uint64_t line, int32_t code, const char* argument,
                    bool fatal) {
    if (ovGetListCount(messages) >= READ_MESSAGE_LIST_LIMIT) return;
    OvString* text = argument ? ovNewStringWithFormat("%s", argument) : nullptr;
    readMessageAddString(messages, line, code, text, fatal);
}

/*
 * The opener shows the list's first READ_MESSAGE_LIST_LIMIT messages, so the list stays
 * within the limit: the last one goes, which is the least telling of a long report. The
 * list element freed here is the one the new message takes.
 */
void readMessageAddKept(OvList* messages, ReadMessage* message) {
    if (ovGetListCount(messages) >= READ_MESSAGE_LIST_LIMIT) {
        OvListIterator it;
        ovInitListIterator(&it, messages);
        ovIterateListBackward(&it);
        readMessageDestroy(static_cast<ReadMessage*>(ovGetListCurrent(&it)));
        ovRemoveListCurrent(&it);
    }
    ovAddListLast(messages, message);
}

void readMessageClearList(OvList* messages) {
    OvListIterator it;
    ovInitListIterator(&it, messages);
    while (ovIterateListForward(&it))
        readMessageDestroy(static_cast<ReadMessage*>(ovGetListCurrent(&it)));
    ovClearList(messages);
}

bool readMessageListHasFatal(const OvList* messages) {
    OvListIterator it;
    ovInitListIterator(&it, const_cast<OvList*>(messages));
    while (ovIterateListForward(&it))
        if (readMessageIsFatal(static_cast<const ReadMessage*>(ovGetListCurrent(&it)))) return true;
    return false;
}

/*
 * The argument comes from the file, so it is never used as a format: the text's first %s is
 * replaced by hand and every other byte is copied as it stands.
 */
OvString* readMessageNewText(const ReadMessage* message) {
    int32_t code = message->code;
    const char* text =
        (code >= 0 && code < READ_MESSAGE_CODE_COUNT) ? l10nGetText(readMessageTextIds[code]) : "";
    const char* hole = std::strstr(text, "%s");
    if (!hole) return ovNewStringWithFormat("%s", text);
    OvString* result = ovNewStringWithFormat("%.*s", static_cast<int>(hole - text), text);
    if (message->argument) ovAppendString(result, message->argument);
    ovAppendStringFormat(result, "%s", hole + 2);
    return result;
}
