#include "toolkit/drawing_space.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QOpenGLWidget>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <string>
#include <vector>

#include "drawing/painter.h"
#include "drawing/vulkan/vulkan_device.h"
#include "tests/support/gpu_screen.h"
#include "tests/support/program_driver.h"
#include "tests/support/spaces_environment.h"
#include "tests/support/test_support.h"
#include "tests/support/toolkit_environment.h"
#include "tests/support/x_fence.h"
#include "toolkit/application.h"
#include "toolkit/key_stroke.h"
#include "toolkit/mouse_status.h"
#include "toolkit/qt/qt_window.h"
#include "toolkit/space.h"
#include "toolkit/window.h"

// Both drawing spaces in a real window on an X server of the test's own, driven from outside
// with xdotool where it can make the event (clicks, drags, wheel notches, keys) and by
// events handed to the view where it cannot (touchpad pixels, zoom gestures, auto-repeat):
// what reaches the element's reactions, what goes on to Qt untaken, and a redraw drawn by
// the painter of the space's kind, judged by grabbing the window.

namespace {

auto* const environment =
    static_cast<vexotest::SpacesEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new vexotest::SpacesEnvironment));

// What a reaction saw when it ran.
struct Seen {
    uint32_t command;
    double matrix[9];
    uint32_t buttons;   // the mouse status's pressed buttons
    OvPos position;     // the mouse status's position
    uint64_t keyCode;   // the current key stroke
    uint32_t modifiers; //
};
std::vector<Seen> seen;

void note(OvReaction r) {
    Seen s{};
    s.command = r.command;
    if (const double* m = ovGetSpaceTransformation(static_cast<Ov_UIElement*>(r.uiElement)))
        std::copy(m, m + 9, s.matrix);
    if (const OvMouseStatus* status = ovGetMouseStatus()) {
        s.buttons = status->buttons;
        s.position = status->position;
    }
    if (const OvKeyStroke* stroke = ovGetCurrentKeyStroke()) {
        s.keyCode = stroke->keyCode;
        s.modifiers = stroke->modifiers;
    }
    seen.push_back(s);
}

std::vector<uint32_t> commandsSeen() {
    std::vector<uint32_t> out;
    for (const Seen& s : seen)
        out.push_back(s.command);
    return out;
}

// The content is 260 x 200; the space, 200 x 150, stands 30 from the left and 25 from the
// top and bottom, so that the content space shows around it.
constexpr int kContentW = 260, kContentH = 200;
constexpr int kSpaceW = 200, kSpaceH = 150;
constexpr int kSpaceLeft = 30, kSpaceTop = 25;

const char* kindName(int32_t kind) {
    return kind == PAINTER_KIND_OPENGL ? "OpenGL" : "Vulkan";
}

