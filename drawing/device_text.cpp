/*
 * Printed text gathers in the stage and reaches the buffer through whichever iterator target
 * points to. Both export calls flush first, because staged text is not yet in the buffer. Init
 * comes before every other call and free comes last.
 */
#include "drawing/device_text.h"

#include <cstdarg>

#include "drawing/painter.h"
#include "foundation/buffer.h"

void deviceTextInit(DeviceText* text) {
    text->buffer = ovNewBuffer(false);
    text->buffer->newlineEncoding = OV_NEWLINE_NATIVE;
    ovInitBufferIterator(&text->writer, text->buffer);
    ovLocateBufferEnd(&text->writer);
    // A device may repoint this later; text already staged must be flushed before the switch, or
    // it lands at the new target.
    text->target = &text->writer;
    textStageInit(&text->stage);
}

void deviceTextFree(DeviceText* text) {
    ovClearBufferIterator(&text->writer);
    ovRelease(text->buffer);
    textStageFree(&text->stage);
}

void deviceTextPut(DeviceText* text, const char* format, ...) {
    va_list args;
    va_start(args, format);
    textStagePrint(&text->stage, text->target, false, format, args);
    va_end(args);
}

void deviceTextPutLine(DeviceText* text, const char* format, ...) {
    va_list args;
    va_start(args, format);
    textStagePrint(&text->stage, text->target, true, format, args);
    va_end(args);
}

void deviceTextBytes(DeviceText* text, const void* bytes, int64_t n) {
    textStageBytes(&text->stage, text->target, bytes, n);
}

void deviceTextString(DeviceText* text, const OvString* string) {
    textStageString(&text->stage, text->target, string);
}

void deviceTextFlush(DeviceText* text) {
    textStageFlush(&text->stage, text->target);
}

bool deviceTextWriteToFile(DeviceText* text, OvFile* file) {
    // The flush follows target, so target must be the writer by now for the last text to reach
    // buffer.
    deviceTextFlush(text);
    text->buffer->flags |= OV_BUFFER_FIXED_RANGE;
    return ovWriteBufferToFile(text->buffer, file);
}

/*
 * It goes after whatever the target holds already: writing at the target's start would
 * leave bytes that are there unchanged and add only the rest of the text behind them.
 */
void deviceTextAppendToBuffer(DeviceText* text, OvBuffer* target) {
    deviceTextFlush(text);
    text->buffer->flags |= OV_BUFFER_FIXED_RANGE;
    ovAppendBuffer(target, text->buffer);
}

int deviceTextWholeSize(double value) {
    // Negated so that NaN, which fails every comparison, also gives 0.
    if (!(value > 0)) return 0;
    // Tested before the cast, which is undefined beyond int's range; 841.9 passes and becomes 841.
    if (value >= 2147483647.0) return 2147483647;
    return static_cast<int>(value);
}

int32_t deviceTextFont(const Painter* painter) {
    int32_t font = painterGetFont(painter);
    // Keeps the result within 0 to 4, so it can index a five-name table: 5 or -1 gives 1.
    return font < 0 || font > 4 ? 1 : font;
}
