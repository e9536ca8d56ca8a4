/*
 * Sets up the Qt application and its record, and drives events while a test waits. runPassesUntil
 * goes through the toolkit's own loop, settle through Qt's alone. TearDown ends the record but
 * leaves the application object alive.
 */
#include "tests/support/toolkit_environment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "foundation/translator.h"

namespace vexotest {

void ensureQtApplication() {
    // Static storage keeps the arguments alive after this call returns, and the static pointer
    // makes later calls do nothing.
    static int argc = 1;
    static char name[] = "vexotest";
    static char* argv[] = {name, nullptr};
    static void* application = ovNewQtApplication(argc, argv);
    (void)application;
}

void flushReleasedViews() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool runPassesUntil(const std::function<bool()>& done, int milliseconds) {
    QTimer tick;
    tick.start(5);
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // Time is looked at only between passes, so a long pass can overrun the limit.
        if (clock.elapsed() > milliseconds) return false;
        ovRunApplicationPass();
    }
    return true;
}

void settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

namespace {

struct TestElement {
    Ov_UIElement head;
};
OvTypeInfo testElementType = OV_TYPE_INFO(
    TestElement, [](void* e) { ovClearUIElement(&static_cast<TestElement*>(e)->head); }, 0);

} // namespace

Ov_UIElement* newTestElement(int32_t type, QObject* view, OvRect frame) {
    auto* element = ovNewStructOf<TestElement>(&testElementType);
    ovInitUIElement(&element->head, type, view);
    ovSetUIElementNativeRect(&element->head, frame);
    return &element->head;
}

void ToolkitEnvironment::SetUp() {
    ensureQtApplication();
    application = ovNewApplicationRecord();
}

void ToolkitEnvironment::TearDown() {
    ovStopTranslator();
    ovDelete(application);
    // Comes after the record's end, so that deletions posted by it are carried out too.
    flushReleasedViews();
}

} // namespace vexotest
