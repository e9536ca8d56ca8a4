// The character a key stroke types in the current keyboard layout, through libxkbcommon: the
// X server's keymap and active layout on X11, else the layout the XKB_DEFAULT_* variables
// name ("us" when none does).
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <string>

#include "toolkit/keyboard.h"
#include "toolkit/qt/qt_application.h"
#include "toolkit/qt/qt_keys.h"
#include "toolkit/qt/qt_native.h"

namespace {

// X11 key codes are the evdev codes plus 8, in xkbcommon as on the wire.
constexpr uint32_t evdevOffset = 8;

struct Keymap {
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_layout_index_t layout = 0;
    std::string source; // what it was made from
    uint64_t pass = 0;  // the loop pass it was made in
};
Keymap current;

void dropKeymap() {
    if (current.keymap) xkb_keymap_unref(current.keymap);
    current.keymap = nullptr;
    current.layout = 0;
}

std::string environmentNames() {
    std::string names;
    for (const char* variable : {"XKB_DEFAULT_RULES", "XKB_DEFAULT_MODEL", "XKB_DEFAULT_LAYOUT",
                                 "XKB_DEFAULT_VARIANT", "XKB_DEFAULT_OPTIONS"}) {
        const char* value = std::getenv(variable);
        names += value ? value : "";
        names += '\n';
    }
    return names;
}

xcb_connection_t* x11Connection() {
    if (!ovQtHasGuiApplication() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

/*
 * The server's keymap with its active layout; false when the server offers none.
 */
bool makeX11Keymap(xcb_connection_t* connection) {
    if (!xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return false;
    int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0) return false;
    current.keymap = xkb_x11_keymap_new_from_device(current.context, connection, device,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!current.keymap) return false;
    if (xkb_state* state = xkb_x11_state_new_from_device(current.keymap, connection, device)) {
        current.layout = xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE);
        xkb_state_unref(state);
    }
    return true;
}

/*
 * The layout can change at any time, but not within one pass of the loop: the keymap is
 * made at most once a pass (and again whenever the XKB variables differ).
 */
xkb_keymap* keymap() {
    if (!current.context) current.context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!current.context) return nullptr;
    xcb_connection_t* connection = x11Connection();
    std::string source = connection ? std::string("x11") : environmentNames();
    if (current.keymap && current.source == source && current.pass == ovQtLoopPassCount())
        return current.keymap;
    dropKeymap();
    current.source = source;
    current.pass = ovQtLoopPassCount();
    if (connection && makeX11Keymap(connection)) return current.keymap;
    // Null names let xkbcommon take the XKB_DEFAULT_* variables, or its defaults (us).
    current.keymap =
        xkb_keymap_new_from_names(current.context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
    return current.keymap;
}

void appendUtf8(std::string* text, uint32_t cp) {
    if (cp < 0x80) {
        *text += static_cast<char>(cp);
    } else if (cp < 0x800) {
        *text += static_cast<char>(0xC0 | (cp >> 6));
        *text += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *text += static_cast<char>(0xE0 | (cp >> 12));
        *text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *text += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        *text += static_cast<char>(0xF0 | (cp >> 18));
        *text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *text += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

/*
 * Only shift changes the level, as a menu shows a key: the option and command pairs do not
 * pick other characters. The first symbol of the level gives one whole code point.
 */
OvString* ovNewKeyStrokeString(const OvKeyStroke* stroke) {
    std::string text;
    uint32_t evdev = stroke ? ovQtEvdevOfKeyCode(stroke->keyCode) : 0;
    xkb_keymap* map = evdev ? keymap() : nullptr;
    if (map) {
        xkb_keycode_t key = evdev + evdevOffset;
        xkb_layout_index_t layout = current.layout;
        if (layout >= xkb_keymap_num_layouts_for_key(map, key)) layout = 0;
        xkb_level_index_t level = ovIsKeyStrokeModifier(stroke, OV_KEY_MODIFIER_SHIFT) ? 1 : 0;
        if (level >= xkb_keymap_num_levels_for_key(map, key, layout)) level = 0;
        const xkb_keysym_t* symbols = nullptr;
        int count = xkb_keymap_key_get_syms_by_level(map, key, layout, level, &symbols);
        if (count > 0) appendUtf8(&text, xkb_keysym_to_utf32(symbols[0]));
    }
    return ovNewStringWithFormat("%s", text.c_str());
}
