// The symbol editor's preview drawn by both engines through their off-screen painters: the
// checkerboard, the cell and the symbol where they belong, the Diamonds grid shifted by one
// cell across, OpenGL and Vulkan agreeing with each other; and in the palette the preview
// space of the engine in use is the one shown, also after a switch of engine.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/panels/symbol_editor_panel.h"
#include "document/document.h"
#include "document/grid_settings.h"
#include "document/symbol.h"
#include "drawing/painter.h"
#include "editor/tool_status.h"
#include "editor/work_status.h"
#include "tests/app/panels/program_fixture.h"
#include "tests/support/settled_grab.h"
#include "toolkit/drawing_space.h"
#include "toolkit/window.h"

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::ProgramEnvironment(0));

using vexotest::activeView;
using vexotest::deliver;
using vexotest::palette;

constexpr double W = 344, H = 296;

struct Picture {
    std::vector<uint8_t> rgba;
    uint64_t width = 0, height = 0;
    // The pixel at symbol units (x, y) from the centre, y up.
    const uint8_t* at(double x, double y) const {
        auto px = static_cast<uint64_t>(std::floor(W / 2 + x * 8));
        auto py = static_cast<uint64_t>(std::floor(H / 2 + y * 8));
        return &rgba[(py * width + px) * 4];
    }
};

Picture render(Painter* painter, int32_t slot) {
    Picture picture;
    painterSetPixelScale(painter, 1);
    painterBeginDrawing(painter, {{0, 0}, {W, H}});
    symbolEditorDrawPreviewPage(activeView(), slot, painter, W, H);
    PixelReadback readback = {};
    painterReadPixels(painter, &readback);
    painterEndDrawing(painter);
    if (!readback.pixels) return picture;
    picture.width = readback.width;
    picture.height = readback.height;
    picture.rgba.assign(readback.pixels, readback.pixels + readback.width * readback.height * 4);
    std::free(readback.pixels);
    return picture;
}

void setGrid(int32_t aspect, int32_t type) {
    GridSettings* copy = gridSettingsCopy(documentGetGridSettings(activeView()->work->document));
    gridSettingsSetRasterAspect(copy, aspect);
    gridSettingsSetGridType(copy, type);
    workSetGridSettings(activeView()->work, copy);
}

double meanDifference(const Picture& a, const Picture& b) {
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 1e9;
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i)
        sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    return sum / double(a.rgba.size());
}

bool sameColour(const uint8_t* a, const uint8_t* b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > 8) return false;
    return true;
}

