/*
 * Drives windows and spaces through the toolkit's calls and checks both the toolkit records and
 * the Qt widgets behind them: creation flags, activation, closing, stored place, painted colours,
 * child lists and dragging. Reactions append their controller string to one shared vector, which
 * the fixture empties before each test, so its contents show which reactions ran and in what
 * order. Where a result arrives through Qt events, the test lets the event loop settle before it
 * looks. The stored place is checked from child processes, each building and shutting down an
 * application of its own.
 */
#include "toolkit/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPalette>
#include <QSettings>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/toolkit_environment.h"
#include "toolkit/preferences.h"
#include "toolkit/qt/qt_palette.h"
#include "toolkit/qt/qt_space.h"
#include "toolkit/qt/qt_window.h"
#include "toolkit/screen.h"
#include "toolkit/space.h"
#include "toolkit/system_services.h"

namespace {

// The initializer registers the environment before main runs; googletest takes ownership of it, so
// nothing here deletes it.
auto* const environment = ::testing::AddGlobalTestEnvironment(new vexotest::ToolkitEnvironment);

std::vector<std::string> seen;

// The controller is read as a C string without a null check, so a reaction registered with this
// function needs a terminated string that lives as long as the reaction can run.
void note(OvReaction r) {
    seen.push_back(static_cast<const char*>(r.controller));
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { seen.clear(); }
    void TearDown() override { vexotest::flushReleasedViews(); }

    static OvQtNativeWindow* widgetOf(OvWindow* window) { return ovQtWindowWidgetOf(window); }

    // activateWindow only asks the window system, while setActiveWindow makes Qt itself treat the
    // widget as active. Settling afterwards delivers the resulting events, so that in a series of
    // calls each activation takes effect before the next.
    static void activate(OvWindow* window) {
        QWidget* widget = widgetOf(window);
        widget->activateWindow();
        QApplication::setActiveWindow(widget);
        vexotest::settle(20);
    }
};

// What each set of creation flags makes of the Qt window.
TEST_F(WindowTest, CreationFlagsShapeTheWindow) {
    struct Case {
        uint32_t flags;
        bool frameless, closeButton, minimizeButton, fixedSize, tool, onTop, dragsWindow;
    };
    // Bit 0x01 makes the size free, 0x08 alone takes the close button and 0x10 alone the minimize
    // button. 0x1C is 0x10 + 0x08 + 0x04 and gives a frameless window dragged by its content; 0x1E
    // adds 0x02, and with it the tool type and staying on top.
    const Case cases[] = {
        {0x01, false, true, true, false, false, false, false},
        {0x00, false, true, true, true, false, false, false},
        {0x08, false, false, true, true, false, false, false},
        {0x10, false, true, false, true, false, false, false},
        {0x1C, true, false, false, true, false, false, true},
        {0x1E, true, false, false, true, true, true, true},
    };
    for (const Case& c : cases) {
        OvWindow* window = ovNewWindow("flags", c.flags, {{100, 100}, {240, 120}});
        QWidget* widget = widgetOf(window);
        Qt::WindowFlags f = widget->windowFlags();
        std::string what = "flags " + std::to_string(c.flags);
        EXPECT_EQ(f.testFlag(Qt::FramelessWindowHint), c.frameless) << what;
        // The button columns count only for framed windows; in the 0x1C and 0x1E rows they are
        // never compared.
        if (!c.frameless) {
            EXPECT_EQ(f.testFlag(Qt::WindowCloseButtonHint), c.closeButton) << what;
            EXPECT_EQ(f.testFlag(Qt::WindowMinimizeButtonHint), c.minimizeButton) << what;
        }
        // A fixed size shows in Qt as equal minimum and maximum sizes, not as a window flag.
        EXPECT_EQ(widget->minimumSize() == widget->maximumSize(), c.fixedSize) << what;
        // Window types are values that share bits under the mask, so the whole masked value is
        // compared. Testing Tool's bits alone would also match a type that contains them, such as
        // SplashScreen.
        EXPECT_EQ((f & Qt::WindowType_Mask) == Qt::Tool, c.tool) << what;
        EXPECT_EQ(f.testFlag(Qt::WindowStaysOnTopHint), c.onTop) << what;
        EXPECT_EQ(ovIsSpaceDraggingWindow(window->contentSpace), c.dragsWindow) << what;
        EXPECT_EQ(ovIsWindowResizeable(window), (c.flags & 0x01) != 0) << what;
        EXPECT_EQ(window->creationFlags, c.flags);
        // The rectangle given at creation is that of the content, framed or not, and the content
        // space fills it: 240 by 120 at (100, 100).
        OvRect content = ovGetWindowContentRect(window);
        EXPECT_EQ(content.pos.x, 100);
        EXPECT_EQ(content.pos.y, 100);
        EXPECT_EQ(content.size.width, 240);
        OvRect space = ovGetUIElementRect(&window->contentSpace->head);
        EXPECT_EQ(space.size.height, 120);
        ovDelete(window);
    }
}

// A window of fixed size takes a new size from the program, as its only one.
TEST_F(WindowTest, AFixedSizeWindowTakesTheSizeTheProgramGives) {
    OvWindow* window = ovNewWindow("fixed", OV_WINDOW_CREATE_AUXILIARY, {{50, 50}, {200, 100}});
    // Both limits stand at 200 by 100 before this call. They have to move along with the size,
    // because Qt holds a widget's size within its minimum and maximum.
    ovSetUIElementRect(&window->head, {{50, 50}, {320, 180}});
    QWidget* widget = widgetOf(window);
    EXPECT_EQ(widget->minimumSize(), QSize(320, 180));
    EXPECT_EQ(widget->maximumSize(), QSize(320, 180));
    EXPECT_EQ(ovGetUIElementRect(&window->contentSpace->head).size.width, 320);
    ovDelete(window);
}

// The main window is the last one activated that is not auxiliary; each change is announced
// once with command 11.
TEST_F(WindowTest, AnAuxiliaryWindowIsNeverMain) {
    OvWindow* first = ovNewWindow("first", 0x01, {{0, 0}, {200, 100}});
    OvWindow* second = ovNewWindow("second", 0x01, {{300, 0}, {200, 100}});
    OvWindow* palette = ovNewWindow("", 0x1E, {{600, 0}, {200, 100}});
    char a[] = "first main", b[] = "second main", p[] = "palette main";
    ovAddUIReaction(&first->head, OV_UI_PRESSED, note, a);
    ovAddUIReaction(&second->head, OV_UI_PRESSED, note, b);
    ovAddUIReaction(&palette->head, OV_UI_PRESSED, note, p);
    for (OvWindow* w : {first, second, palette})
        ovShowWindow(w);
    // Showing windows can activate them, so what that announces is let through and then dropped
    // before the counted sequence starts.
    vexotest::settle();
    seen.clear();
    OvApplication* app = ovGetApplication();
    // Going back from the palette to the window that is already main announces nothing, so seven
    // activations give three entries: first, then second, then first again. The first entry also
    // depends on another window, or none, being main when the loop starts.
    for (OvWindow* w : {first, palette, first, second, palette, second, first})
        activate(w);
    EXPECT_EQ(seen, (std::vector<std::string>{"first main", "second main", "first main"}));
    EXPECT_EQ(app->mainWindow, first);
    activate(palette);
    EXPECT_EQ(app->mainWindow, first);
    // Deleting the main window leaves no main window; the role does not pass to second, although
    // it still exists.
    ovDelete(first);
    EXPECT_EQ(app->mainWindow, nullptr);
    ovDelete(second);
    ovDelete(palette);
}

// The closes command may refuse; either way both close flags are clear afterwards. The
// program closes title-less and unclosable windows without asking; the window manager's
// close of an unclosable one is refused.
TEST_F(WindowTest, AClosesReactionCanRefuseAndTheFlagsAreClearedAfter) {
    // The reaction is a lambda without captures, so it can reach these only because they are
    // static. Static values outlive one run of the test, hence the explicit assignment of refusals
    // before the first close.
    static int refusals = 0;
    static uint32_t flagsDuring = 0;
    OvWindow* window = ovNewWindow("closing", 0x01, {{0, 0}, {200, 100}});
    ovAddUIReaction(
        &window->head, OV_UI_CLOSES,
        [](OvReaction r) {
            auto* w = static_cast<OvWindow*>(r.uiElement);
            flagsDuring = w->flags;
            // With refusals at 1, the first close is refused and leaves 0; the second finds 0,
            // goes through and leaves -1.
            if (refusals-- > 0) ovPreventWindowFromClosing(w, true);
        },
        nullptr);
    ovShowWindow(window);
    QWidget* widget = widgetOf(window);

    refusals = 1;
    ovCloseWindow(window);
    EXPECT_TRUE(flagsDuring & OV_WINDOW_CLOSING);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(window->flags & (OV_WINDOW_CLOSING | OV_WINDOW_PREVENT_CLOSE), 0u);
    // Reset so that the next check proves the reaction ran again and does not read the value left
    // by the first close.
    flagsDuring = 0;
    widget->close(); // as the window manager asks
    EXPECT_TRUE(flagsDuring & OV_WINDOW_CLOSING);
    EXPECT_FALSE(widget->isVisible());
    EXPECT_EQ(window->flags & (OV_WINDOW_CLOSING | OV_WINDOW_PREVENT_CLOSE), 0u);
    // A closed window is only hidden; its record could still be read above and has to be deleted
    // separately.
    ovDelete(window);

    OvWindow* fixed = ovNewWindow("", 0x1C, {{0, 0}, {200, 100}});
    ovAddUIReaction(&fixed->head, OV_UI_CLOSES, note, const_cast<char*>("asked"));
    ovShowWindow(fixed);
    widgetOf(fixed)->close();
    EXPECT_TRUE(widgetOf(fixed)->isVisible()) << "the window manager cannot close it";
    ovCloseWindow(fixed);
    EXPECT_FALSE(widgetOf(fixed)->isVisible());
    // Covers both attempts: neither the refused close nor the program's own close ran the closes
    // reaction.
    EXPECT_TRUE(seen.empty());
    ovDelete(fixed);
}

// The program stores no window place unless it gives the window a tag.
TEST_F(WindowTest, WithoutATagMovingWritesNoPreference) {
    auto* store = reinterpret_cast<QSettings*>(ovGetPreferencesStore());
    store->clear();
    OvWindow* window = ovNewWindow("untagged", 0x01, {{0, 0}, {200, 100}});
    ovShowWindow(window);
    ovSetWindowContentRect(window, {{40, 40}, {220, 120}});
    // Lets pending move and resize events arrive first, so that a write caused by one of them
    // would show in the store.
    vexotest::settle();
    EXPECT_TRUE(store->allKeys().isEmpty());
    ovDelete(window);
}

// A window at x 0 keeps x 0 in the preferences: the next run puts it there again.
int runWithTag(double x, double y) {
    // QApplication needs argc and argv to stay valid for as long as it exists, which static
    // storage guarantees.
    static int argc = 1;
    static char name[] = "vexotest";
    static char* argv[] = {name, nullptr};
    // The Qt application comes first because no widget may be created without one; at the end it
    // is deleted last, after the toolkit has shut down.
    void* application = ovNewQtApplication(argc, argv);
    ovStartRuntime();
    ovNewApplicationRecord();
    OvWindow* window = ovNewWindow("tagged", 0x01, {{x, y}, {200, 100}});
    // The stored place is looked up under this tag, so the rectangle is read only afterwards. In
    // the second child the window is created at (500, 400) and stands at (0, 0) after this call.
    ovSetWindowStorageTag(window, 7);
    OvRect r = ovGetWindowContentRect(window);
    std::printf("%g %g %g %g\n", r.pos.x, r.pos.y, r.size.width, r.size.height);
    ovShutdownApplication(nullptr, nullptr);
    ovDeleteQtApplication(application);
    return 0;
}
VEXO_CHILD_SCENARIO(TagAtZero) {
    return runWithTag(0, 0);
}
VEXO_CHILD_SCENARIO(TagElsewhere) {
    return runWithTag(500, 400);
}

TEST_F(WindowTest, AStoredCoordinateOfZeroIsRestored) {
    // A place left under the same tag by an earlier run would otherwise win over the one the first
    // child asks for.
    reinterpret_cast<QSettings*>(ovGetPreferencesStore())->clear();
    vexotest::ChildResult first = vexotest::runChildScenario("TagAtZero");
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_EQ(first.output, "0 0 200 100\n");
    vexotest::ChildResult second = vexotest::runChildScenario("TagElsewhere");
    ASSERT_EQ(second.status, 0) << second.errors;
    // Zero is the telling value: if a stored 0 were taken for a missing entry, this child would
    // print 500 400.
    EXPECT_EQ(second.output, "0 0 200 100\n") << "the stored place wins over the new one";
}

// ---------------------------------------------------------------------------------------
// Spaces.

QColor pixelAt(QWidget* widget, QPoint at) {
    // grab renders the widget with its children even if it was never shown. The point counts image
    // pixels, which match widget coordinates at a scale factor of 1.
    return widget->grab().toImage().pixelColor(at);
}

// Two steps of an 8-bit channel are allowed for rounding in blending; alpha is not compared.
void expectColor(QColor actual, double r, double g, double b, const std::string& what) {
    EXPECT_NEAR(actual.redF(), r, 2.0 / 255) << what;
    EXPECT_NEAR(actual.greenF(), g, 2.0 / 255) << what;
    EXPECT_NEAR(actual.blueF(), b, 2.0 / 255) << what;
}

// Three nested spaces: the outer blue, the middle without a colour, the inner with the
// alternate background: the middle paints the outer's blue, the inner that blue with a touch
// of the label colour. A space of no colour in a window paints the window background, in the
// window's own appearance. A new colour reaches every space that inherits it.
TEST_F(WindowTest, SpacesPaintWhatTheyInheritInGrabbedPixels) {
    OvWindow* window = ovNewWindow("paint", 0x01, {{0, 0}, {300, 200}});
    OvSpace* outer = ovNewSpace(200, 150);
    OvSpace* middle = ovNewSpace(150, 100);
    OvSpace* inner = ovNewSpace(100, 50);
    // All three share the bottom left corner of a window 200 high. In Qt coordinates the inner
    // covers x 0 to 99 and y 150 to 199, so x 120 falls in the middle space only, x 180 in the
    // outer only, and (250, 20) outside all three.
    ovAddSpaceChild(window->contentSpace, &outer->head, 0, 0);
    ovAddSpaceChild(outer, &middle->head, 0, 0);
    ovAddSpaceChild(middle, &inner->head, 0, 0);
    OvColor blue = {0, 0, 1, 1};
    ovSetSpaceBackgroundColor(outer, &blue);
    ovSetSpaceAlternateBackground(inner, true);
    QWidget* top = widgetOf(window);
    // Qt's y runs down: the inner space sits at the bottom left of the window.
    QPoint inInner(10, 190), inMiddle(120, 190), inOuter(180, 190), inContent(250, 20);

    OvColor label;
    ovFillLabelColor(&label);
    expectColor(pixelAt(top, inMiddle), 0, 0, 1, "middle");
    expectColor(pixelAt(top, inOuter), 0, 0, 1, "outer");
    // The alternate background lays 7.5% of the label colour over the inherited one. Over pure
    // blue, a black label would give (0, 0, 0.925).
    expectColor(pixelAt(top, inInner), 0.075 * label.red, 0.075 * label.green,
                0.925 + 0.075 * label.blue, "inner");
    OvColor windowColor;
    ovFillWindowBackgroundColor(&windowColor);
    expectColor(pixelAt(top, inContent), windowColor.red, windowColor.green, windowColor.blue,
                "content");

    OvColor red = {1, 0, 0, 1};
    ovSetSpaceBackgroundColor(outer, &red);
    expectColor(pixelAt(top, inMiddle), 1, 0, 0, "middle after the change");

    ovSetWindowAppearance(window, 2);
    QColor dark = ovQtDarkPalette().color(QPalette::Window);
    expectColor(pixelAt(top, inContent), dark.redF(), dark.greenF(), dark.blueF(), "dark window");
    ovSetWindowAppearance(window, 0);
    expectColor(pixelAt(top, inContent), windowColor.red, windowColor.green, windowColor.blue,
                "the desktop's again");
    ovDelete(window);
}

TEST_F(WindowTest, DirectionFlagsAreInheritedUntilASpaceSetsItsOwn) {
    OvSpace* outer = ovNewSpace(10, 10);
    OvSpace* inner = ovNewSpace(5, 5);
    ovAddSpaceChild(outer, &inner->head, 0, 0);
    ovSetSpaceDirectionFlags(outer, OV_SPACE_RIGHT_TO_LEFT | OV_SPACE_AXES_SWAPPED);
    EXPECT_TRUE(ovIsSpaceRightToLeft(inner));
    EXPECT_TRUE(ovIsSpaceAxesSwapped(inner));
    EXPECT_FALSE(ovIsSpaceVerticalReversed(inner));
    // The raw getter gives the space's own setting, which stays "inherited" while the queries
    // above answer with the outer's flags.
    EXPECT_EQ(ovGetSpaceDirectionFlagsRaw(inner), OV_SPACE_DIRECTION_INHERITED);
    // Zero is a setting of its own, meaning no flags, and differs from the inherited value, so the
    // outer's flags no longer apply.
    ovSetSpaceDirectionFlags(inner, 0);
    EXPECT_FALSE(ovIsSpaceRightToLeft(inner));
    EXPECT_FALSE(ovIsSpaceRightToLeft(nullptr));
    ovDelete(outer);
}

// A child added to a second space leaves the first; removing what a space does not hold
// changes nothing; removing hands the child back undeleted.
TEST_F(WindowTest, ChildrenMoveBetweenSpacesAndComeBackWhenRemoved) {
    OvSpace* a = ovNewSpace(100, 100);
    OvSpace* b = ovNewSpace(100, 100);
    OvSpace* child = ovNewSpace(10, 10);
    ovAddSpaceChild(a, &child->head, 5, 5);
    ovAddSpaceChildWithRect(b, &child->head, 1, 2, 30, 40);
    EXPECT_EQ(ovGetListCount(&a->children), 0u);
    EXPECT_EQ(ovGetListCount(&b->children), 1u);
    EXPECT_EQ(child->head.parent, &b->head);
    EXPECT_EQ(ovQtSpaceWidgetOf(child)->parentWidget(), ovQtSpaceWidgetOf(b));
    OvRect r = ovGetUIElementRect(&child->head);
    EXPECT_EQ(r.pos.x, 1);
    EXPECT_EQ(r.size.height, 40);
    // The child already belongs to b, so this removal from a must leave its parent alone.
    ovRemoveSpaceChild(a, &child->head);
    EXPECT_EQ(child->head.parent, &b->head);
    // The shift is added to each origin: (1, 2) becomes (5, 0).
    ovShiftSpaceChildren(b, 4, -2);
    EXPECT_EQ(ovGetUIElementRect(&child->head).pos.x, 5);
    EXPECT_EQ(ovGetUIElementRect(&child->head).pos.y, 0);
    ovRemoveAllSpaceChildren(b);
    EXPECT_EQ(child->head.parent, nullptr);
    // The widget must be detached too, since a Qt parent destroys its child widgets along with
    // itself.
    EXPECT_EQ(ovQtSpaceWidgetOf(child)->parentWidget(), nullptr);
    EXPECT_EQ(ovGetEnclosingSpace(&child->head), nullptr);
    ovDelete(child);
    ovDelete(a);
    ovDelete(b);
}

// Dragging in the empty area of a title-less window moves it and sends no mouse command
// (without a window manager the window follows the pointer itself).
TEST_F(WindowTest, ATitlelessWindowIsDraggedByItsContent) {
    OvWindow* window = ovNewWindow("", 0x1C, {{100, 100}, {200, 100}});
    // The reactions sit on the very space that receives the events, so an empty record at the end
    // means the drag kept them back.
    ovAddUIReaction(&window->contentSpace->head, OV_UI_MOUSE_DOWN, note, const_cast<char*>("down"));
    ovAddUIReaction(&window->contentSpace->head, OV_UI_MOUSE_MOVED, note,
                    const_cast<char*>("moved"));
    ovAddUIReaction(&window->contentSpace->head, OV_UI_MOUSE_UP, note, const_cast<char*>("up"));
    ovShowWindow(window);
    vexotest::settle();
    QWidget* view = ovQtSpaceWidgetOf(window->contentSpace);
    QWidget* top = widgetOf(window);
    QPoint start = top->pos();
    auto send = [&](QEvent::Type type, QPointF local, Qt::MouseButtons buttons) {
        QMouseEvent e(type, local, view->mapToGlobal(local), Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(view, &e);
    };
    send(QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
    // Built by hand because a move carries no button of its own, and because the global position
    // must differ from the local one: the pointer goes (30, 15) across the screen, and the window
    // has to follow by just that much.
    QMouseEvent drag(QEvent::MouseMove, QPointF(20, 20),
                     view->mapToGlobal(QPointF(20, 20)) + QPointF(30, 15), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drag);
    // The global position is worked out anew here, after the window has moved, so the release adds
    // no further movement.
    send(QEvent::MouseButtonRelease, {20, 20}, Qt::NoButton);
    EXPECT_EQ(top->pos(), start + QPoint(30, 15));
    EXPECT_TRUE(seen.empty());
    OvSpace* content = window->contentSpace;
    EXPECT_FALSE(ovQtSpaceWidgetOf(content)->isMoving);
    ovDelete(window);
}

} // namespace
