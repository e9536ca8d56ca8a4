// The application shell in a process of its own for each scenario: the real start-up
// through the toolkit's start (pre-start-up, launching, post-start-up), then the scenario
// from the loop, then clean-up. Alerts are answered through the modal widget that Qt shows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenuBar>
#include <QDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWindow>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/app_commands.h"
#include "app/app_menu.h"
#include "app/app_shell.h"
#include "app/app_shell_startup.h"
#include "app/document_view_window.h"
#include "app/panels/export_panel.h"
#include "app/panels/palette_window.h"
#include "app/panels/tool_panel.h"
#include "app/work_list.h"
#include "document/cell.h"
#include "document/deferred_picture.h"
#include "document/document.h"
#include "document/canvas_element_edge.h"
#include "document/layer.h"
#include "document/palette.h"
#include "editor/document_view_input.h"
#include "editor/document_view.h"
#include "editor/tool_status.h"
#include "editor/work.h"
#include "editor/work_edit.h"
#include "editor/work_status.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "foundation/translator.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"
#include "tests/support/child_process.h"
#include "tests/support/gpu_painting.h"
#include "tests/support/image_compare.h"
#include "tests/support/program_driver.h"
#include "tests/support/shell_scenario.h"
#include "tests/support/test_support.h"
#include "tests/support/window_manager.h"
#include "toolkit/alerts.h"
#include "toolkit/button.h"
#include "toolkit/application.h"
#include "toolkit/drawing_space.h"
#include "toolkit/image_set.h"
#include "toolkit/menu_bar.h"
#include "toolkit/qt/qt_window.h"
#include "toolkit/window.h"

namespace {

// ---------------------------------------------------------------------------------------
// The harness of the child.

#define CHECK(condition)                                                                        \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition);       \
            vexotest::shellFailures++;                                                                        \
        }                                                                                      \
    } while (0)

using vexotest::runShellScenario;

// Qt's events and the notifier for a while, as passes of the loop would handle them.
void pump(int milliseconds = 100) {
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ovRunNotifier();
    } while (timer.elapsed() < milliseconds);
}

// Counts the mouse button releases that reach a window's widgets.
class ReleaseCounter : public QObject {
public:
    explicit ReleaseCounter(QWidget* window) : window_(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ReleaseCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease || !object->isWidgetType()) return false;
        if (static_cast<QWidget*>(object)->window() == window_) count++;
        return false;
    }

private:
    QWidget* window_;
};

// Answers the next modal alert with the button of that text; what it said goes to `seen`.
void answerNextAlert(const char* button, std::string* seen) {
    QTimer::singleShot(100, [button, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return answerNextAlert(button, seen);
        if (seen) *seen = (box->text() + "|" + box->informativeText()).toStdString();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QString::fromUtf8(button)) return b->click();
        box->buttons().first()->click();
    });
}

// Closes the next modal dialog that is no alert (the page layout panel) with Cancel, noting
// the active work's state while it was open.
void cancelNextDialog(int32_t* stateWhileOpen) {
    QTimer::singleShot(100, [stateWhileOpen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || qobject_cast<QMessageBox*>(dialog)) return cancelNextDialog(stateWhileOpen);
        DocumentView* view = appGetActiveView(appShellGetApp());
        if (stateWhileOpen && view) *stateWhileOpen = workStatusGetState(view->work->status);
        dialog->reject();
    });
}

WorkList* works() {
    return appShellGet()->works;
}

uint64_t workCount() {
    return ovGetListCount(&works()->works);
}

DocumentView* activeView() {
    return appGetActiveView(appShellGetApp());
}

void drawCell(VexoWork* work, int x, int y) {
    workStrokeLine(work, cellMake(CellCode('x'), 1), false, x, y, x, y);
    workCommitEdit(work);
}

// Handles Qt's events and the notifier until the condition holds or the patience for the
// program runs out; the condition's last answer.
bool pumpUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < vexotest::programPatience.count())
        pump(20);
    return condition();
}

// Handles events until what the X server shows of the window is at the window's size and
// has not changed for a quarter of a second (no resize, expose or redraw on its way).
bool pumpUntilShown(QWidget* window) {
    QImage last;
    QElapsedTimer unchanged;
    unchanged.start();
    return pumpUntil([&] {
        QImage shot = window->screen()->grabWindow(window->winId()).toImage();
        if (shot.size() != window->size() * window->devicePixelRatio() || shot != last) {
            last = shot;
            unchanged.restart();
            return false;
        }
        return unchanged.elapsed() >= 250;
    });
}

// The active view once the start-up's messages are delivered (a failed check without one).
DocumentView* settledView() {
    pumpUntil([] { return activeView() != nullptr; });
    DocumentView* view = activeView();
    CHECK(view != nullptr);
    return view;
}