class DrawingSpaceTest : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        ASSERT_TRUE(environment->up) << environment->problem;
        ASSERT_EQ(QGuiApplication::platformName(), QString("xcb")) << "these tests need X11";
        if (GetParam() == PAINTER_KIND_VULKAN) {
            ASSERT_EQ(environment->problem, "");
        }
        seen.clear();
        window = ovNewWindow("drawing space", 0x01, {{200, 300}, {kContentW, kContentH}});
        if (GetParam() == PAINTER_KIND_OPENGL)
            space = &ovNewOpenGLSpace(kSpaceW, kSpaceH, nullptr, nullptr)->head;
        else
            space = &ovNewVulkanSpace(kSpaceW, kSpaceH)->head;
        ovAddSpaceChild(window->contentSpace, space, kSpaceLeft, kContentH - kSpaceTop - kSpaceH);
    }
    void TearDown() override {
        if (painter) painterDestroy(painter);
        if (window) ovDelete(window);
        vexotest::flushReleasedViews();
    }

    // The pointer starts away from the window: xdotool's --sync waits for a move, which a
    // move to where the pointer already is never makes.
    void show() {
        ASSERT_TRUE(vexotest::waitUntil([] {
            vexotest::xdotool("mousemove 5 5");
            return vexotest::xdotool("getmouselocation").rfind("x:5 y:5 ", 0) == 0;
        })) << "the pointer never went to 5, 5";
        ovShowWindow(window);
        QWidget* widget = ovQtWindowWidgetOf(window);
        ASSERT_TRUE(vexotest::runPassesUntil([&] {
            return widget->windowHandle() && widget->windowHandle()->isExposed();
        })) << "the window was never shown";
        ASSERT_TRUE(vexotest::activateWindow(windowId())) << "the window never got the focus";
        ASSERT_TRUE(vexotest::runPassesUntil([&] { return widget->isActiveWindow(); }))
            << "Qt never took the window for the active one";
        fence();
    }

    std::string windowId() const { return std::to_string(ovQtWindowWidgetOf(window)->winId()); }

    // Runs an xdotool command, then lets the program handle what it caused: every event the
    // server sent before the fence has been delivered once the fence is back.
    void drive(const std::string& command) {
        std::string output;
        EXPECT_EQ(vexotest::runCommand(command + " 2>&1", &output), 0) << command << ": " << output;
        fence();
    }
    void fence() {
        std::string why;
        EXPECT_TRUE(vexotest::passXFence(&why)) << why;
    }

    // xdotool's pointer place for a point of the space, from its top left.
    std::string at(int x, int y) const {
        return std::to_string(kSpaceLeft + x) + " " + std::to_string(kSpaceTop + y);
    }

    // What receives the space's input: the OpenGL view, or the Vulkan window.
    QObject* target() const {
        if (GetParam() == PAINTER_KIND_OPENGL)
            return static_cast<QOpenGLWidget*>(
                ovGetOpenGLSpaceContext(reinterpret_cast<OvOpenGLSpace*>(space)));
        return static_cast<QWindow*>(
            ovGetVulkanSpaceLayer(reinterpret_cast<OvVulkanSpace*>(space)));
    }

    // Hands the event to the view as Qt would; true when something took it.
    bool send(QEvent* event) {
        event->setAccepted(false);
        QCoreApplication::sendEvent(target(), event);
        return event->isAccepted();
    }

    void react(std::initializer_list<uint32_t> commands) {
        for (uint32_t command : commands)
            ovAddUIReaction(space, command, note, nullptr);
    }

    Painter* newPainter() {
        void* argument =
            GetParam() == PAINTER_KIND_OPENGL
                ? ovGetOpenGLSpaceContext(reinterpret_cast<OvOpenGLSpace*>(space))
                : ovGetVulkanSpaceLayer(reinterpret_cast<OvVulkanSpace*>(space));
        return painterCreate(GetParam(), argument, false);
    }

    OvWindow* window = nullptr;
    Ov_UIElement* space = nullptr;
    Painter* painter = nullptr;
};

INSTANTIATE_TEST_SUITE_P(BothKinds, DrawingSpaceTest,
                         ::testing::Values(PAINTER_KIND_OPENGL, PAINTER_KIND_VULKAN),
                         [](const auto& info) { return std::string(kindName(info.param)); });

bool isIdentity(const double* m) {
    const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return std::equal(m, m + 9, id);
}

