// What the file devices hand out: a file and an appended buffer carry the same bytes (EPS,
// SVG, PDF), and a write that fails says so (every file device).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>

#include "document/palette.h"
#include "drawing/painter.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "tests/support/test_support.h"

namespace {

struct DeviceCase {
    int32_t kind;
    const char* suffix;
    const char* closing; // text near the end of every document
};

class FileDeviceOutput : public ::testing::TestWithParam<DeviceCase> {
protected:
    static void SetUpTestSuite() { paletteInit(); }
};

TEST_P(FileDeviceOutput, WriteToFileAndAppendToBufferGiveTheSameText) {
    const DeviceCase& c = GetParam();
    const OvRect rect{{0, 0}, {90, 45}};
    std::string path = vexotest::scratchDir() + "/written" + c.suffix;
    Painter* painter = painterCreate(c.kind, nullptr, false);
    ASSERT_NE(painter, nullptr);
    painterBeginDrawing(painter, rect);
    painterBeginPage(painter, nullptr, rect);
    painterDrawQuad(painter, 1, 2, 3, 4);
    painterEndPage(painter);
    OvFile* file = ovNewFile(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    EXPECT_TRUE(painterWriteToFile(painter, file));
    ovRelease(file);
    OvBuffer* out = ovNewBuffer(false);
    painterAppendToBuffer(painter, out);
    EXPECT_EQ(vexotest::readFile(path), vexotest::bufferBytes(out));
    // A buffer that holds something already gets the text after it.
    OvBuffer* after = ovNewBufferWithConstData("head\n", 5);
    painterAppendToBuffer(painter, after);
    EXPECT_EQ(vexotest::bufferBytes(after), "head\n" + vexotest::bufferBytes(out));
    ovRelease(after);
    EXPECT_NE(vexotest::bufferBytes(out).find(c.closing), std::string::npos);
    ovRelease(out);
    painterDestroy(painter);
}

INSTANTIATE_TEST_SUITE_P(Devices, FileDeviceOutput,
                         ::testing::Values(DeviceCase{PAINTER_KIND_EPS, ".eps", "showpage"},
                                           DeviceCase{PAINTER_KIND_SVG, ".svg", "</svg>"},
                                           DeviceCase{PAINTER_KIND_PDF, ".pdf", "%%EOF"}));

/*
 * A full device takes nothing, a closed descriptor cannot be written, and a regular file
 * takes everything: the result says which. The text device's page holds text, so that it
 * has bytes to write.
 */
TEST(FileDeviceWrite, ReportsWhetherTheFileTookEverything) {
    paletteInit();
    const OvRect rect{{0, 0}, {90, 45}};
    for (int32_t kind : {PAINTER_KIND_TEXT, PAINTER_KIND_EPS, PAINTER_KIND_SVG, PAINTER_KIND_PDF}) {
        Painter* painter = painterCreate(kind, nullptr, false);
        ASSERT_NE(painter, nullptr) << kind;
        painterBeginDrawing(painter, rect);
        painterBeginPage(painter, nullptr, rect);
        painterDrawLineClipped(painter, 0, 20, 90, 20);
        painterEndPage(painter);
        struct Target {
            const char* path; // null: a descriptor that is closed
            bool written;
        } targets[] = {{"/dev/full", false}, {nullptr, false}, {"", true}};
        for (const Target& t : targets) {
            std::string path = t.path ? t.path : "";
            if (t.path && !*t.path) path = vexotest::scratchDir() + "/whole";
            OvFile* file =
                ovNewFile(t.path ? open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1);
            EXPECT_EQ(painterWriteToFile(painter, file), t.written)
                << "kind " << kind << " to " << (t.path ? path : "a closed descriptor");
            ovRelease(file);
            if (t.written) {
                EXPECT_GT(vexotest::readFile(path).size(), 0u) << kind;
            }
        }
        painterDestroy(painter);
    }
}

} // namespace
