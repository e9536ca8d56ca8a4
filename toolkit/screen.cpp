#include "toolkit/screen.h"

#include <cmath>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/native_view.h"
#include "toolkit/window.h"

OvTypeInfo ovScreenType = OV_TYPE_INFO(OvScreen, ovDestructScreen, 0);

namespace {

OvScreenSource installedSource = nullptr;

bool contains(OvRect frame, double x, double y) {
    return x >= frame.pos.x && x <= frame.pos.x + frame.size.width && y >= frame.pos.y &&
           y <= frame.pos.y + frame.size.height;
}

OvPos centreOf(OvRect rect) {
    return {rect.pos.x + rect.size.width / 2, rect.pos.y + rect.size.height / 2};
}

/*
 * The first screen of the list that holds the point, borders included on all four sides;
 * else the one whose centre is nearest, the earlier on a tie; null for an empty list.
 */
OvScreen* screenAt(OvList* list, double x, double y) {
    OvListIterator it;
    ovInitListIterator(&it, list);
    while (ovIterateListForward(&it)) {
        auto* screen = static_cast<OvScreen*>(ovGetListCurrent(&it));
        if (contains(screen->frame, x, y)) return screen;
    }
    OvScreen* nearest = nullptr;
    double best = 0;
    ovInitListIterator(&it, list);
    while (ovIterateListForward(&it)) {
        auto* screen = static_cast<OvScreen*>(ovGetListCurrent(&it));
        OvPos c = centreOf(screen->frame);
        double distance = std::hypot(c.x - x, c.y - y);
        if (!nearest || distance < best) {
            nearest = screen;
            best = distance;
        }
    }
    return nearest;
}

OvList* applicationScreens() {
    OvApplication* application = ovGetApplication();
    return application ? &application->screens : nullptr;
}

/*
 * Takes the window out of the window list of the screen it hangs under, if it is a screen.
 */
void leaveScreen(OvWindow* window) {
    Ov_UIElement* parent = window->head.parent;
    if (parent && parent->type == OV_UI_SCREEN)
        ovRemoveScreenWindow(reinterpret_cast<OvScreen*>(parent), window);
}

double scaleOfParent(const OvWindow* window) {
    const Ov_UIElement* parent = window->head.parent;
    if (parent && parent->type == OV_UI_SCREEN)
        return reinterpret_cast<const OvScreen*>(parent)->backingScaleFactor;
    return 1.0;
}

/*
 * A window whose screen went away, or shrank, would stay out of reach where it was: its frame
 * goes inside the usable area of the screen it now belongs to, shrunk where it can be.
 */
void fitIntoScreen(OvWindow* window, OvScreen* screen) {
    if (ovIsWindowFullscreen(window)) return;
    OvRect frame = ovGetWindowFrame(window);
    OvRect usable = ovGetScreenUsableRect(screen);
    // A window of fixed size only moves, its top (y up) kept on the screen.
    if (!ovIsWindowResizeable(window) && usable.size.width > 0 && usable.size.height > 0) {
        usable.size.width = std::fmax(usable.size.width, frame.size.width);
        double extra = frame.size.height - usable.size.height;
        if (extra > 0) {
            usable.pos.y -= extra;
            usable.size.height += extra;
        }
    }
    OvRect fitted = ovFitRectIntoArea(frame, usable);
    if (fitted.pos.x != frame.pos.x || fitted.pos.y != frame.pos.y ||
        fitted.size.width != frame.size.width || fitted.size.height != frame.size.height)
        ovSetWindowFrame(window, fitted);
}

} // namespace

void ovSetScreenSource(OvScreenSource source) {
    installedSource = source;
}

// ---------------------------------------------------------------------------------------
// Records.

OvScreen* ovNewScreenWithDescription(const OvScreenDescription* d) {
    auto* screen = ovNewStructOf<OvScreen>(&ovScreenType);
    ovInitScreenRecord(screen, ovNewNativeScreenHandle(d->nativeScreen), d->mainScreen, d->name,
                       d->scale, d->frame);
    return screen;
}

void ovInitScreenRecord(OvScreen* screen, void* nativeScreen, bool mainScreen, const char* name,
                        double scaleFactor, OvRect frame) {
    ovInitUIElement(&screen->head, OV_UI_SCREEN, nativeScreen);
    screen->mainScreen = mainScreen;
    screen->name = ovNewStringWithFormat("%s", name ? name : "");
    screen->frame = frame;
    screen->relativeCenter = {0, 0};
    screen->backingScaleFactor = scaleFactor;
    ovInitList(&screen->windows);
    screen->head.parent = reinterpret_cast<Ov_UIElement*>(ovGetApplication());
}

