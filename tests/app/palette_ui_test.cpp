// The palette on an X server with openbox: the window's kind (frameless, kept above), the
// key status by mode, and screenshots grabbed from the server (modes 3, 4, 6 at the three
// sizes in the light look, 4 and 6 dark, a hovered icon with a marked swatch and a tip with
// a value) against committed reference images. A missing reference fails and writes the
// grabbed picture to test-failures/ for a person to look at (VEXO_WRITE_REFERENCES=1 writes
// it into tests/data/palette/ instead).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>

#include "app/panels/tool_options_panel.h"
#include "app/panels/tool_panel.h"
#include "editor/tool_status.h"
#include "tests/support/image_compare.h"
#include "tests/support/palette_environment.h"
#include "tests/support/settled_grab.h"
#include "tests/support/test_support.h"
#include "tests/support/window_manager.h"
#include "toolkit/qt/qt_window.h"

namespace {

using vexotest::testPalette;

// openbox first, then the palette's world with pictures.
struct PaletteOnScreen : ::testing::Environment {
    void SetUp() override {
        manager = std::make_unique<vexotest::WindowManager>();
        if (!manager->ok()) return;
        palette.SetUp();
        ready = true;
    }
    void TearDown() override {
        if (ready) palette.TearDown();
        manager.reset();
    }
    std::unique_ptr<vexotest::WindowManager> manager;
    vexotest::PaletteEnvironment palette{true};
    bool ready = false;
};
auto* screen =
    static_cast<PaletteOnScreen*>(::testing::AddGlobalTestEnvironment(new PaletteOnScreen));

struct OnScreenFixture : vexotest::PaletteFixture {
    void SetUp() override {
        ASSERT_TRUE(screen->ready)
            << "no window manager on the display: " << screen->manager->error();
        PaletteFixture::SetUp();
    }
    QWidget* widget() const { return ovQtWindowWidgetOf(testPalette()->window); }
    QImage grab(const std::string& name) { return vexotest::grabSettled(widget(), name); }
    void look(uint32_t size, uint32_t appearance) {
        prefsSetToolsAppearance(appearance);
        prefsSetToolsSize(size);
        appRebuildIcons(vexotest::testApp());
        workRenderSymbolIcons(work);
        paletteWindowApplyAppearance(testPalette());
        ovRunNotifier();
    }
    void compare(const std::string& name) {
        vexotest::compareWithReference(grab(name), "palette/" + name);
    }
};

TEST_F(OnScreenFixture, FramelessAboveAndKeyStatusByMode) {
    Qt::WindowFlags flags = widget()->windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_EQ(flags & Qt::Tool, Qt::Tool);
    struct Row {
        int32_t mode;
        bool takesKeys;
    };
    for (Row row : {Row{3, false}, Row{6, true}, Row{4, false}, Row{5, true}, Row{8, true},
                    Row{0, false}, Row{2, true}, Row{7, true}}) {
        SCOPED_TRACE(row.mode);
        if (row.mode == 0) {
            appSetActiveView(vexotest::testApp(), nullptr);
            ovRunNotifier();
        } else {
            if (!vexotest::testApp()->activeView) {
                appSetActiveView(vexotest::testApp(), view);
                appShellSetReady();
            }
            setMode(row.mode);
        }
        QWindow* handle = widget()->windowHandle();
        ASSERT_NE(handle, nullptr);
        EXPECT_TRUE(vexotest::runPassesUntil([&] {
            return !(handle->flags() & Qt::WindowDoesNotAcceptFocus) == row.takesKeys;
        })) << "the window never took its key status";
        if (row.takesKeys) {
            EXPECT_TRUE(
                vexotest::runPassesUntil([&] { return QApplication::activeWindow() == widget(); }));
        }
    }
}

TEST_F(OnScreenFixture, ScreenshotsOfTheArrangements) {
    // The pointer rests away from the palette: over a button it would bring up the button's
    // tip while a slow machine is still drawing the arrangement.
    QCursor::setPos(QPoint(0, 0));
    vexotest::runPassesUntil([&] { return !widget()->underMouse(); });
    toolStatusSetTool(view->toolStatus, TOOL_ARROWS);
    toolStatusSetQuickColorIndex(view->toolStatus, 2);
    for (uint32_t size : {0u, 1u, 2u}) {
        look(size, 0);
        for (int32_t m : {3, 4, 6}) {
            setMode(m);
            compare("mode" + std::to_string(m) + "_size" + std::to_string(size) + "_light");
        }
    }
    look(1, 1);
    for (int32_t m : {4, 6}) {
        setMode(m);
        compare("mode" + std::to_string(m) + "_size1_dark");
    }
    // A hovered tool icon, the marked swatch of quick colour 3 and a tip with a value.
    look(1, 0);
    setMode(4);
    QWidget* draw = vexotest::widgetOf<QWidget>(testPalette()->toolPanel->buttons[TOOL_PANEL_DRAW]);
    // The pointer first goes elsewhere, so that its move onto the icon is a real motion even
    // where an earlier test left it; on a busy machine its arrival takes more than one
    // settling pass, and a move the server drops is made again.
    for (int attempt = 0; attempt < 4 && !draw->underMouse(); attempt++) {
        QTest::mouseMove(widget(), QPoint(2, 2));
        vexotest::runPassesUntil([&] { return !draw->underMouse(); });
        QTest::mouseMove(draw, draw->rect().center());
        vexotest::runPassesUntil([&] { return draw->underMouse(); });
    }
    ASSERT_TRUE(draw->underMouse()) << "the pointer never reached the Draw icon";
    paletteWindowShowTip("Orange", "(255, 153, 0) #ff9900");
    compare("mode4_size1_hover_tip");
    QTest::mouseMove(widget(), QPoint(2, 2));
}

} // namespace
