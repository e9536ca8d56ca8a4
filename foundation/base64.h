// Base64 between byte buffers and strings (standard alphabet). Chunks of the document
// format keep their symbol codes and colours this way, unpadded.
#pragma once
#include <cstdint>

struct OvBuffer;
struct OvString;

// The Base64 text of all bytes of the buffer; with padding, "=" or "==" closes a short last
// group. An empty buffer gives an empty string. The caller deletes the string.
OvString* ovEncodeBufferBase64(OvBuffer* buffer, bool padding);
// The same of n bytes into out, which holds ovBase64Length(n, padding) bytes (no
// terminator); returns that length.
int64_t ovBase64Length(int64_t n, bool padding);
int64_t ovEncodeBytesBase64(const uint8_t* bytes, int64_t n, char* out, bool padding);

// The bytes of a Base64 text. The first "=" ends the text; characters outside the alphabet
// are not rejected but mapped to some 6-bit value, so any input decodes to something. A last
// lone character is ignored. The caller releases the buffer.
OvBuffer* ovDecodeBase64String(OvString* string);