void ovDestructScreen(void* record) {
    auto* screen = static_cast<OvScreen*>(record);
    ovClearList(&screen->windows);
    ovDelete(screen->name);
    ovClearUIElement(&screen->head);
}

void ovSetScreenRelativeCenter(OvScreen* screen, OvRect unionRect) {
    OvPos c = centreOf(screen->frame);
    screen->relativeCenter = {(c.x - unionRect.pos.x) / unionRect.size.width,
                              (c.y - unionRect.pos.y) / unionRect.size.height};
}

void ovAddScreenWindow(OvScreen* screen, OvWindow* window) {
    ovAddListLast(&screen->windows, window);
}

void ovRemoveScreenWindow(OvScreen* screen, OvWindow* window) {
    OvListIterator it;
    ovInitListIterator(&it, &screen->windows);
    if (ovLocateListContent(&it, window)) ovRemoveListCurrent(&it);
}

/*
 * The union starts empty and takes the first screen with an area as it is; every later one
 * widens it. The relative centres need the final union, so they come last.
 */
OvRect ovCollectScreens(OvList* list) {
    OvScreenSource source = installedSource ? installedSource : ovGetPlatformScreens;
    std::vector<OvScreenDescription> descriptions(source(nullptr, 0));
    descriptions.resize(source(descriptions.data(), descriptions.size()));
    OvRect unionRect = {};
    OvList made;
    ovInitList(&made);
    for (const OvScreenDescription& d : descriptions) {
        OvScreen* screen = ovNewScreenWithDescription(&d);
        OvRect f = screen->frame;
        if (unionRect.size.width != 0 && unionRect.size.height != 0) {
            double x0 = std::fmin(unionRect.pos.x, f.pos.x);
            double y0 = std::fmin(unionRect.pos.y, f.pos.y);
            double x1 = std::fmax(unionRect.pos.x + unionRect.size.width, f.pos.x + f.size.width);
            double y1 = std::fmax(unionRect.pos.y + unionRect.size.height, f.pos.y + f.size.height);
            unionRect = {{x0, y0}, {x1 - x0, y1 - y0}};
        } else {
            unionRect = f;
        }
        ovAddListLast(&made, screen);
    }
    OvListIterator it;
    ovInitListIterator(&it, &made);
    while (ovIterateListForward(&it)) {
        auto* screen = static_cast<OvScreen*>(ovGetListCurrent(&it));
        ovSetScreenRelativeCenter(screen, unionRect);
        ovAddListLast(list, screen);
    }
    ovClearList(&made);
    return unionRect;
}

// ---------------------------------------------------------------------------------------
// Rebuilding.

/*
 * The old records stay alive until every window has moved off them. A window that no screen
 * can take (there are none) hangs under the application, out of every screen's list, so that
 * no window keeps a deleted screen as its parent; a later rebuild gives it a screen again.
 */
void ovResetScreens() {
    OvApplication* application = ovGetApplication();
    if (!application) return;
    OvList old;
    ovInitList(&old);
    OvListIterator it;
    ovInitListIterator(&it, &application->screens);
    while (ovIterateListForward(&it))
        ovAddListLast(&old, ovGetListCurrent(&it));
    ovClearList(&application->screens);
    application->screensRect = ovCollectScreens(&application->screens);

    ovInitListIterator(&it, &application->windows);
    while (ovIterateListForward(&it)) {
        auto* window = static_cast<OvWindow*>(ovGetListCurrent(&it));
        OvPos c = centreOf(ovGetWindowContentRect(window));
        OvScreen* chosen = screenAt(&application->screens, c.x, c.y);
        if (chosen) {
            ovMoveWindowToScreen(window, chosen);
            fitIntoScreen(window, chosen);
        } else {
            leaveScreen(window);
            window->head.parent = &application->head;
        }
    }

    ovInitListIterator(&it, &old);
    while (ovIterateListForward(&it))
        ovDelete(ovGetListCurrent(&it));
    ovClearList(&old);
    ovDispatchUICommand(&application->head, OV_UI_RESHAPE);
}