// Clicks, drags with each button and wheel notches from the X server become the commands
// with the mouse status set first; the transformation holds a notch only during command 9.
TEST_P(DrawingSpaceTest, PointerInputFromTheServerBecomesCommands) {
    react({OV_UI_MOUSE_DOWN, OV_UI_MOUSE_UP, OV_UI_MOUSE_MOVED, OV_UI_TRANSFORMED});
    show();
    OvRect absolute = ovGetUIElementRectAbsolute(space);

    drive("xdotool mousemove --sync --window " + windowId() + " " + at(50, 35));
    EXPECT_FALSE(seen.empty()) << "a tracked move without a button";
    for (const Seen& s : seen)
        EXPECT_EQ(s.command, OV_UI_MOUSE_MOVED);
    seen.clear();
    drive("xdotool click 1");
    ASSERT_EQ(commandsSeen(), (std::vector<uint32_t>{OV_UI_MOUSE_DOWN, OV_UI_MOUSE_UP}));
    EXPECT_EQ(seen[0].buttons, 1u);
    EXPECT_EQ(seen[1].buttons, 0u);
    EXPECT_NEAR(seen[0].position.x, absolute.pos.x + 50, 1);
    EXPECT_NEAR(seen[0].position.y, absolute.pos.y + kSpaceH - 35, 1) << "y grows upwards";

    struct Drag {
        int xdotoolButton;
        uint32_t bit;
    };
    for (Drag drag : {Drag{3, 1u << 1}, Drag{2, 1u << 2}, Drag{1, 1u << 0}}) {
        SCOPED_TRACE("button " + std::to_string(drag.xdotoolButton));
        std::string b = std::to_string(drag.xdotoolButton);
        drive("xdotool mousemove --sync --window " + windowId() + " " + at(60, 60));
        seen.clear();
        drive("xdotool mousedown " + b);
        drive("xdotool mousemove_relative --sync 15 10");
        drive("xdotool mouseup " + b);
        std::vector<uint32_t> commands = commandsSeen();
        ASSERT_GE(commands.size(), 3u);
        EXPECT_EQ(commands.front(), OV_UI_MOUSE_DOWN);
        EXPECT_EQ(seen.front().buttons, drag.bit);
        EXPECT_EQ(commands[1], OV_UI_MOUSE_MOVED);
        EXPECT_EQ(seen[1].buttons, drag.bit) << "a drag keeps the button";
        EXPECT_NEAR(seen[1].position.x - seen[0].position.x, 15, 1);
        EXPECT_EQ(commands.back(), OV_UI_MOUSE_UP);
        EXPECT_EQ(seen.back().buttons, 0u);
    }

    // Button 4 turns the wheel away from the user (up), 5 towards, 6 and 7 sideways.
    struct Notch {
        int xdotoolButton;
        double dx, dy;
    };
    for (Notch notch : {Notch{4, 0, 1}, Notch{5, 0, -1}, Notch{6, 1, 0}, Notch{7, -1, 0}}) {
        SCOPED_TRACE("wheel button " + std::to_string(notch.xdotoolButton));
        seen.clear();
        drive("xdotool click " + std::to_string(notch.xdotoolButton));
        ASSERT_EQ(commandsSeen(), std::vector<uint32_t>{OV_UI_TRANSFORMED});
        const double* m = seen[0].matrix;
        EXPECT_EQ(m[6], notch.dx);
        EXPECT_EQ(m[7], notch.dy);
        EXPECT_EQ(m[8], 1);
        EXPECT_TRUE(isIdentity(ovGetSpaceTransformation(space)));
    }
}

// The document window reacts to moves on its content space, not on the canvas: moving over
// the drawing space without a button must reach that reaction, as a drag does.
TEST_P(DrawingSpaceTest, MovesWithoutAButtonClimbToTheContentSpace) {
    ovAddUIReaction(&window->contentSpace->head, OV_UI_MOUSE_MOVED, note, nullptr);
    show();
    OvRect absolute = ovGetUIElementRectAbsolute(space);
    drive("xdotool mousemove --sync --window " + windowId() + " " + at(50, 35));
    seen.clear();
    for (int step = 1; step <= 3; step++) {
        SCOPED_TRACE("step " + std::to_string(step));
        drive("xdotool mousemove --sync --window " + windowId() + " " + at(50 + 10 * step, 35));
        ASSERT_FALSE(seen.empty()) << "a move without a button over the drawing space";
        EXPECT_EQ(seen.back().command, OV_UI_MOUSE_MOVED);
        EXPECT_EQ(seen.back().buttons, 0u);
        EXPECT_NEAR(seen.back().position.x, absolute.pos.x + 50 + 10 * step, 1);
        seen.clear();
    }
}

