// One page exported through a file device (EPS, SVG) the way the export panel drives it, for
// tests that check the text the device writes.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "drawing/painter.h"
#include "foundation/buffer.h"
#include "tests/support/test_support.h"

namespace vexotest {

// The whole text of a page over `rect` filled by `draw`; "" (and a failed test) when the
// device cannot be made.
inline std::string exportPage(int32_t kind, OvRect rect, const std::function<void(Painter*)>& draw,
                              bool cmyk = false) {
    Painter* painter = painterCreate(kind, nullptr, cmyk);
    EXPECT_NE(painter, nullptr);
    if (!painter) return "";
    painterBeginDrawing(painter, rect);
    painterBeginPage(painter, nullptr, rect);
    draw(painter);
    painterEndPage(painter);
    OvBuffer* out = ovNewBuffer(false);
    painterAppendToBuffer(painter, out);
    painterEndDrawing(painter);
    painterDestroy(painter);
    std::string text = bufferBytes(out);
    ovRelease(out);
    return text;
}

} // namespace vexotest