void ovMoveWindowToScreen(OvWindow* window, OvScreen* screen) {
    if (!screen) return;
    if (window->head.parent != &screen->head) {
        double before = scaleOfParent(window);
        leaveScreen(window);
        ovAddScreenWindow(screen, window);
        window->head.parent = &screen->head;
        if (!(before == screen->backingScaleFactor)) ovRefreshUIElementResolution(&window->head);
    }
    ovStoreWindowRect(window);
}

/*
 * Per axis: a side longer than the area's becomes the area's, then the origin moves just as
 * far as needed, so a rectangle already inside stays exactly where it is.
 */
OvRect ovFitRectIntoArea(OvRect rect, OvRect area) {
    if (!(area.size.width > 0) || !(area.size.height > 0)) return rect;
    auto fit = [](double& origin, double& length, double start, double extent) {
        if (!(length <= extent)) length = extent;
        if (origin + length > start + extent) origin = start + extent - length;
        if (!(origin >= start)) origin = start;
    };
    fit(rect.pos.x, rect.size.width, area.pos.x, area.size.width);
    fit(rect.pos.y, rect.size.height, area.pos.y, area.size.height);
    return rect;
}

// ---------------------------------------------------------------------------------------
// Fields and lookups.

bool ovIsMainScreen(const OvScreen* screen) {
    return screen->mainScreen;
}

OvRect ovGetScreenRect(const OvScreen* screen) {
    return screen->frame;
}

OvPos ovGetScreenRelativeCenter(const OvScreen* screen) {
    return screen->relativeCenter;
}

double ovGetScreenScaleFactor(const OvScreen* screen) {
    return screen->backingScaleFactor;
}

OvString* ovNewScreenName(const OvScreen* screen) {
    return ovNewStringExtraction(screen->name, 0, -1);
}

OvRect ovFlipScreenRectY(const OvScreen* screen, OvRect rect) {
    rect.pos.y = rect.pos.y + rect.size.height - (screen->frame.pos.y + screen->frame.size.height);
    return rect;
}

uint64_t ovGetScreenCount() {
    OvList* list = applicationScreens();
    return list ? ovGetListCount(list) : 0;
}

OvScreen* ovGetScreenAt(uint64_t index) {
    OvList* list = applicationScreens();
    if (!list) return nullptr;
    OvListIterator it;
    ovInitListIterator(&it, list);
    if (!ovLocateListIndex(&it, index)) return nullptr;
    return static_cast<OvScreen*>(ovGetListCurrent(&it));
}

OvScreen* ovGetMainScreen() {
    OvList* list = applicationScreens();
    if (!list) return nullptr;
    OvListIterator it;
    ovInitListIterator(&it, list);
    while (ovIterateListForward(&it)) {
        auto* screen = static_cast<OvScreen*>(ovGetListCurrent(&it));
        if (screen->mainScreen) return screen;
    }
    return nullptr;
}

OvScreen* ovFindScreenAtPos(double x, double y) {
    OvList* list = applicationScreens();
    return list ? screenAt(list, x, y) : nullptr;
}

OvScreen* ovFindNearestScreen(double relativeX, double relativeY) {
    OvList* list = applicationScreens();
    if (!list) return nullptr;
    OvScreen* nearest = nullptr;
    double best = 0;
    OvListIterator it;
    ovInitListIterator(&it, list);
    while (ovIterateListForward(&it)) {
        auto* screen = static_cast<OvScreen*>(ovGetListCurrent(&it));
        OvPos c = screen->relativeCenter;
        double distance = std::hypot(c.x - relativeX, c.y - relativeY);
        bool better = !nearest || distance < best;
        if (nearest && distance == best) {
            OvPos n = nearest->relativeCenter;
            better = c.x < n.x || (c.x == n.x && c.y < n.y);
        }
        if (better) {
            nearest = screen;
            best = distance;
        }
    }
    return nearest;
}

OvScreen* ovFindScreenByNativePtr(const void* platformScreen) {
    OvList* list = applicationScreens();
    if (!list || !platformScreen) return nullptr;
    OvListIterator it;
    ovInitListIterator(&it, list);
    while (ovIterateListForward(&it)) {
        auto* screen = static_cast<OvScreen*>(ovGetListCurrent(&it));
        if (ovGetPlatformScreenOfHandle(screen->head.native) == platformScreen) return screen;
    }
    return nullptr;
}