// A touchpad's pixels move a tenth of them; a zoom gesture scales by 1 + its step; the
// matrix is the identity again as soon as the command was dispatched.
TEST_P(DrawingSpaceTest, PreciseScrollingAndMagnificationCarryTheirStep) {
    react({OV_UI_TRANSFORMED});
    show();
    QPointF inside(40, 40);
    QWheelEvent wheel(inside, inside, QPoint(30, -20), QPoint(0, 0), Qt::NoButton, Qt::NoModifier,
                      Qt::ScrollUpdate, false);
    EXPECT_TRUE(send(&wheel));
    QNativeGestureEvent zoom(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                             inside, inside, inside, 0.25, QPointF(0, 0));
    EXPECT_TRUE(send(&zoom));
    QNativeGestureEvent rotate(Qt::RotateNativeGesture, QPointingDevice::primaryPointingDevice(),
                               2, inside, inside, inside, 0.25, QPointF(0, 0));
    send(&rotate);

    ASSERT_EQ(commandsSeen(), (std::vector<uint32_t>{OV_UI_TRANSFORMED, OV_UI_TRANSFORMED}))
        << "a rotation is no zoom";
    const double* scroll = seen[0].matrix;
    EXPECT_DOUBLE_EQ(scroll[6], 3);
    EXPECT_DOUBLE_EQ(scroll[7], -2);
    EXPECT_EQ(scroll[8], 1);
    const double* magnified = seen[1].matrix;
    const double expected[9] = {1.25, 0, 0, 0, 1.25, 0, 0, 0, 1};
    for (int i = 0; i < 9; i++)
        EXPECT_DOUBLE_EQ(magnified[i], expected[i]) << "element " << i;
    EXPECT_TRUE(isIdentity(ovGetSpaceTransformation(space)));
}