// A menu text as the bar shows it: the mnemonic marks gone, a doubled one an ampersand.
QString shownText(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// What is wrong with the bar, "" when nothing: every menu shows on the bar in full (none
// behind the extension button), titles and items have the current language's texts, and
// each has a mnemonic of its own within its group, reachable with a Latin letter.
std::string menuBarFault(QMenuBar* bar) {
    const char* const menuTexts[] = {l10nGetText(TEXT_MENU_FILE), l10nGetText(TEXT_MENU_EDIT),
                                     l10nGetText(TEXT_MENU_VIEW), l10nGetText(TEXT_MENU_HELP)};
    auto letterOf = [](const QString& text) -> QChar {
        QKeySequence mnemonic = QKeySequence::mnemonic(text);
        if (mnemonic.isEmpty()) return QChar();
        int key = mnemonic[0].key();
        return key >= Qt::Key_A && key <= Qt::Key_Z ? QChar('a' + (key - Qt::Key_A)) : QChar();
    };
    auto group = [&](const QList<QAction*>& actions, const char* what) -> std::string {
        QSet<QChar> letters;
        for (QAction* action : actions) {
            if (action->isSeparator()) continue;
            QChar letter = letterOf(action->text());
            if (letter.isNull() || letters.contains(letter))
                return std::string(what) + ": no letter of its own in \"" +
                       action->text().toStdString() + "\"";
            letters.insert(letter);
        }
        return "";
    };
    QList<QAction*> menus = bar->actions();
    if (menus.size() != 4) return "not four menus";
    for (int m = 0; m < 4; m++) {
        QRect shown = bar->actionGeometry(menus[m]);
        if (shown.isEmpty() || !bar->rect().contains(shown))
            return "menu " + std::to_string(m) + " is not on the bar (" +
                   std::to_string(bar->height()) + " px high)";
        if (!shownText(menus[m]->text()).startsWith(QString::fromUtf8(menuTexts[m])))
            return "menu " + std::to_string(m) + " is \"" + menus[m]->text().toStdString() + "\"";
        std::string fault = group(menus[m]->menu()->actions(), menuTexts[m]);
        if (!fault.empty()) return fault;
    }
    return group(menus, "bar");
}

// ---------------------------------------------------------------------------------------
// Scenarios.

VEXO_CHILD_SCENARIO(StartsReadyWithOneUntitledDocument) {
    return runShellScenario([] {
        CHECK(workCount() == 1);
        VexoWork* work = static_cast<VexoWork*>(ovGetListFirst(&works()->works));
        CHECK(std::string(documentGetName(work->document)) == "New Document 1");
        CHECK(workStatusGetState(appShellGetStatus()) == WORK_STATUS_READY);
        OvString* stored = prefsGetLastOpenedVersion();
        CHECK(std::string(ovGetStringUTF8Pointer(stored)) == "2.2.0");
        ovDelete(stored);
        pump();
        CHECK(activeView() != nullptr);
        // The interface pictures no window shows yet are made in the passes after the
        // first frame; a work's symbol buttons wait until a panel shows them.
        CHECK(pumpUntil([] { return deferredPicturesQueued() == 0; }));
        CHECK(!ovIsImageSetDeferred(appGetToolIcon(40, false)));
    });
}

VEXO_CHILD_SCENARIO(QuitAsksOnceForAllUnsavedWorks) {
    return runShellScenario([] {
        VexoWork* first = static_cast<VexoWork*>(ovGetListFirst(&works()->works));
        drawCell(first, 0, 0);
        appNewDocument();
        VexoWork* second = static_cast<VexoWork*>(ovGetListLast(&works()->works));
        drawCell(second, 2, 2);
        std::string seen;
        answerNextAlert(l10nGetText(TEXT_CANCEL), &seen);
        appQuit();
        CHECK(seen == std::string(l10nGetText(TEXT_ASK_QUIT_UNSAVED)) +
                          "|The following documents have unsaved changes:\n\nNew Document 1\n"
                          "New Document 2");
        CHECK(workCount() == 2);
        CHECK(ovIsApplicationRunning());
        answerNextAlert(l10nGetText(TEXT_QUIT), &seen);
        appQuit();
        CHECK(workCount() == 0);
        CHECK(!ovIsApplicationRunning());
    });
}

// Each command with no active view changes nothing.
VEXO_CHILD_SCENARIO(CommandsWithoutAViewDoNothing) {
    return runShellScenario([] {
        DocumentView* view = activeView();
        pump();
        view = activeView();
        CHECK(view != nullptr);
        if (!view) return;
        VexoWork* work = view->work;
        drawCell(work, 1, 1);
        uint64_t undoSteps = ovGetListCount(&work->undoList);
        appSetActiveView(appShellGetApp(), nullptr);
        prefsSetExportFormat(1);
        cancelNextDialog(nullptr);
        for (void (*command)() :
             {appCloseDocument, appSaveDocument, appSaveDocumentAs, appAdditionalView,
              appShowCanvasPanel, appShowSymbolEditor, appShowExportPanel, appShowPrintPanel,
              appShowPreferences, appShowAbout, appUndo, appRedo, appCut, appCopy, appPaste,
              appSelectAll, appDeselectAll, appDeleteSelection, appRunPageLayout})
            command();
        pump();
        CHECK(workCount() == 1);
        CHECK(ovGetListCount(&work->views) == 1);
        CHECK(ovGetListCount(&work->undoList) == undoSteps);
        CHECK(workStatusGetState(view->mode) == WORK_STATUS_COLLAPSED);
        CHECK(prefsGetExportFormat() == 1);
        CHECK(!workHasSelection(work));
        answerNextAlert(l10nGetText(TEXT_QUIT), nullptr);
    });
}

// Keys reach the document window as the platform hands them over: to its window, then to
// the canvas that has the focus. A key the canvas uses is taken there, once; a key it does
// not use (an F key, a letter without a tool, a dead key in text input) is left untaken, so
// that the platform's own handling has it.
VEXO_CHILD_SCENARIO(KeysTheCanvasDoesNotUseGoOnToThePlatform) {
    return runShellScenario([] {
        DocumentView* view = settledView();
        CHECK(view && view->window && view->window->openGLSpace);
        if (!view || !view->window || !view->window->openGLSpace) return;
        auto* canvas = static_cast<QWidget*>(ovGetOpenGLSpaceContext(view->window->openGLSpace));
        QWindow* platformWindow = ovQtWindowWidgetOf(view->window->window)->windowHandle();
        CHECK(platformWindow != nullptr);
        if (!platformWindow) return;
        canvas->setFocus();
        pump();
        auto press = [&](Qt::Key key, const char* text) {
            QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
            QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString::fromLatin1(text));
            QCoreApplication::sendEvent(platformWindow, &down);
            QCoreApplication::sendEvent(platformWindow, &up);
            pump(20);
            return down.isAccepted();
        };
        bool grid = toolStatusIsGridVisible(view->toolStatus);
        int32_t tool = documentViewGetTool(view);
        CHECK(press(Qt::Key_G, "g"));
        CHECK(toolStatusIsGridVisible(view->toolStatus) != grid); // toggled once, not thrice
        CHECK(press(Qt::Key_G, "g")); // back as the other scenarios' preferences have it
        CHECK(toolStatusIsGridVisible(view->toolStatus) == grid);
        CHECK(!press(Qt::Key_F5, ""));
        CHECK(!press(Qt::Key_K, "k"));
        CHECK(press(Qt::Key_T, "t"));
        CHECK(documentViewGetTool(view) == TOOL_TEXT);
        documentViewSetFlags(view, DOCUMENT_VIEW_BUTTON_DOWN, true); // text input
        CHECK(documentViewIsTextInputActive(view));
        OvPos cursor = documentViewGetCursorCell(view);
        CHECK(!press(Qt::Key_Dead_Acute, ""));
        CHECK(documentViewGetCursorCell(view).x == cursor.x); // a dead key writes nothing
        CHECK(press(Qt::Key_A, "a"));
        CHECK(documentViewGetCursorCell(view).x == cursor.x + 1);
        // The tool is stored for the next start: the other scenarios start with their own.
        documentViewSetFlags(view, DOCUMENT_VIEW_BUTTON_DOWN, false);
        documentViewSelectTool(view, tool);
        answerNextAlert(l10nGetText(TEXT_QUIT), nullptr);
    });
}

