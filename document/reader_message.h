// What the document readers report: one message per problem met while reading a file, with
// the line where it was met, collected in a list that the opener shows in one alert. A fatal
// message makes the opener close the document again after the report.
#pragma once
#include <cstdint>

struct OvList;
struct OvString;

// The message codes. Stored in no file, but their texts are the interface texts
// TEXT_READ_NOT_A_DOCUMENT + code, so the numbers stay as they are.
enum ReadMessageCode : int32_t {
    READ_MESSAGE_NOT_A_DOCUMENT = 0,        // head: the first token is missing [fatal]
    READ_MESSAGE_UNREADABLE_ENCODING = 1,   // head: unknown probe; argument the 4 bytes [fatal]
    READ_MESSAGE_NEWER_VERSION = 2,         // head: version above the current one
    READ_MESSAGE_TOKEN_EXPECTED = 3,        // argument the token
    READ_MESSAGE_UNKNOWN_GROUP = 4,         // argument the group
    READ_MESSAGE_NO_MORE_DATA = 5,          // the data ended inside a block
    READ_MESSAGE_WRONG_END_TOKEN = 6,       // an "End" of another block
    READ_MESSAGE_UNEXPECTED_KEY = 7,        // argument the key
    READ_MESSAGE_UNRECOGNIZED_CONTENTS = 8, // binary readers
    READ_MESSAGE_NO_PAGE_TABLE = 9,
    READ_MESSAGE_NO_PAGES = 10,
    READ_MESSAGE_FIRST_PAGE_ONLY = 11,
    READ_MESSAGE_INVALID_PAGE_SIZE = 12,
    READ_MESSAGE_PAGE_TOO_LARGE = 13,
    READ_MESSAGE_INVALID_BLOCK_COUNT = 14,
    READ_MESSAGE_SINGLE_BLOCKS_ONLY = 15,
    READ_MESSAGE_INVALID_BLOCK_OFFSET = 16,
    READ_MESSAGE_INVALID_BLOCK_SIZE = 17,
    READ_MESSAGE_INVALID_CONTENTS_ERASED = 18, // invalid values were dropped or corrected
    READ_MESSAGE_NO_CONTENTS = 19,
    READ_MESSAGE_INPUT_TOO_LARGE = 20, // reading it would cost more memory than its size allows,
                                       // or more than there is [fatal]
    READ_MESSAGE_CODE_COUNT = 21,
};

// A plain allocation, one per problem; the list holding it does not own it.
struct ReadMessage {
    uint64_t line;      // the reading iterator's line number when the message was made
    int32_t code;       // ReadMessageCode
    OvString* argument; // replaces the %s of the text, or null; owned
    uint8_t fatal;      // 1: the opener closes the document after the report
};

// A list keeps at most this many messages: a damaged file cannot make the report grow
// without bound.
inline constexpr uint64_t READ_MESSAGE_LIST_LIMIT = 100;

// The text id of each code (TEXT_READ_NOT_A_DOCUMENT + code).
extern const int32_t readMessageTextIds[READ_MESSAGE_CODE_COUNT];

// Life. The message takes over the argument (or null).
ReadMessage* readMessageCreate(uint64_t line, int32_t code, OvString* argument, bool fatal);
void readMessageDestroy(ReadMessage* message); // deletes the argument, then the record
int32_t readMessageGetCode(const ReadMessage* message);
bool readMessageIsFatal(const ReadMessage* message);

// Readers' helpers. Both make a message at the given line (text readers give the 1-based
// number of the line the problem is on; binary readers the iterator's line field) and append
// it to the list, or destroy it once the list holds READ_MESSAGE_LIST_LIMIT messages. The
// argument text is copied; null gives a message without argument.
void readMessageAdd(OvList* messages, uint64_t line, int32_t code, const char* argument,
                    bool fatal);
// The same with an argument string that the message takes over (or null).
void readMessageAddString(OvList* messages, uint64_t line, int32_t code, OvString* argument,
                          bool fatal);
// Appends a message that must be shown (the reason a read stopped): a full list gives up its
// last message for it.
void readMessageAddKept(OvList* messages, ReadMessage* message);
// Destroys every message of the list and empties it.
void readMessageClearList(OvList* messages);
// True when the list holds a fatal message.
bool readMessageListHasFatal(const OvList* messages);

// The message's text for the user, its %s replaced by the argument, through the translator
// (the current interface language). A new string (ovDelete it).
OvString* readMessageNewText(const ReadMessage* message);