// Qt's X11 platform hands the wheel over turned a quarter while Alt is held (a notch of the
// vertical wheel arrives as a horizontal one); the space gives the step back its own way,
// so that Alt with the vertical wheel is a vertical step (the canvas zooms by it).
TEST_P(DrawingSpaceTest, AltKeepsTheWheelsOwnDirection) {
    react({OV_UI_TRANSFORMED});
    show();
    QPointF inside(40, 40);
    struct Case {
        const char* name;
        QPoint angles; // as Qt delivers them
        Qt::KeyboardModifiers modifiers;
        double dx, dy;
    };
    const Case cases[] = {
        {"vertical", {0, 120}, Qt::NoModifier, 0, 1},
        {"vertical with Alt", {120, 0}, Qt::AltModifier, 0, 1},
        {"vertical towards the user with Alt", {-120, 0}, Qt::AltModifier, 0, -1},
        {"sideways with Alt", {0, 120}, Qt::AltModifier, 1, 0},
        {"vertical with Shift", {0, -120}, Qt::ShiftModifier, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        QWheelEvent wheel(inside, inside, QPoint(), c.angles, Qt::NoButton, c.modifiers,
                          Qt::NoScrollPhase, false);
        EXPECT_TRUE(send(&wheel));
        ASSERT_EQ(commandsSeen(), std::vector<uint32_t>{OV_UI_TRANSFORMED});
        EXPECT_EQ(seen[0].matrix[6], c.dx);
        EXPECT_EQ(seen[0].matrix[7], c.dy);
    }
}

// What no reaction takes goes on to Qt's own handler (which leaves it unaccepted): drags with
// the right and the middle button, wheel steps, keys. Taken, the same events stop there.
TEST_P(DrawingSpaceTest, UntakenEventsGoOnToQtsHandlers) {
    show();
    QPointF inside(40, 40);
    QPointF global = inside + QPointF(300, 300);
    struct Case {
        const char* name;
        uint32_t command;
        std::function<bool()> deliver;
    };
    auto drag = [&](Qt::MouseButton button) {
        return [&, button] {
            QMouseEvent move(QEvent::MouseMove, inside, inside, global, Qt::NoButton, button,
                             Qt::NoModifier);
            return send(&move);
        };
    };
    const std::vector<Case> cases = {
        {"right drag", OV_UI_MOUSE_MOVED, drag(Qt::RightButton)},
        {"middle drag", OV_UI_MOUSE_MOVED, drag(Qt::MiddleButton)},
        {"back-button drag", OV_UI_MOUSE_MOVED, drag(Qt::BackButton)},
        {"wheel", OV_UI_TRANSFORMED,
         [&] {
             QWheelEvent wheel(inside, global, QPoint(), QPoint(0, 120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             return send(&wheel);
         }},
        {"key", OV_UI_KEY_DOWN,
         [&] {
             // Released again: a second press of a key still down would be a repeat.
             QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
             QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
             bool taken = send(&key);
             send(&up);
             return taken;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.deliver()) << "taken without a reaction";
    }
    for (const Case& c : cases)
        ovAddUIReaction(space, c.command, note, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        EXPECT_TRUE(c.deliver()) << "a reaction did not take it";
        EXPECT_EQ(commandsSeen(), std::vector<uint32_t>{c.command});
    }
}

// Keys from the X server: a letter and Tab are key presses and releases with their codes
// (Tab 48, which Qt would take for the focus); Shift is a change of flags, telling each of
// the four modifiers whether it is held; auto-repeats go nowhere.
TEST_P(DrawingSpaceTest, KeysAndModifierChangesBecomeCommands) {
    react({OV_UI_KEY_DOWN, OV_UI_KEY_UP, OV_UI_MOUSE_DOWN});
    show();
    drive("xdotool mousemove --sync --window " + windowId() + " " + at(20, 20) + " click 1");
    seen.clear();

    drive("xdotool key --delay 30 a Tab");
    ASSERT_EQ(commandsSeen(), (std::vector<uint32_t>{OV_UI_KEY_DOWN, OV_UI_KEY_UP,
                                                     OV_UI_KEY_DOWN, OV_UI_KEY_UP}));
    EXPECT_EQ(seen[0].keyCode, 0u) << "a";
    EXPECT_EQ(seen[2].keyCode, 48u) << "Tab";
    EXPECT_EQ(seen[3].keyCode, 48u);

    seen.clear();
    drive("xdotool keydown shift");
    EXPECT_EQ(commandsSeen(),
              (std::vector<uint32_t>{OV_UI_KEY_DOWN, OV_UI_KEY_UP, OV_UI_KEY_UP, OV_UI_KEY_UP}))
        << "shift, option, control, command";
    for (const Seen& s : seen)
        EXPECT_EQ(s.modifiers, uint32_t{OV_KEY_MODIFIER_SHIFT});
    seen.clear();
    drive("xdotool keyup shift");
    EXPECT_EQ(commandsSeen(), std::vector<uint32_t>(4, OV_UI_KEY_UP));
    for (const Seen& s : seen)
        EXPECT_EQ(s.modifiers, 0u);

    seen.clear();
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b", true);
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, "b", true);
    QKeyEvent shiftRepeat(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, "", true);
    EXPECT_TRUE(send(&repeat));
    EXPECT_TRUE(send(&repeatUp));
    EXPECT_TRUE(send(&shiftRepeat));
    EXPECT_TRUE(seen.empty()) << "auto-repeats were dispatched";
}

// A held key is one key down and one key up, however often the server repeats it (X repeats
// a held key by itself, as release and press pairs that Qt does not always recognise): the
// held Space of the Hand must not start the Hand's step anew with every repeat.
TEST_P(DrawingSpaceTest, AHeldKeyIsOnePressAndOneRelease) {
    std::string settings;
    ASSERT_EQ(vexotest::runCommand("xset r on && xset r rate 120 40 && xset q", &settings), 0);
    ASSERT_NE(settings.find("auto repeat:  on"), std::string::npos) << settings;
    react({OV_UI_KEY_DOWN, OV_UI_KEY_UP, OV_UI_MOUSE_DOWN});
    show();
    drive("xdotool mousemove --sync --window " + windowId() + " " + at(20, 20) + " click 1");

    // What the server sends reaches the program's windows: the repeats are counted there.
    struct Presses : QObject {
        int count = 0;
        bool eventFilter(QObject* receiver, QEvent* event) override {
            if (event->type() == QEvent::KeyPress && receiver->isWindowType() &&
                static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
                count++;
            return false;
        }
    } presses;
    qApp->installEventFilter(&presses);
    seen.clear();
    // The events are handled as soon as they come, as the program's loop does: a release
    // is then often handled before the press of its pair has arrived.
    QTimer wake;
    wake.start(50);
    std::string down = "xdotool keydown space";
    ASSERT_EQ(vexotest::runCommand(down), 0) << down;
    QElapsedTimer waited;
    waited.start();
    while (presses.count < 6 && waited.elapsed() < vexotest::programPatience.count())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    bool repeated = presses.count >= 6;
    drive("xdotool keyup space");
    qApp->removeEventFilter(&presses);
    ASSERT_TRUE(repeated) << "the server did not repeat the held key";
    EXPECT_EQ(commandsSeen(), (std::vector<uint32_t>{OV_UI_KEY_DOWN, OV_UI_KEY_UP}))
        << presses.count << " presses reached the window";
    for (const Seen& s : seen)
        EXPECT_EQ(s.keyCode, 49u) << "Space";
}

// The content space around the drawing space hears the pointer come in and go out of the
// window once; passing over the drawing space (for Vulkan a window of its own) is no exit.
TEST_P(DrawingSpaceTest, TheContentSpaceStaysInsideOverTheDrawingSpace) {
    for (uint32_t command : {OV_UI_MOUSE_ENTERED, OV_UI_MOUSE_EXITED})
        ovAddUIReaction(&window->contentSpace->head, command, note, nullptr);
    show();
    QPoint corner = ovQtWindowWidgetOf(window)->mapToGlobal(QPoint(0, 0));
    // xdotool's absolute pointer place for a point of the window's content, from its top left.
    auto to = [&](int x, int y) {
        drive("xdotool mousemove --sync " + std::to_string(corner.x() + x) + " " +
              std::to_string(corner.y() + y));
    };
    to(-40, 100);
    seen.clear();
    to(10, 10);
    to(kSpaceLeft + 50, kSpaceTop + 50);
    to(kSpaceLeft + 120, kSpaceTop + 100);
    to(10, 100);
    EXPECT_EQ(commandsSeen(), std::vector<uint32_t>{OV_UI_MOUSE_ENTERED});
    to(kSpaceLeft + 60, kSpaceTop + 60);
    to(-40, 100);
    EXPECT_EQ(commandsSeen(), (std::vector<uint32_t>{OV_UI_MOUSE_ENTERED, OV_UI_MOUSE_EXITED}));
}

// The redraw draws through the painter of the space's kind, made before the window was
// shown: a red band on white reaches the screen, and a redraw asked for draws again.
TEST_P(DrawingSpaceTest, ARedrawDrawsThroughThePainterOfItsKind) {
    painter = newPainter();
    ASSERT_NE(painter, nullptr) << "no on-screen painter of kind " << kindName(GetParam());
    static Painter* drawing;
    static int frames;
    static Ov_UIElement* drawn;
    drawing = painter;
    frames = 0;
    drawn = space;
    ovAddUIReaction(
        space, OV_UI_REDRAW,
        [](OvReaction) {
            OvRect rect = ovGetUIElementRect(drawn);
            rect.pos = {0, 0};
            vexotest::drawScreenFrame(drawing, rect.size.width, rect.size.height,
                                      ovGetUIElementResolutionFactor(drawn), [](Painter* p) {
                                          painterSetStrokeColor(p, PAINTER_COLOR_NONE);
                                          painterSetFillColor(p, 25);
                                          painterDrawQuad(p, 0, kSpaceW, 50, 100);
                                      });
            if (drawn->type == OV_UI_OPENGL_SPACE)
                ovSwapOpenGLSpaceBuffer(reinterpret_cast<OvOpenGLSpace*>(drawn));
            frames++;
        },
        nullptr);
    show();
    EXPECT_TRUE(vexotest::runPassesUntil([] { return frames > 0; })) << "never drawn";
    int before = frames;
    ovRefreshUIElement(space, 0);
    EXPECT_TRUE(vexotest::runPassesUntil([&] { return frames > before; }))
        << "the redraw asked for did not come";

    QWidget* widget = ovQtWindowWidgetOf(window);
    QImage shot = vexotest::grabShown(widget->winId(), widget->size() * widget->devicePixelRatio());
    ASSERT_FALSE(shot.isNull());
    PaletteColor red = paletteGetRGBA(25);
    QColor band(int(red.red * 255), int(red.green * 255), int(red.blue * 255));
    // The band runs from 50 to 100 above the space's bottom, across its whole width.
    QPoint inBand(kSpaceLeft + 100, kSpaceTop + kSpaceH - 75);
    QPoint above(kSpaceLeft + 100, kSpaceTop + 20);
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
               std::abs(a.blue() - b.blue()) <= 2;
    };
    EXPECT_TRUE(near(shot.pixelColor(inBand), band))
        << shot.pixelColor(inBand).name().toStdString() << " for " << band.name().toStdString();
    EXPECT_TRUE(near(shot.pixelColor(above), Qt::white))
        << shot.pixelColor(above).name().toStdString();
}

} // namespace