// The commands on the active view, in the table's order of effects.
VEXO_CHILD_SCENARIO(CommandsActOnTheActiveView) {
    return runShellScenario([] {
        DocumentView* view = settledView();
        if (!view) return;
        VexoWork* work = view->work;
        struct ModeCase {
            void (*command)();
            int32_t mode;
        };
        for (ModeCase c : {ModeCase{appShowCanvasPanel, 6}, {appShowSymbolEditor, 7},
                           {appShowPreferences, 5}, {appShowAbout, 2}}) {
            c.command();
            CHECK(workStatusGetState(view->mode) == c.mode);
        }
        prefsSetExportFormat(4);
        appShowExportPanel();
        CHECK(prefsGetExportFormat() == 3);
        CHECK(workStatusGetState(view->mode) == 8);
        pump();
        OvButton** formats = appShellGetApp()->palette->exportPanel->formatButtons;
        CHECK(ovGetButtonState(formats[3]));
        // The panel is open already: Print switches it to printing all the same.
        appShowPrintPanel();
        CHECK(prefsGetExportFormat() == 4);
        pump();
        CHECK(ovGetButtonState(formats[4]));
        CHECK(!ovGetButtonState(formats[3]));
        appShowExportPanel();
        pump();
        CHECK(ovGetButtonState(formats[3]));
        documentViewSetMode(view, WORK_STATUS_TOOLS);
        // Select all on an empty document selects nothing and records nothing.
        appSelectAll();
        CHECK(!workHasSelection(work));
        CHECK(ovGetListCount(&work->undoList) == 0);
        drawCell(work, 3, 4);
        appSelectAll();
        CHECK(workHasSelection(work));
        appDeselectAll();
        CHECK(!workHasSelection(work));
        uint64_t steps = ovGetListCount(&work->undoList);
        appUndo();
        appRedo();
        CHECK(ovGetListCount(&work->undoList) == steps);
        // Page setup marks the work busy only while its panel runs.
        int32_t stateWhileOpen = -1;
        cancelNextDialog(&stateWhileOpen);
        appRunPageLayout();
        CHECK(stateWhileOpen == WORK_STATUS_BUSY);
        CHECK(workStatusGetState(work->status) == WORK_STATUS_IDLE);
        // Three views, closed together.
        appAdditionalView();
        appAdditionalView();
        CHECK(ovGetListCount(&work->views) == 3);
        CHECK(ovGetListCount(&appShellGetApp()->windows) == 3);
        appNewDocument();
        CHECK(workCount() == 2);
        pump();
        appSetActiveView(appShellGetApp(), static_cast<DocumentView*>(ovGetListFirst(&work->views)));
        answerNextAlert(l10nGetText(TEXT_DISCARD), nullptr);
        appCloseDocument();
        CHECK(workCount() == 1);
        CHECK(ovGetListCount(&appShellGetApp()->windows) == 1);
    });
}

// Closing one of two views asks nothing; closing the last asks to save, and Cancel keeps it.
VEXO_CHILD_SCENARIO(ClosingViewsAsksOnlyForTheLast) {
    return runShellScenario([] {
        DocumentView* view = settledView();
        if (!view) return;
        VexoWork* work = view->work;
        drawCell(work, 0, 0);
        appAdditionalView();
        pump();
        auto* second = static_cast<DocumentView*>(ovGetListLast(&work->views));
        ovCloseWindow(second->window->window);
        pump();
        CHECK(ovGetListCount(&work->views) == 1);
        std::string seen;
        answerNextAlert(l10nGetText(TEXT_CANCEL), &seen);
        ovCloseWindow(view->window->window);
        pump();
        CHECK(seen.rfind(l10nGetText(TEXT_ASK_SAVE), 0) == 0);
        CHECK(ovGetListCount(&work->views) == 1);
        CHECK(ovIsApplicationRunning());
        answerNextAlert(l10nGetText(TEXT_QUIT), nullptr);
    });
}

