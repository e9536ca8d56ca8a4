/*
 * Changes a property on a private X window and runs Qt's event loop until a native event filter
 * sees the matching notification. The window and its atom are kept in statics between calls and
 * made again when Qt's connection differs, while the filter lives for one call. Failures return
 * false through one helper, which stores the reason only if the caller passed a string.
 */
#include "tests/support/x_fence.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

#include "tests/support/program_driver.h"

namespace vexotest {

namespace {

class FenceFilter : public QAbstractNativeEventFilter {
public:
    xcb_atom_t atom = XCB_ATOM_NONE;
    xcb_window_t window = 0;
    bool seen = false;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        // The top bit marks events sent by another client through SendEvent, so it is masked off
        // before the type is compared.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if (notify->atom == atom && notify->window == window) seen = true;
        // False leaves the event to Qt's normal handling, so the filter only observes.
        return false;
    }
};

bool fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

} // namespace

bool passXFence(std::string* why) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return fail(why, "no X connection for the fence");
    static const char name[] = "VEXO_TEST_FENCE";
    static xcb_atom_t atomId = XCB_ATOM_NONE;
    static xcb_window_t own = 0;
    static xcb_connection_t* madeOn = nullptr; // a new application has a new connection
    if (!own || madeOn != connection) {
        madeOn = connection;
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (!atom) return fail(why, "the fence's atom could not be made");
        atomId = atom->atom;
        std::free(atom);
        const xcb_setup_t* setup = xcb_get_setup(connection);
        xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
        own = xcb_generate_id(connection);
        // The server reports property changes only to clients that selected them on the window;
        // without this mask the wait below would run out.
        uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, own, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &mask);
    }
    FenceFilter filter;
    filter.atom = atomId;
    filter.window = own;
    QCoreApplication::instance()->installNativeEventFilter(&filter);
    static uint32_t count = 0;
    count++;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, filter.window, filter.atom,
                        XCB_ATOM_CARDINAL, 32, 1, &count);
    // xcb buffers requests, so an unflushed change could sit here while the loop waits for its
    // answer.
    xcb_flush(connection);
    QElapsedTimer clock;
    clock.start();
    while (!filter.seen && clock.elapsed() < programPatience.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    // Qt holds a pointer to this local filter, so it must be removed before either return.
    QCoreApplication::instance()->removeNativeEventFilter(&filter);
    if (!filter.seen) return fail(why, "the X server's fence never came back");
    return true;
}

} // namespace vexotest
