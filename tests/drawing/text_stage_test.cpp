// The text stage of the file devices: pieces reach the buffer whole and in order whether
// they fit the block, overflow it or are larger than it, and numbers keep their full stops
// under a comma-decimal process locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <string>

#include "drawing/text_stage.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "tests/support/process_locale.h"

namespace {

__attribute__((format(printf, 4, 5))) void print(TextStage* stage, OvBufferIterator* target,
                                                 bool lineEnd, const char* format, ...) {
    va_list args;
    va_start(args, format);
    textStagePrint(stage, target, lineEnd, format, args);
    va_end(args);
}

TEST(TextStage, PiecesOfEverySizeArriveInOrderInTheCLocale) {
    vexotest::ProcessLocale locale("de_DE.UTF-8");
    OvBuffer* buffer = ovNewBuffer(false);
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    ovLocateBufferEnd(&it);
    TextStage stage;
    textStageInit(&stage);

    // Nearly a block, then a piece that no longer fits, then one larger than a block.
    const std::string filler(static_cast<size_t>(kTextStageSize) - 10, 'a');
    const std::string huge(static_cast<size_t>(kTextStageSize) + 100, 'b');
    print(&stage, &it, false, "%s", filler.c_str());
    print(&stage, &it, true, "%f %d", 1.5, 42);
    print(&stage, &it, false, "%s%.2f", huge.c_str(), -0.25);
    textStageBytes(&stage, &it, "|", 1);
    textStageFlush(&stage, &it);

    std::string expected = filler + "1.500000 42\n" + huge + "-0.25|";
    std::string written(static_cast<size_t>(ovGetBufferLength(buffer)), '\0');
    ovCopyBufferBytes(buffer, written.data());
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected)
        << "first difference at "
        << std::mismatch(written.begin(), written.end(), expected.begin(), expected.end()).first -
               written.begin();

    textStageFree(&stage);
    ovClearBufferIterator(&it);
    ovRelease(buffer);
}

} // namespace