// The engine preference replaces every window's canvas space; the view keeps its place.
VEXO_CHILD_SCENARIO(EngineSwitchKeepsCentreZoomAndTool) {
    return runShellScenario([] {
        DocumentView* view = settledView();
        if (!view) return;
        documentViewSetCenter(view, 12, -7);
        documentViewSetZoom(view, 2);
        documentViewSelectTool(view, TOOL_LINES);
        CHECK(view->window->openGLSpace && !view->window->vulkanSpace);
        prefsSetGraphicsEngine(1);
        CHECK(pumpUntil([&] { return view->window->vulkanSpace && !view->window->openGLSpace; }));
        CHECK(view->window->painter != nullptr);
        prefsSetGraphicsEngine(0);
        CHECK(pumpUntil([&] { return view->window->openGLSpace && !view->window->vulkanSpace; }));
        OvPos centre = documentViewGetCenter(view);
        CHECK(centre.x == 12 && centre.y == -7);
        CHECK(documentViewGetZoom(view) == 2);
        CHECK(toolStatusGetTool(view->toolStatus) == TOOL_LINES);
    });
}

// Stores the engine of VEXO_STORED_ENGINE before a start, as a user's earlier run left it.
VEXO_CHILD_SCENARIO(StoreEngine) {
    ovStartRuntime();
    prefsRegisterAll();
    prefsSetGraphicsEngine(uint32_t(std::atoi(std::getenv("VEXO_STORED_ENGINE"))));
    ovStopRuntime();
    return 0;
}

// A start with OpenGL stored tests Vulkan only when something first asks (the palette's
// panels): by the first window it has, and the shared Vulkan painter and the previews'
// Vulkan painters are there for a switch, which then works as from any start.
VEXO_CHILD_SCENARIO(AnOpenGLStartHasVulkanReadyForTheSwitch) {
    return runShellScenario(
        [] {
            DocumentView* view = settledView();
            if (!view) return;
            CHECK(view->window->openGLSpace && !view->window->vulkanSpace);
            CHECK(!(appShellGet()->flags & APP_SHELL_FLAG_VULKAN_UNTESTED));
            CHECK(appShellGetVulkanPainter() != nullptr);
            CHECK(appShellGetApp()->palette->exportPanel->vulkanPainter != nullptr);
            CHECK(prefsGetGraphicsEngine() == 0);
            prefsSetGraphicsEngine(1);
            CHECK(pumpUntil(
                [&] { return view->window->vulkanSpace && !view->window->openGLSpace; }));
            CHECK(view->window->painter != nullptr);
        },
        0);
}

// Mouse events on the canvas: a move without a button only hovers; a right-button drag
// erases, a middle-button drag moves the view; afterwards the tool of the tool status is in
// force again.
VEXO_CHILD_SCENARIO(RightButtonErasesAndHoverRecordsNothing) {
    return runShellScenario([] {
        DocumentView* view = settledView();
        if (!view) return;
        VexoWork* work = view->work;
        documentViewSelectTool(view, TOOL_DRAW);
        documentViewSetMode(view, WORK_STATUS_TOOLS);
        auto* canvas = qobject_cast<QWidget*>(
            static_cast<QObject*>(ovGetUIElementNativePtr(&view->window->openGLSpace->head)));
        CHECK(canvas != nullptr);
        if (!canvas) return;
        QPoint centre(canvas->width() / 2, canvas->height() / 2);
        auto send = [canvas](QEvent::Type type, QPoint at, Qt::MouseButton button,
                             Qt::MouseButtons held) {
            QMouseEvent event(type, QPointF(at), QPointF(canvas->mapToGlobal(at)), button, held,
                              Qt::NoModifier);
            QApplication::sendEvent(canvas, &event);
            pump(20);
        };
        send(QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseMove, centre + QPoint(30, 0), Qt::NoButton, Qt::NoButton);
        CHECK(ovGetListCount(&work->undoList) == 0);
        // A stroke with the left button, then the right button over it.
        send(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, centre + QPoint(60, 0), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, centre + QPoint(60, 0), Qt::LeftButton, Qt::NoButton);
        CHECK(ovGetListCount(&work->undoList) == 1);
        CellRect drawn = layerGetBounds(documentGetLayer(work->document));
        CHECK(drawn.width > 0);
        send(QEvent::MouseButtonPress, centre, Qt::RightButton, Qt::RightButton);
        CHECK(documentViewGetTool(view) == TOOL_ERASER);
        send(QEvent::MouseMove, centre + QPoint(60, 0), Qt::NoButton, Qt::RightButton);
        send(QEvent::MouseButtonRelease, centre + QPoint(60, 0), Qt::RightButton, Qt::NoButton);
        CHECK(ovGetListCount(&work->undoList) == 2);
        CellRect left = layerGetBounds(documentGetLayer(work->document));
        CHECK(left.width < drawn.width);
        CHECK(documentViewGetTool(view) == TOOL_DRAW);
        // The middle button holds the Hand and moves the view, drawing nothing; with
        // autoCloseTools the press also closes the tools.
        if (!prefsGetAutoCloseTools()) prefsToggleAutoCloseTools();
        OvPos before = documentViewGetCenter(view);
        send(QEvent::MouseButtonPress, centre, Qt::MiddleButton, Qt::MiddleButton);
        CHECK(documentViewGetTool(view) == TOOL_HAND);
        CHECK(workStatusGetState(view->mode) == WORK_STATUS_COLLAPSED);
        send(QEvent::MouseMove, centre + QPoint(60, 0), Qt::NoButton, Qt::MiddleButton);
        send(QEvent::MouseButtonRelease, centre + QPoint(60, 0), Qt::MiddleButton, Qt::NoButton);
        OvPos after = documentViewGetCenter(view);
        CHECK(after.x != before.x && after.y == before.y);
        CHECK(ovGetListCount(&work->undoList) == 2);
        CHECK(documentViewGetTool(view) == TOOL_DRAW);
        prefsToggleAutoCloseTools();
        answerNextAlert(l10nGetText(TEXT_QUIT), nullptr);
    });
}

