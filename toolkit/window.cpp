#include "toolkit/window.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "toolkit/application.h"
#include "toolkit/preferences.h"
#include "toolkit/screen.h"
#include "toolkit/space.h"

OvTypeInfo ovWindowType = OV_TYPE_INFO(OvWindow, ovDestructWindow, 0);

namespace {

enum RectKey { RECT_X, RECT_Y, RECT_WIDTH, RECT_HEIGHT };

constexpr const char* keyFormats[] = {"OvWindow_%" PRIu64 "_Pos_x", "OvWindow_%" PRIu64 "_Pos_y",
                                      "OvWindow_%" PRIu64 "_Size_Width",
                                      "OvWindow_%" PRIu64 "_Size_Height"};

struct KeyText {
    char text[64];
};

KeyText keyOf(uint64_t tag, RectKey which) {
    KeyText key;
    std::snprintf(key.text, sizeof key.text, keyFormats[which], tag);
    return key;
}

double* fieldOf(OvRect* rect, RectKey which) {
    switch (which) {
    case RECT_X:
        return &rect->pos.x;
    case RECT_Y:
        return &rect->pos.y;
    case RECT_WIDTH:
        return &rect->size.width;
    default:
        return &rect->size.height;
    }
}

/*
 * The position always; the size only where the user can change it.
 */
int keyCountOf(const OvWindow* window) {
    return ovIsWindowResizeable(window) ? 4 : 2;
}

} // namespace

void ovInitWindowRecord(OvWindow* window, void* nativeWindow, OvScreen* screen,
                        OvSpace* contentSpace, bool fullScreen, bool resizeable, OvRect rect) {
    ovInitUIElement(&window->head, OV_UI_WINDOW, nativeWindow);
    OvApplication* application = ovGetApplication();
    if (application) ovAddListLast(&application->windows, window);
    window->storageTag = 0;
    window->contentSpace = contentSpace;
    window->flags = (fullScreen ? OV_WINDOW_FULLSCREEN : 0u) |
                    (resizeable ? OV_WINDOW_RESIZEABLE : 0u) | OV_WINDOW_ACCEPTS_KEY;
    window->creationFlags = 0;
    window->windowedFrame = rect;
    if (screen) {
        ovAddScreenWindow(screen, window);
        window->head.parent = &screen->head;
    } else if (application) {
        window->head.parent = &application->head;
    }
}

/*
 * The window leaves both lists before anything is deleted, so that a rebuild of the screens
 * running meanwhile never meets a half-deleted window.
 */
void ovDestructWindow(void* record) {
    auto* window = static_cast<OvWindow*>(record);
    OvApplication* application = ovGetApplication();
    if (application) {
        OvListIterator it;
        ovInitListIterator(&it, &application->windows);
        if (ovLocateListContent(&it, window)) ovRemoveListCurrent(&it);
        if (application->mainWindow == window) application->mainWindow = nullptr;
    }
    Ov_UIElement* parent = window->head.parent;
    if (parent && parent->type == OV_UI_SCREEN)
        ovRemoveScreenWindow(reinterpret_cast<OvScreen*>(parent), window);
    if (window->contentSpace) ovDelete(window->contentSpace);
    window->contentSpace = nullptr;
    ovClearUIElement(&window->head);
}

OvSpace* ovGetWindowContentSpace(const OvWindow* window) {
    return window->contentSpace;
}

void ovPreventWindowFromClosing(OvWindow* window, bool prevent) {
    if (prevent)
        window->flags |= OV_WINDOW_PREVENT_CLOSE;
    else
        window->flags &= ~uint32_t{OV_WINDOW_PREVENT_CLOSE};
}

bool ovIsWindowResizeable(const OvWindow* window) {
    return (window->flags & OV_WINDOW_RESIZEABLE) != 0;
}

bool ovIsWindowFullscreen(const OvWindow* window) {
    return (window->flags & OV_WINDOW_FULLSCREEN) != 0;
}

// ---------------------------------------------------------------------------------------
// The rectangle in the preferences.

/*
 * The values go through the typed encoding, in which 0.0 is stored as NaN: a window at x 0
 * then reads back as 0 instead of as "never stored".
 */
void ovStoreWindowRect(OvWindow* window) {
    if (window->storageTag == 0) return;
    OvRect rect = ovGetWindowOuterRect(window);
    for (int k = 0; k < keyCountOf(window); k++) {
        auto which = static_cast<RectKey>(k);
        ovSetPreferencesDouble(keyOf(window->storageTag, which).text, *fieldOf(&rect, which));
    }
}

/*
 * A stored value replaces the current one (NaN being the stored form of 0.0); a key never
 * written gets the current value, so every key exists from the first run on.
 */
void ovSetWindowStorageTag(OvWindow* window, uint64_t tag) {
    OvRect rect = ovGetWindowContentRect(window);
    window->storageTag = tag;
    if (tag == 0) return;
    for (int k = 0; k < keyCountOf(window); k++) {
        auto which = static_cast<RectKey>(k);
        KeyText key = keyOf(tag, which);
        double raw = ovReadPreferencesDoubleRaw(key.text);
        if (raw == 0.0)
            ovSetPreferencesDouble(key.text, *fieldOf(&rect, which));
        else
            *fieldOf(&rect, which) = std::isnan(raw) ? 0.0 : raw;
    }
    ovSetWindowContentRect(window, rect);
}
