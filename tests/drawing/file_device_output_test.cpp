// What the EPS and SVG devices hand out: a file and an appended buffer carry the same text.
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
    painterWriteToFile(painter, file);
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
                                           DeviceCase{PAINTER_KIND_SVG, ".svg", "</svg>"}));

} // namespace
