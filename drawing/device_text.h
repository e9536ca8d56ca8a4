// What the EPS and SVG devices share: the text they build (a buffer with a writer at its
// end, filled through a stage, drawing/text_stage.h), written to a file or shared into a
// buffer when the export asks, and the rules both apply to the numbers and the font they
// print.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "drawing/text_stage.h"
#include "foundation/buffer_iterator.h"
#include "foundation/number_text.h"

struct OvBuffer;
struct OvFile;
struct OvString;
struct Painter;

struct DeviceText {
    OvBuffer* buffer;         // the document so far
    OvBufferIterator writer;  // at the end of buffer
    OvBufferIterator* target; // where printing goes: the writer, or a device's own iterator
    TextStage stage;          // what follows the target's text
};

// An empty document with native line ends, printing to its writer.
void deviceTextInit(DeviceText* text);
void deviceTextFree(DeviceText* text);

// Printing at the target, in the C locale; the line form ends with "\n".
__attribute__((format(printf, 2, 3))) void deviceTextPut(DeviceText* text, const char* format, ...);
__attribute__((format(printf, 2, 3))) void deviceTextPutLine(DeviceText* text, const char* format,
                                                             ...);
void deviceTextBytes(DeviceText* text, const void* bytes, int64_t n);

// Writing into room of the stage (drawing/text_stage.h): the room for n bytes, the pieces
// put one after another by the helpers below (each returns the end of what it put), then
// the end committed. Numbers take kFixedTextSize bytes of room each.
inline char* deviceTextRoom(DeviceText* text, int64_t n) {
    return textStageRoom(&text->stage, text->target, n);
}
inline void deviceTextCommit(DeviceText* text, const char* end) {
    textStageCommit(&text->stage, end);
}
template <size_t N> inline char* deviceTextPutLiteral(char* at, const char (&literal)[N]) {
    std::memcpy(at, literal, N - 1);
    return at + N - 1;
}
inline char* deviceTextPutFixed(char* at, double value) { // "%f"
    return at + ovPrintFixed(at, value);
}
inline char* deviceTextPutInteger(char* at, int64_t value) { // "%d"
    return at + ovPrintInteger(at, value);
}
void deviceTextString(DeviceText* text, const OvString* string);
// Hands what is staged to the target.
void deviceTextFlush(DeviceText* text);

// The document as the export takes it: written to the file, or shared (not copied) into the
// target after what it holds already.
bool deviceTextWriteToFile(DeviceText* text, OvFile* file); // false when a write failed
void deviceTextAppendToBuffer(DeviceText* text, OvBuffer* target);

// A width or height in whole units for %d: truncated, 0 for what is not positive, clamped
// to what an int holds.
int deviceTextWholeSize(double value);
// The painter's export font; a font the export does not know prints as Courier.
int32_t deviceTextFont(const Painter* painter);