// The menu bar over every document window: titles by text id with their mnemonics, keys as
// text after a tab, no shortcut anywhere; Alt alone leaves it unfocused; a language change
// relabels it; an item runs its command; a modal alert takes the keys.
VEXO_CHILD_SCENARIO(MenuBarOfTheDocumentWindow) {
    return runShellScenario([] {
        DocumentView* view = settledView();
        if (!view) return;
        OvQtNativeWindow* widget = ovQtWindowWidgetOf(view->window->window);
        auto* bar = qobject_cast<QMenuBar*>(widget->menuBar.data());
        CHECK(bar != nullptr);
        if (!bar) return;
        QStringList titles;
        for (QAction* menu : bar->actions()) titles << menu->text();
        CHECK(titles == QStringList({"&File", "&Edit", "&View", "&Help"}));
        bool saveAs = false, zoom = false, center = false;
        for (QAction* menu : bar->actions())
            for (QAction* item : menu->menu()->actions()) {
                CHECK(item->shortcut().isEmpty());
                saveAs |= shownText(item->text()) == "Save As ...\tCtrl+Shift+S";
                zoom |= shownText(item->text()) == "Zoom In\tCtrl+=";
                center |= shownText(item->text()) == "Center Document\tCtrl+0";
            }
        CHECK(saveAs && zoom && center);
        CHECK(ovGetWindowMenuBarHeight(view->window->window) > 0);
        OvSize canvas = documentViewWindowGetCanvasSize(view->window);
        CHECK(canvas.height + ovGetWindowMenuBarHeight(view->window->window) ==
              ovGetWindowContentRect(view->window->window).size.height);
        // Alt pressed and released alone.
        QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QApplication::sendEvent(widget, &altDown);
        QApplication::sendEvent(widget, &altUp);
        pump();
        CHECK(!bar->hasFocus() && bar->activeAction() == nullptr);
        // The first item (New) runs its command.
        CHECK(ovTriggerWindowMenuItem(view->window->window, 0));
        CHECK(workCount() == 2);
        // German.
        prefsSetPreferredLanguage(ovGetLanguageCode("deu"));
        pump();
        titles.clear();
        for (QAction* menu : bar->actions())
            titles << shownText(menu->text());
        CHECK(titles == QStringList({QString::fromUtf8(l10nGetText(TEXT_MENU_FILE)), "Bearbeiten",
                                     "Darstellung", "Hilfe"}));
        prefsSetPreferredLanguage(ovGetLanguageCode("eng"));
        pump();
        // While an alert is open, Ctrl+N goes to it and makes no document.
        uint64_t before = workCount();
        std::function<void()> pressWhileOpen = [widget, &pressWhileOpen] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return QTimer::singleShot(50, pressWhileOpen);
            QKeyEvent ctrlN(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier, "n");
            QApplication::sendEvent(modal, &ctrlN);
            QApplication::sendEvent(widget, &ctrlN);
            answerNextAlert("OK", nullptr);
        };
        QTimer::singleShot(50, pressWhileOpen);
        ovPresentAlertBox(OV_ALERT_INFORMATIONAL, "Modal", "");
        CHECK(workCount() == before);
    });
}

// A change of language relabels every open window's bar in place: after a switch between
// any two of the eight languages, each bar shows its four menus in the new language with
// their mnemonics, in a window that was open before the switch and in one made after it.
VEXO_CHILD_SCENARIO(MenuBarsAfterEveryLanguageSwitch) {
    return runShellScenario([] {
        DocumentView* view = settledView();
        if (!view) return;
        const char* const languages[] = {"dan", "deu", "eng", "fra", "hin", "jpn", "spa", "zho"};
        auto bars = [] {
            std::vector<QMenuBar*> out;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* native = dynamic_cast<OvQtNativeWindow*>(window))
                    if (auto* bar = qobject_cast<QMenuBar*>(native->menuBar.data()))
                        if (native->isVisible()) out.push_back(bar);
            return out;
        };
        auto check = [&](const char* from, const char* to) {
            for (QMenuBar* bar : bars()) {
                std::string fault = menuBarFault(bar);
                if (!fault.empty()) std::fprintf(stderr, "%s -> %s: %s\n", from, to, fault.c_str());
                CHECK(fault.empty());
            }
        };
        for (const char* from : languages) {
            for (const char* to : languages) {
                if (from == to) continue;
                prefsSetPreferredLanguage(ovGetLanguageCode(from));
                pump(30);
                prefsSetPreferredLanguage(ovGetLanguageCode(to));
                pump(30);
                check(from, to);
            }
        }
        // A window made in the last language, then every language once more over both.
        appNewDocument();
        pump(200);
        CHECK(bars().size() == 2);
        for (const char* to : languages) {
            prefsSetPreferredLanguage(ovGetLanguageCode(to));
            pump(30);
            check("zho", to);
        }
        prefsSetPreferredLanguage(ovGetLanguageCode("eng"));
        pump();
    });
}