TEST(SymbolPreview, BothEnginesDrawTheSameBoardGridAndSymbol) {
    Painter* gl = appShellGetOpenGLPainter();
    Painter* vk = appShellGetVulkanPainter();
    ASSERT_NE(gl, nullptr) << "no OpenGL off-screen painter on this display";
    ASSERT_NE(vk, nullptr) << "no Vulkan off-screen painter (lavapipe) here";
    struct Case {
        const char* what;
        int32_t aspect, type;
    };
    const Case cases[] = {
        {"portrait rectangles", 0, GRID_TYPE_RECTANGLES},
        {"square rectangles", 1, GRID_TYPE_RECTANGLES},
        {"square diamonds", 1, GRID_TYPE_DIAMONDS},
        {"landscape dots", 2, GRID_TYPE_DOTS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setGrid(c.aspect, c.type);
        Picture a = render(gl, 3);
        Picture b = render(vk, 3);
        ASSERT_EQ(a.width, uint64_t(W));
        ASSERT_EQ(b.height, uint64_t(H));
        if (const char* folder = std::getenv("VEXO_PREVIEW_DUMP")) {
            for (auto [picture, engine] : {std::pair{&a, "gl"}, std::pair{&b, "vk"}}) {
                QImage image(picture->rgba.data(), int(picture->width), int(picture->height),
                             QImage::Format_RGBA8888);
                image.mirrored().save(QString("%1/%2-%3.png").arg(folder, c.what, engine));
            }
        }
        // The engines smooth line edges differently; the shapes are the same.
        EXPECT_LT(meanDifference(a, b), 8.0);
        // Far from the cell: neighbouring unit squares of the board alternate.
        EXPECT_FALSE(sameColour(a.at(-16, -14), a.at(-15, -14)));
        EXPECT_TRUE(sameColour(a.at(-16, -14), a.at(-15, -13)));
        // Outside the board's 43 x 37 units only white.
        const uint8_t* outside = a.at(-21.9, 0);
        EXPECT_GT(outside[0], 250);
        EXPECT_GT(outside[2], 250);
    }
    // The Diamonds grid is shifted one cell across from where it would stand unshifted:
    // the two pictures differ only through the grid.
    setGrid(1, GRID_TYPE_DIAMONDS);
    Picture diamonds = render(gl, 3);
    setGrid(1, GRID_TYPE_RECTANGLES);
    Picture rectangles = render(gl, 3);
    EXPECT_GT(meanDifference(diamonds, rectangles), 0.05);
}

// The symbol itself: an empty slot and a filled one differ at the centre only.
TEST(SymbolPreview, TheSymbolStandsAtTheCentre) {
    Painter* gl = appShellGetOpenGLPainter();
    ASSERT_NE(gl, nullptr);
    setGrid(1, GRID_TYPE_RECTANGLES);
    int32_t empty = -1, filled = -1;
    for (int32_t slot = 0; slot < 50 && (empty < 0 || filled < 0); ++slot) {
        bool isEmpty = symbolIsEmpty(documentGetSymbol(activeView()->work->document, slot));
        (isEmpty ? empty : filled) =
            (isEmpty ? empty : filled) < 0 ? slot : (isEmpty ? empty : filled);
    }
    ASSERT_GE(empty, 0);
    ASSERT_GE(filled, 0);
    Picture a = render(gl, empty), b = render(gl, filled);
    EXPECT_TRUE(sameColour(a.at(-16, -14), b.at(-16, -14)));
    EXPECT_GT(meanDifference(a, b), 0.5);
}

bool visible(Ov_UIElement* space) {
    return space && static_cast<QWidget*>(static_cast<QObject*>(ovGetUIElementNativePtr(space)))
                        ->isVisible();
}

// The engine in use draws; the other space is hidden and out of the layout. Switching the
// engine in the preferences brings the other preview.
TEST(SymbolPreview, ThePreviewFollowsTheEngine) {
    SymbolEditorPanel* editor = palette()->symbolEditorPanel;
    ASSERT_NE(editor->previewOpenGLSpace, nullptr);
    ASSERT_NE(editor->previewVulkanSpace, nullptr) << "Vulkan spaces need the shared instance";
    appShowSymbolEditor();
    deliver();
    ASSERT_EQ(palette()->mode, 7);
    EXPECT_TRUE(visible(&editor->previewOpenGLSpace->head));
    EXPECT_FALSE(visible(&editor->previewVulkanSpace->head));
    if (const char* folder = std::getenv("VEXO_PREVIEW_DUMP")) {
        auto* window = static_cast<QWidget*>(
            static_cast<QObject*>(ovGetUIElementNativePtr(&palette()->window->head)));
        vexotest::renderSettled(window, "symbol-editor")
            .save(QString("%1/symbol-editor.png").arg(folder));
        appShowPreferences();
        deliver();
        vexotest::renderSettled(window, "preferences")
            .save(QString("%1/preferences.png").arg(folder));
        appShowAbout();
        deliver();
        vexotest::renderSettled(window, "about").save(QString("%1/about.png").arg(folder));
        appShowSymbolEditor();
        deliver();
    }
    OvRect preview = ovGetUIElementRect(&editor->previewOpenGLSpace->head);
    EXPECT_GT(preview.size.width, 100);
    EXPECT_GT(preview.size.height, 100);

    // The preview as the window shows it: a square of the board without a check, away from
    // the grid, is the board's tint over the white page, (255, 235, 235). The view's own
    // alpha must not leak into the window's picture.
    setGrid(1, GRID_TYPE_RECTANGLES);
    deliver();
    {
        auto* window = static_cast<QWidget*>(
            static_cast<QObject*>(ovGetUIElementNativePtr(&palette()->window->head)));
        auto* space = static_cast<QWidget*>(
            static_cast<QObject*>(ovGetUIElementNativePtr(&editor->previewOpenGLSpace->head)));
        QImage picture = vexotest::renderSettled(window, "the symbol editor");
        QPoint board = space->mapTo(window, QPoint(int(preview.size.width / 2 - 16 * 8),
                                                   int(preview.size.height / 2 - 15 * 8)));
        QRgb pixel = picture.pixel(board);
        EXPECT_GE(qRed(pixel), 250) << qRed(pixel) << " " << qGreen(pixel) << " " << qBlue(pixel);
        EXPECT_NEAR(qGreen(pixel), 235, 6);
        EXPECT_NEAR(qBlue(pixel), 235, 6);
    }

    prefsSetGraphicsEngine(1);
    appShellSetVulkanInUse(true);
    vexotest::runPassesUntil([&] { return visible(&editor->previewVulkanSpace->head); });
    EXPECT_TRUE(visible(&editor->previewVulkanSpace->head));
    EXPECT_FALSE(visible(&editor->previewOpenGLSpace->head));
    prefsSetGraphicsEngine(0);
    appShellSetVulkanInUse(false);
    vexotest::runPassesUntil([&] { return visible(&editor->previewOpenGLSpace->head); });
    EXPECT_TRUE(visible(&editor->previewOpenGLSpace->head));
    documentViewSetMode(activeView(), WORK_STATUS_TOOLS);
    deliver();
}

} // namespace
