// The head of a document file: the identifying token, the probe that tells text from binary
// (and, for binary files, the byte order) and the file version, which chooses the reader of
// the rest. Writing always produces the head and text body of the current version.
#pragma once
#include <cstdint>

struct Document;
struct OvBuffer;
struct OvBufferIterator;
struct OvList;

// The versions a file can carry; 1 to 3 are binary, 4 and 5 text (4 stored the edge flags
// differently). Versions above the current one are read as text with a warning.
enum FileVersion : int64_t {
    FILE_VERSION_BINARY_1 = 1,
    FILE_VERSION_BINARY_2 = 2,
    FILE_VERSION_BINARY_3 = 3,
    FILE_VERSION_TEXT_OLD_FLAGS = 4,
    FILE_VERSION_CURRENT = 5, // the one the writer writes
};

inline constexpr char FILE_HEAD_TOKEN[] = "DAVOROVAROVU"; // bytes 0-11
inline constexpr int64_t FILE_HEAD_TOKEN_SIZE = 12;
inline constexpr char FILE_HEAD_PROBE_TEXT[] = "ASCU";          // the rest is text
inline constexpr char FILE_HEAD_PROBE_BIG_ENDIAN[] = "SUWY";    // binary, swapped numbers
inline constexpr char FILE_HEAD_PROBE_LITTLE_ENDIAN[] = "YWUS"; // binary, machine order
inline constexpr int64_t FILE_HEAD_PROBE_SIZE = 4;

// A new buffer (release it) holding the whole file of the document: the head and the body.
OvBuffer* documentWriteHead(Document* document);

// Reads the head of a buffer holding a whole file and hands the rest to the reader of its
// version, which fills the document; every problem is appended to messages (an OvList of
// ReadMessage*, see document/reader_message.h). Reading goes on after fatal messages so that
// every problem is collected.
void documentReadHead(Document* document, OvBuffer* buffer, OvList* messages);

// The binary readers of versions 1 to 3. Each continues at the iterator's position (just after
// the 16-bit version number; the buffer's endianness is set from the probe), fills the
// document and appends its messages.
void legacyReadVersion1(Document* document, OvBufferIterator* iterator, OvList* messages);
void legacyReadVersion2(Document* document, OvBufferIterator* iterator, OvList* messages);
void legacyReadVersion3(Document* document, OvBufferIterator* iterator, OvList* messages);