// The palette's key status with a real document window, under openbox and with xdotool's
// clicks and keys: in the modes that take the keyboard a click activates the palette; in
// the others the document window keeps it, so clicking Eraser and typing D reaches the
// canvas, whose key selects Draw.
VEXO_CHILD_SCENARIO(PaletteKeyStatusWithADocumentWindow) {
    return runShellScenario([] {
        DocumentView* view = settledView();
        if (!view) return;
        PaletteWindow* palette = appShellGetApp()->palette;
        QWidget* paletteWidget = ovQtWindowWidgetOf(palette->window);
        QWidget* documentWidget = ovQtWindowWidgetOf(view->window->window);
        auto xdotool = [](const std::string& arguments) {
            CHECK(vexotest::runCommand("xdotool " + arguments) == 0);
        };
        auto until = pumpUntil;
        // A click at a point of the palette, in its own coordinates: done once the palette
        // has the button's release.
        ReleaseCounter releases(paletteWidget);
        auto click = [&](QPoint at) {
            int before = releases.count;
            xdotool("mousemove --window " + std::to_string(paletteWidget->winId()) + " " +
                    std::to_string(at.x()) + " " + std::to_string(at.y()) + " click 1");
            CHECK(until([&] { return releases.count > before; }));
        };
        // The window manager may drop an activation request (it takes one that comes while
        // it is busy for focus stealing), so the request is made again every two seconds
        // until the window is active or the patience runs out.
        auto activateDocument = [&] {
            QElapsedTimer overall;
            overall.start();
            auto active = [&] { return QApplication::activeWindow() == documentWidget; };
            while (!active() && overall.elapsed() < vexotest::programPatience.count()) {
                xdotool("windowactivate " + std::to_string(documentWidget->winId()));
                QElapsedTimer asked;
                asked.start();
                until([&] { return active() || asked.elapsed() > 2000; });
            }
            CHECK(active());
        };
        documentViewSetMode(view, WORK_STATUS_TOOLS);
        documentViewSelectTool(view, TOOL_SELECT);
        // The palette rebuilds its panels for the mode on a later pass.
        CHECK(until([&] { return palette->mode == WORK_STATUS_TOOLS; }));
        activateDocument();
        QWidget* eraser =
            qobject_cast<QWidget*>(static_cast<QObject*>(ovGetUIElementNativePtr(
                &palette->toolPanel->buttons[TOOL_PANEL_ERASER]->head)));
        CHECK(eraser != nullptr);
        if (!eraser) return;
        click(eraser->mapTo(paletteWidget, eraser->rect().center()));
        CHECK(documentViewGetTool(view) == TOOL_ERASER);
        CHECK(QApplication::activeWindow() == documentWidget);
        xdotool("key d");
        CHECK(until([&] { return documentViewGetTool(view) == TOOL_DRAW; }));
        CHECK(QApplication::activeWindow() == documentWidget);

        // Every mode, the document window active before each: a click on the palette's top
        // edge (background in every layout) activates it only where it takes the keys.
        struct Row {
            int32_t mode;
            bool takesKeys;
        };
        for (Row row : {Row{6, true}, Row{3, false}, Row{2, true}, Row{4, false},
                        Row{5, true}, Row{1, true}, Row{7, true}, Row{0, false},
                        Row{8, true}}) {
            if (row.mode == 0) {
                appSetActiveView(appShellGetApp(), nullptr);
            } else {
                appSetActiveView(appShellGetApp(), view); // as the window becoming main does
                appShellSetReady();
                if (row.mode == 1)
                    workSetBusyText(view->work, "Saving");
                else
                    documentViewSetMode(view, row.mode);
            }
            CHECK(until([&] { return palette->mode == row.mode; }));
            QWindow* handle = paletteWidget->windowHandle();
            CHECK(handle && !(handle->flags() & Qt::WindowDoesNotAcceptFocus) == row.takesKeys);
            activateDocument();
            click(QPoint(paletteWidget->width() / 2, 2));
            CHECK(until([&] {
                return (QApplication::activeWindow() == paletteWidget) == row.takesKeys;
            }));
            if (row.mode == 1) workSetStatus(view->work, WORK_STATUS_IDLE);
        }
    });
}

// The exit when no canvas can be drawn: OpenGL stored, texts 31 and 32, status 1.
VEXO_CHILD_SCENARIO(GraphicsFailureExit) {
    return runShellScenario(
        [] {
            std::string seen;
            QTimer::singleShot(100, [&seen] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box)
                    std::fprintf(stdout, "%s|%s|%s", box->text().toUtf8().constData(),
                                 box->informativeText().toUtf8().constData(),
                                 box->text() == QString::fromUtf8(l10nGetText(TEXT_QUIT_AND_REOPEN)) &&
                                         box->informativeText() ==
                                             QString::fromUtf8(l10nGetText(TEXT_GRAPHICS_FAILURE))
                                     ? "texts 31 and 32"
                                     : "other texts");
                std::fflush(stdout);
                if (box) box->buttons().first()->click();
            });
            appShellExitOnGraphicsFailure();
        },
        1);
}

// The loop ends with works and windows still open (a signal does that): clean-up closes
// them while the App, the painters and the chunk module they use still exist.
VEXO_CHILD_SCENARIO(CleanupWithOpenWorks) {
    return runShellScenario([] {
        pump();
        VexoWork* first = static_cast<VexoWork*>(ovGetListFirst(&works()->works));
        drawCell(first, 0, 0);
        appNewDocument();
        appAdditionalView();
        pump();
        ovStopApplication();
    });
}

