// Staging of the text that the file devices write: pieces are gathered in a block of the
// device's own and handed to the output buffer a block at a time, since a buffer keeps
// every write as a part of its own. Numbers are printed in the C locale.
#pragma once
#include <cstdarg>
#include <cstdint>

struct OvBufferIterator;
struct OvString;

inline constexpr int64_t kTextStageSize = 1 << 21;

struct TextStage {
    char* bytes;  // kTextStageSize bytes (page-aligned), or null before textStageInit
    int64_t used; // bytes gathered and not yet handed on
};

void textStageInit(TextStage* stage);
void textStageFree(TextStage* stage);

// Hands what is gathered to the buffer at the target iterator (which advances).
void textStageFlush(TextStage* stage, OvBufferIterator* target);

// Prints a formatted text, with a line end ("\n") after it when asked.
void textStagePrint(TextStage* stage, OvBufferIterator* target, bool lineEnd, const char* format,
                    va_list args);
void textStageBytes(TextStage* stage, OvBufferIterator* target, const void* bytes, int64_t n);

// Room for up to n more bytes (n at most kTextStageSize) at the end of what is gathered,
// handing the block on first when it has less: the caller writes there and passes the end
// of what it wrote to textStageCommit. For the pieces printed once a cell, where reading a
// format would cost more than the printing.
inline char* textStageRoom(TextStage* stage, OvBufferIterator* target, int64_t n) {
    if (kTextStageSize - stage->used < n) textStageFlush(stage, target);
    return stage->bytes + stage->used;
}
inline void textStageCommit(TextStage* stage, const char* end) {
    stage->used = end - stage->bytes;
}
void textStageString(TextStage* stage, OvBufferIterator* target, const OvString* string);
