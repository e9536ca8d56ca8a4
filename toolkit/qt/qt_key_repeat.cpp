/*
 * Keeps one list of held keys and a stack of key events under way, both shared by the whole
 * program. A delivery scope notes its event in the list once and stores the verdict; later
 * questions read that, since noting the same press again would make it a repeat.
 */
#include "toolkit/qt/qt_key_repeat.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>

#include <xcb/xcb.h>
// The keyboard extension's header names a member "explicit".
#define explicit explicit_member
#include <xcb/xkb.h>
#undef explicit

namespace {

OvQtHeldKeys heldKeys;
std::vector<OvQtKeyDelivery> deliveries; // innermost last

} // namespace

/*
 * With press-only repeats a held key comes as presses until its one release. Where the
 * server still sends release and press pairs, a pair that Qt marked passes as a repeat
 * and leaves the key held.
 */
bool OvQtHeldKeys::note(QEvent::Type type, uint32_t key, bool markedRepeat) {
    auto at = std::find(held.begin(), held.end(), key);
    if (type == QEvent::KeyPress) {
        // Press, press, release of key 38 gives false, true, false.
        if (at != held.end()) return true;
        held.push_back(key);
        return markedRepeat;
    }
    if (markedRepeat) return true;
    if (at != held.end()) held.erase(at);
    return false;
}

uint32_t ovQtHeldKeyOf(const QKeyEvent* event) {
    if (event->nativeScanCode() != 0) return event->nativeScanCode();
    // The top bit keeps Qt keys apart from scan codes: key 0x41 becomes 0x80000041, not scan code
    // 0x41.
    return 0x80000000u | static_cast<uint32_t>(event->key());
}

OvQtKeyDeliveryScope::OvQtKeyDeliveryScope(const QKeyEvent* event) {
    bool repeat = heldKeys.note(event->type(), ovQtHeldKeyOf(event), event->isAutoRepeat());
    deliveries.push_back({event, repeat, false});
}

OvQtKeyDeliveryScope::~OvQtKeyDeliveryScope() {
    deliveries.pop_back();
}

// Matches by address, so a copied event is not found. The pointer holds only until another scope
// opens, as the vector may then move its entries.
OvQtKeyDelivery* ovQtKeyDeliveryOf(const QKeyEvent* event) {
    for (auto it = deliveries.rbegin(); it != deliveries.rend(); ++it)
        if (it->event == event) return &*it;
    return nullptr;
}

bool ovQtIsKeyRepeat(const QKeyEvent* event) {
    if (const OvQtKeyDelivery* delivery = ovQtKeyDeliveryOf(event)) return delivery->repeat;
    return event->isAutoRepeat();
}

void ovQtForgetHeldKeys() {
    heldKeys.clear();
}

bool ovQtAskForPressOnlyRepeats() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return false;
    // The server expects this handshake before other requests of the extension.
    xcb_xkb_use_extension_reply_t* use = xcb_xkb_use_extension_reply(
        connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
        nullptr);
    bool supported = use && use->supported;
    std::free(use);
    if (!supported) return false;
    const uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    // The flag is both mask and value, so other per-client flags stay as they are.
    xcb_xkb_per_client_flags_reply_t* flags = xcb_xkb_per_client_flags_reply(
        connection,
        xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0),
        nullptr);
    bool set = flags && (flags->value & flag);
    std::free(flags);
    return set;
}