// The self-test: the 2 x 2 render reads back as expected on the machine's Vulkan; without
// the library's handle the answer is no, and that answer is kept for the whole run.
VEXO_CHILD_SCENARIO(VulkanSelfTest) {
    setenv("VK_ICD_FILENAMES", vexotest::kLavapipeIcd, 1);
    ovStartRuntime();
    paletteInit(); // colour 53, as pre-start-up has it before the test
    int failed = 0;
    if (!vulkanSelfTestRender()) {
        std::fprintf(stderr, "the 2 x 2 render did not read back as expected\n");
        failed++;
    }
    AppShell* shell = appShellCreate();
    if (isVulkanUsable()) failed++; // no handle of the library
    shell->vulkanFramework = dlopen("libvulkan.so.1", RTLD_NOW | RTLD_NODELETE);
    if (isVulkanUsable()) failed++; // cached
    dlclose(shell->vulkanFramework);
    shell->vulkanFramework = nullptr;
    appShellFree();
    ovStopRuntime();
    return failed;
}

// Counts the paints of one widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) paints++;
        return false;
    }
};

/*
 * A small drawing on the canvas of the engine in force: three letters in colours, an edge,
 * and a selection glowing over two of the cells, at zoom 2 in a canvas of fixed size; what
 * the X server shows of the canvas goes to the file VEXO_SHELL_SHOT names. The changes all
 * come in one pass of the loop, and on OpenGL they cost one paint.
 */
int canvasShot(uint32_t engine) {
    return runShellScenario(
        [engine] {
            DocumentView* view = settledView();
            if (!view) return;
            VexoWork* work = view->work;
            OvRect rect = documentViewWindowGetRect(view->window);
            rect.size = OvSize{320, 200 + ovGetWindowMenuBarHeight(view->window->window)};
            documentViewWindowSetRect(view->window, rect);
            pumpUntil([&] {
                OvSize size = documentViewWindowGetCanvasSize(view->window);
                return size.width == 320 && size.height == 200;
            });
            OvSize canvasSize = documentViewWindowGetCanvasSize(view->window);
            CHECK(canvasSize.width == 320 && canvasSize.height == 200);
            auto* canvas = qobject_cast<QWidget*>(static_cast<QObject*>(ovGetUIElementNativePtr(
                engine == 0 ? &view->window->openGLSpace->head : &view->window->vulkanSpace->head)));
            CHECK(canvas != nullptr);
            if (!canvas) return;
            CHECK(pumpUntilShown(canvas->window()));
            PaintCounter counter;
            canvas->installEventFilter(&counter);
            // One pass: the letters, the edge, the selection, the place and the zoom.
            const char* text = "VXO";
            for (int i = 0; text[i]; i++)
                workStrokeLine(work, cellMake(CellCode(text[i]), 0), false, 2 + 2 * i, 2,
                               2 + 2 * i, 2);
            workAddEdgeLine(work, 0, 1, nullptr, nullptr, LINE_THICKNESS_MEDIUM, 1, 5, 9, 3, 26,
                            true);
            workCommitEdit(work);
            workSelectRect(work, false, OvRect{{3.5, 1.5}, {3, 1}});
            CHECK(workHasSelection(work));
            documentViewSetZoom(view, 2);
            documentViewSetCenter(view, 5, 3.5);
            // The first paint, then the passes in which a second one would come.
            CHECK(pumpUntil([&] { return engine != 0 || counter.paints >= 1; }));
            pump(500);
            if (engine == 0) CHECK(counter.paints == 1);
            canvas->removeEventFilter(&counter);
            QWidget* top = canvas->window();
            CHECK(pumpUntilShown(top));
            QPoint at = canvas->mapTo(top, QPoint(0, 0));
            QImage shot = QGuiApplication::primaryScreen()
                              ->grabWindow(top->winId(), at.x(), at.y(), canvas->width(),
                                           canvas->height())
                              .toImage();
            CHECK(shot.width() == 320 && shot.height() == 200);
            CHECK(shot.save(QString::fromUtf8(std::getenv("VEXO_SHELL_SHOT"))));
            workDeselect(work);
            workCommitEdit(work);
            answerNextAlert(l10nGetText(TEXT_QUIT), nullptr);
        },
        engine);
}

VEXO_CHILD_SCENARIO(CanvasShotOpenGL) {
    return canvasShot(0);
}
VEXO_CHILD_SCENARIO(CanvasShotVulkan) {
    return canvasShot(1);
}

// With the language preference at 0 (the system's), a change of the system's languages
// relabels the menus; with a language chosen, it changes nothing.
VEXO_CHILD_SCENARIO(LocaleChangeFollowsTheSystem) {
    return runShellScenario([] {
        DocumentView* view = settledView();
        if (!view) return;
        auto* bar = qobject_cast<QMenuBar*>(ovQtWindowWidgetOf(view->window->window)->menuBar.data());
        CHECK(bar != nullptr);
        if (!bar) return;
        auto editTitle = [bar] { return shownText(bar->actions().value(1)->text()); };
        setenv("LANGUAGE", "en", 1);
        prefsSetPreferredLanguage(0); // the system's; an earlier scenario may have stored one
        pump();
        CHECK(editTitle() == "Edit");
        setenv("LANGUAGE", "de", 1);
        appShellHandleLocaleDidChange();
        pump();
        CHECK(editTitle() == "Bearbeiten");
        prefsSetPreferredLanguage(ovGetLanguageCode("eng"));
        pump();
        CHECK(editTitle() == "Edit");
        setenv("LANGUAGE", "fr", 1);
        appShellHandleLocaleDidChange();
        pump();
        CHECK(editTitle() == "Edit");
    });
}

// ---------------------------------------------------------------------------------------
// The tests: one child each.

// The drivers' worker threads carry thread-local blocks that the leak checker of the
// sanitizer build cannot walk (it crashes reading them); their contents are the drivers'.
std::vector<std::string> childEnvironment() {
    const char* lsan = std::getenv("LSAN_OPTIONS");
    return {std::string("LSAN_OPTIONS=") + (lsan ? lsan : "") + ":use_tls=0"};
}

