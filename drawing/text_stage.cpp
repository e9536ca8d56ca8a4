// Staging of device text before it goes to the output buffer.
#include "drawing/text_stage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/mman.h>

#include "foundation/buffer_iterator.h"
#include "foundation/cstring.h"
#include "foundation/number_text.h"
#include "foundation/runtime.h"
#include "foundation/string.h"

namespace {

/*
 * Blocks that came back are kept for the next stage, up to kKeptBlocks of them (512 MB):
 * an export of a large drawing fills hundreds of blocks, and memory fresh from the system
 * costs a page fault and the zeroing of every page, more than printing into it. A kept
 * block is marked free for the system (MADV_FREE), which takes its pages back when it
 * needs them and otherwise leaves them in place for the next export to write over.
 */
constexpr int kKeptBlocks = 256;
std::mutex keptLock;
char* kept[kKeptBlocks];
int keptCount = 0;

char* newStageBlock() {
    {
        std::lock_guard<std::mutex> hold(keptLock);
        if (keptCount > 0) return kept[--keptCount];
    }
    // Aligned to pages, as MADV_FREE wants.
    void* bytes = std::aligned_alloc(4096, kTextStageSize);
    if (!bytes) ovAllocationFailed();
    return static_cast<char*>(bytes);
}

void giveBackStageBlock(void* block) {
    if (!block) return;
    {
        std::lock_guard<std::mutex> hold(keptLock);
        if (keptCount < kKeptBlocks) {
            madvise(block, kTextStageSize, MADV_FREE);
            kept[keptCount++] = static_cast<char*>(block);
            return;
        }
    }
    std::free(block);
}

} // namespace

void textStageInit(TextStage* stage) {
    stage->bytes = newStageBlock();
    stage->used = 0;
}

void textStageFree(TextStage* stage) {
    giveBackStageBlock(stage->bytes);
    stage->bytes = nullptr;
    stage->used = 0;
}

/*
 * A block at least half full goes to the buffer as it is, when the buffer can take it, and
 * the stage starts a new one: the output is not copied once more. Less is copied, so that
 * a few bytes do not keep a whole block.
 */
void textStageFlush(TextStage* stage, OvBufferIterator* target) {
    if (stage->used == 0) return;
    if (stage->used >= kTextStageSize / 2 &&
        ovWriteBufferTakingBytes(target, stage->bytes, stage->used, giveBackStageBlock))
        stage->bytes = newStageBlock();
    else
        ovWriteBufferBytes(target, stage->bytes, stage->used, true, true);
    stage->used = 0;
}

namespace {

/*
 * The formats of the file devices, printed into the block in one pass: the text between
 * conversions as it stands, numbers in the digits of printf's C locale
 * (foundation/number_text.h). A format with anything but %f, %d, %s and %%, or a piece
 * larger than the room left, takes back what it printed: false.
 */
bool printPlain(TextStage* stage, OvBufferIterator* target, const char* format, va_list args) {
    constexpr int64_t kRoomWanted = 2 * kFixedTextSize;
    if (kTextStageSize - stage->used < kRoomWanted) textStageFlush(stage, target);
    va_list copy;
    va_copy(copy, args);
    char* out = stage->bytes + stage->used;
    char* end = stage->bytes + kTextStageSize;
    bool plain = true;
    for (const char* p = format; plain;) {
        const char* mark = strchrnul(p, '%');
        auto run = static_cast<int64_t>(mark - p);
        if (end - out < run + kFixedTextSize) {
            plain = false;
            break;
        }
        std::memcpy(out, p, static_cast<size_t>(run));
        out += run;
        if (!*mark) break;
        p = mark + 2;
        if (mark[1] == 'f') {
            out += ovPrintFixed(out, va_arg(copy, double));
        } else if (mark[1] == 'd') {
            out += ovPrintInteger(out, va_arg(copy, int));
        } else if (mark[1] == '%') {
            *out++ = '%';
        } else if (mark[1] == 's') {
            const char* text = va_arg(copy, const char*);
            if (!text) text = "(null)"; // as glibc prints it
            auto n = static_cast<int64_t>(std::strlen(text));
            if (end - out < n) {
                plain = false;
            } else {
                std::memcpy(out, text, static_cast<size_t>(n));
                out += n;
            }
        } else {
            plain = false;
        }
    }
    va_end(copy);
    if (plain) stage->used = out - stage->bytes;
    return plain;
}

/*
 * Prints in the C locale whatever the process locale, since readers of the files expect
 * full stops. The pieces are printed into the block itself, so the C locale is held for the
 * printing here rather than taken through the allocating formatters. A piece that does not
 * fit goes after a flush; one larger than the whole block is written to the buffer straight
 * away.
 */
void printPiece(TextStage* stage, OvBufferIterator* target, const char* format, va_list args) {
    if (printPlain(stage, target, format, args)) return;
    OvCLocaleScope cLocale;
    for (int attempt = 0; attempt < 2; attempt++) {
        int64_t room = kTextStageSize - stage->used;
        va_list copy;
        va_copy(copy, args);
        int n = std::vsnprintf(stage->bytes + stage->used, static_cast<size_t>(room), format, copy);
        va_end(copy);
        if (n < 0) return;
        if (n < room) {
            stage->used += n;
            return;
        }
        textStageFlush(stage, target);
        if (n >= kTextStageSize) {
            va_list again;
            va_copy(again, args);
            ovWriteBufferArguments(target, format, again);
            va_end(again);
            return;
        }
    }
}

} // namespace

void textStagePrint(TextStage* stage, OvBufferIterator* target, bool lineEnd, const char* format,
                    va_list args) {
    printPiece(stage, target, format, args);
    if (lineEnd) {
        if (stage->used == kTextStageSize) textStageFlush(stage, target);
        stage->bytes[stage->used++] = '\n';
    }
}

void textStageBytes(TextStage* stage, OvBufferIterator* target, const void* bytes, int64_t n) {
    if (stage->used + n > kTextStageSize) textStageFlush(stage, target);
    if (n > kTextStageSize) {
        ovWriteBufferBytes(target, bytes, n, true, true);
        return;
    }
    std::memcpy(stage->bytes + stage->used, bytes, static_cast<size_t>(n));
    stage->used += n;
}

/*
 * A string's bytes go to the stage like printed text; only one larger than the whole block
 * is shared into the buffer.
 */
void textStageString(TextStage* stage, OvBufferIterator* target, const OvString* string) {
    auto n = static_cast<int64_t>(ovGetStringByteSize(string));
    if (stage->used + n > kTextStageSize) textStageFlush(stage, target);
    if (n > kTextStageSize) {
        ovWriteBufferString(target, string);
        return;
    }
    ovCopyBufferBytes(string->buffer, stage->bytes + stage->used);
    stage->used += n;
}