void expectScenario(const char* name, int status = 0) {
    vexotest::ChildResult result = vexotest::runChildScenario(name, childEnvironment());
    EXPECT_EQ(result.status, status) << name << "\n" << result.errors;
}

TEST(Shell, StartsReadyWithOneUntitledDocument) {
    expectScenario("StartsReadyWithOneUntitledDocument");
}
TEST(Shell, QuitAsksOnceForAllUnsavedWorks) {
    expectScenario("QuitAsksOnceForAllUnsavedWorks");
}
TEST(Shell, CommandsWithoutAViewDoNothing) {
    expectScenario("CommandsWithoutAViewDoNothing");
}
TEST(Shell, CommandsActOnTheActiveView) {
    expectScenario("CommandsActOnTheActiveView");
}
TEST(Shell, KeysTheCanvasDoesNotUseGoOnToThePlatform) {
    expectScenario("KeysTheCanvasDoesNotUseGoOnToThePlatform");
}
TEST(Shell, ClosingViewsAsksOnlyForTheLast) {
    expectScenario("ClosingViewsAsksOnlyForTheLast");
}
TEST(Shell, EngineSwitchKeepsCentreZoomAndTool) {
    expectScenario("EngineSwitchKeepsCentreZoomAndTool");
}
TEST(Shell, AnOpenGLStartHasVulkanReadyForTheSwitch) {
    auto store = [](const char* engine) {
        std::vector<std::string> environment = childEnvironment();
        environment.push_back(std::string("VEXO_STORED_ENGINE=") + engine);
        EXPECT_EQ(vexotest::runChildScenario("StoreEngine", environment).status, 0);
    };
    store("0");
    expectScenario("AnOpenGLStartHasVulkanReadyForTheSwitch");
    store("1");
}
TEST(Shell, MouseButtonsEraseAndMoveAndHoverRecordsNothing) {
    expectScenario("RightButtonErasesAndHoverRecordsNothing");
}
TEST(Shell, MenuBarOfTheDocumentWindow) {
    expectScenario("MenuBarOfTheDocumentWindow");
}
TEST(Shell, MenuBarsAfterEveryLanguageSwitch) {
    expectScenario("MenuBarsAfterEveryLanguageSwitch");
}
TEST(Shell, CleanupClosesTheWorksLeftOpenFirst) {
    expectScenario("CleanupWithOpenWorks");
}
TEST(Shell, VulkanSelfTestRendersAndIsCachedOnce) {
    expectScenario("VulkanSelfTest");
}

TEST(Shell, LocaleChangeRelabelsOnlyWhenFollowingTheSystem) {
    expectScenario("LocaleChangeFollowsTheSystem");
}

/*
 * The canvas through each engine, as the X server shows it, against the reference images in
 * tests/data (looked at once when they were made; VEXO_UPDATE_REFERENCE_IMAGES=1 writes them
 * anew), and the two engines against each other. Engines and drivers may smooth edges a
 * little differently; flat areas must agree.
 */
TEST(Shell, CanvasScreenshotsMatchTheReferencesAndEachOther) {
    QImage shots[2];
    const char* names[2] = {"shell_canvas_opengl", "shell_canvas_vulkan"};
    for (int engine = 0; engine < 2; engine++) {
        std::string path = vexotest::scratchDir() + "/" + names[engine] + ".png";
        std::vector<std::string> environment = childEnvironment();
        environment.push_back("VEXO_SHELL_SHOT=" + path);
        vexotest::ChildResult result = vexotest::runChildScenario(
            engine == 0 ? "CanvasShotOpenGL" : "CanvasShotVulkan", environment, 120);
        ASSERT_EQ(result.status, 0) << names[engine] << "\n" << result.errors;
        ASSERT_TRUE(shots[engine].load(QString::fromStdString(path))) << path;
        std::string reference = vexotest::dataPath(std::string(names[engine]) + ".png");
        const char* update = std::getenv("VEXO_UPDATE_REFERENCE_IMAGES");
        if (update && std::string(update) == "1") {
            ASSERT_TRUE(shots[engine].save(QString::fromStdString(reference)));
            continue;
        }
        QImage expected;
        ASSERT_TRUE(expected.load(QString::fromStdString(reference))) << reference;
        vexotest::compareImages(shots[engine], expected, names[engine]);
    }
    vexotest::compareImages(shots[0], shots[1], "shell_canvas_engines");
}

// Under a window manager of its own (openbox on a server of its own), which decides focus.
TEST(Shell, PaletteTakesTheKeysOnlyInItsKeyModes) {
    ASSERT_TRUE(vexotest::haveTool("xdotool")) << "xdotool is missing (package xdotool)";
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    {
        vexotest::WindowManager manager;
        ASSERT_TRUE(manager.ok()) << manager.error();
        expectScenario("PaletteKeyStatusWithADocumentWindow");
    }
    setenv("DISPLAY", display.c_str(), 1);
}

TEST(Shell, GraphicsFailureExitsWithStatusOneAndStoresOpenGL) {
    vexotest::ChildResult result =
        vexotest::runChildScenario("GraphicsFailureExit", childEnvironment());
    EXPECT_EQ(result.status, 1) << result.errors;
    EXPECT_EQ(result.output.rfind("Please quit and reopen|", 0), 0u) << result.output;
    EXPECT_TRUE(result.output.ends_with("|texts 31 and 32")) << result.output;
    auto engine = vexotest::runChildScenario("StoredEngine");
    EXPECT_EQ(engine.output, "0");
}

VEXO_CHILD_SCENARIO(StoredEngine) {
    ovStartRuntime();
    prefsRegisterAll();
    std::printf("%u", prefsGetGraphicsEngine());
    ovStopRuntime();
    return 0;
}

} // namespace
