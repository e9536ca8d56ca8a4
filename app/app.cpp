// The application's interface record: pictures, active view, palette and the cascade of
// document windows.
#include "app/app.h"

#include <cstdlib>

#include "app/app_pictures.h"
#include "app/app_shell.h"
#include "app/document_view_window.h"
#include "app/panels/palette_window.h"
#include "document/glyph_table.h"
#include "foundation/assert.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/app_topic.h"
#include "prefs_texts/interface_size.h"
#include "toolkit/application.h"
#include "toolkit/cursor.h"
#include "toolkit/screen.h"
#include "toolkit/ui_element.h"
#include "toolkit/window.h"

namespace {

// The one App; the picture getters, which take no record, read it.
App* current = nullptr;

constexpr double PICTURE_SCALE = 2;
constexpr double CASCADE_START_X = 120;
constexpr double CASCADE_Y = 150;
constexpr double CASCADE_STEP = 30;
constexpr double CASCADE_LAST_X = 300;
constexpr double WINDOW_MARGIN_X = 300;
constexpr double WINDOW_MARGIN_Y = 150;
constexpr double WINDOW_MIN_SIDE = 100;

/*
 * Only the frames of the tools' size and of the medium one (the grid, export and symbol
 * pictures) are stacked into what the palette shows; the other sizes wait until asked for.
 */
void buildRebuiltSets(App* app, double scale) {
    for (uint32_t size = 0; size < INTERFACE_SIZE_COUNT; size++) {
        app->pendingFrameScale[size] = 0;
        if (size == prefsGetToolsSize() || size == INTERFACE_SIZE_MEDIUM)
            appCreateButtonFrames(app->buttonFrames[size], size, scale);
        else
            app->pendingFrameScale[size] = scale;
    }
    appCreateToolIcons(app->toolIcons, app->toolIconsHighlighted, scale);
    appCreateGridTypeIcons(app->gridTypeIcons, app->gridTypeIconsSelected, scale);
    appCreateExportIcons(app->exportIcons, app->exportIconsSelected, scale);
    appCreateColorSwatches(app->swatches, app->swatchesSelected, scale);
}

void releaseRebuiltSets(App* app) {
    appDestroyColorSwatches(app->swatches, app->swatchesSelected);
    appDestroyExportIcons(app->exportIcons, app->exportIconsSelected);
    appDestroyGridTypeIcons(app->gridTypeIcons, app->gridTypeIconsSelected);
    appDestroyToolIcons(app->toolIcons, app->toolIconsHighlighted);
    for (int32_t size = INTERFACE_SIZE_COUNT - 1; size >= 0; size--) {
        app->pendingFrameScale[size] = 0;
        appDestroyButtonFrames(app->buttonFrames[size]);
    }
}

void adoptGlyphs(App* app) {
    appBuildGlyphs();
    Symbol** table = appGetGlyphTable();
    for (int32_t i = 0; i < GLYPH_COUNT; i++)
        app->glyphs[i] = table[i];
}

void dropGlyphs(App* app) {
    appDestroyGlyphs();
    for (Symbol*& glyph : app->glyphs)
        glyph = nullptr;
}

} // namespace

/*
 * Every picture slot starts empty so that destroying an App whose pictures were never
 * built (or only partly, without a painter) releases nothing twice.
 */
App* appCreate() {
    auto* app = static_cast<App*>(ovCallocOrFail(1, sizeof(App)));
    app->cascadeX = CASCADE_START_X;
    app->cascadeY = CASCADE_Y;
    ovInitList(&app->windows);
    uint64_t topic = appTopic();
    if (topic) ovSubscribe(nullptr, topic, APP_MESSAGE_SCREENS, app, appOnScreenChange);
    appTopicSetSender(app);
    current = app;
    return app;
}

void appDestroy(App* app) {
    if (!app) return;
    if (app->palette) paletteWindowDestroy(app->palette);
    app->palette = nullptr;
    appDestroyCursors(app->cursorImages, app->cursors);
    if (app->glyphs[0]) dropGlyphs(app);
    releaseRebuiltSets(app);
    ovClearList(&app->windows);
    ovUnsubscribeReceiver(app);
    if (appTopicSender() == app) appTopicSetSender(nullptr);
    if (current == app) current = nullptr;
    std::free(app);
}

void appBuildIcons(App* app) {
    buildRebuiltSets(app, PICTURE_SCALE);
    adoptGlyphs(app);
    appCreateCursors(app->cursorImages, app->cursors, PICTURE_SCALE);
}

void appRebuildIcons(App* app) {
    releaseRebuiltSets(app);
    buildRebuiltSets(app, PICTURE_SCALE);
}

void appBuildIconsScaled(App* app, double scale) {
    buildRebuiltSets(app, scale);
}

void appDestroyIcons(App* app) {
    releaseRebuiltSets(app);
}

void appCreatePalette(App* app) {
    app->palette = paletteWindowCreate(app);
}

void appUpdatePalette(App* app) {
    if (app && app->palette) paletteWindowUpdate(app->palette);
}

void appOnScreenChange(OvMessage message) {
    appUpdatePalette(static_cast<App*>(message.receiver));
}

OvScreen* appGetPaletteScreen(App* app) {
    OvWindow* window = app && app->palette ? app->palette->window : nullptr;
    Ov_UIElement* parent = window ? window->head.parent : nullptr;
    if (parent && parent->type == OV_UI_SCREEN) return reinterpret_cast<OvScreen*>(parent);
    return ovFindNearestScreen(0.5, 0.5);
}

DocumentView* appGetActiveView(App* app) {
    return app ? app->activeView : nullptr;
}

DocumentView* appGetActiveView() {
    return appGetActiveView(current);
}

/*
 * Without a view the application has nothing to show: its status becomes "no active
 * view" before anyone hears of the change, so that the palette lays itself out for it.
 */
void appSetActiveView(App* app, DocumentView* view) {
    app->activeView = view;
    if (!view) appShellSetIdle();
    if (app->palette) paletteWindowSetDocumentView(app->palette, view);
    uint64_t topic = appTopic();
    if (topic) ovPublish(view, topic, APP_MESSAGE_ACTIVE_VIEW, nullptr);
}

/*
 * The window is placed relative to the usable rectangle's origin, so that on a screen that
 * does not start at (0, 0), or whose menu or panel takes its lower edge, the window opens on
 * the screen it was sized for.
 */
OvRect appNextWindowRectIn(App* app, OvRect usable) {
    double next = app->cascadeX + CASCADE_STEP;
    app->cascadeX = next > CASCADE_LAST_X ? CASCADE_START_X + CASCADE_STEP : next;
    double width = usable.size.width - WINDOW_MARGIN_X;
    double height = usable.size.height - WINDOW_MARGIN_Y;
    if (!(width >= WINDOW_MIN_SIDE)) width = WINDOW_MIN_SIDE;
    if (!(height >= WINDOW_MIN_SIDE)) height = WINDOW_MIN_SIDE;
    return OvRect{{usable.pos.x + app->cascadeX, usable.pos.y + app->cascadeY}, {width, height}};
}

OvRect appNextWindowRect(App* app) {
    OvScreen* screen = appGetPaletteScreen(app);
    OvRect usable = screen ? ovGetScreenUsableRect(screen) : OvRect{{0, 0}, {0, 0}};
    return appNextWindowRectIn(app, usable);
}

/*
 * Without the platform's application object (the model's tests) no window can exist.
 */
DocumentViewWindow* appOpenDocumentWindow(App* app, DocumentView* view, const char* name) {
    OvRect rect = appNextWindowRect(app);
    if (!ovGetSharedApplication()) return nullptr;
    DocumentViewWindow* window = documentViewWindowCreate(view, name, rect);
    ovAddListLast(&app->windows, window);
    return window;
}

void appCloseDocumentWindow(App* app, DocumentViewWindow* window) {
    OvListIterator it;
    ovInitListIterator(&it, &app->windows);
    if (ovLocateListContent(&it, window)) ovRemoveListCurrent(&it);
    documentViewWindowDestroy(window);
}

OvFloatImage* appGetButtonFrame(int32_t frame, uint32_t size) {
    if (!current || size >= INTERFACE_SIZE_COUNT || frame < 0 || frame >= APP_BUTTON_FRAME_COUNT)
        return nullptr;
    if (double scale = current->pendingFrameScale[size]) {
        current->pendingFrameScale[size] = 0;
        appCreateButtonFrames(current->buttonFrames[size], size, scale);
    }
    return current->buttonFrames[size][frame];
}

void appSetCursor(int32_t kind) {
    void* cursor = nullptr;
    if (current && kind > 0 && kind < APP_CURSOR_COUNT) cursor = current->cursors[kind];
    ovSetCursor(cursor);
}

OvImageSet* appGetSwatch(int32_t colorId, bool selected) {
    if (!current || colorId < 0 || colorId >= APP_SWATCH_COUNT) return nullptr;
    return selected ? current->swatchesSelected[colorId] : current->swatches[colorId];
}

OvImageSet* appGetGridTypeIcon(int32_t type, bool selected) {
    if (!current || type < 0 || type >= APP_GRID_TYPE_ICON_COUNT) return nullptr;
    return selected ? current->gridTypeIconsSelected[type] : current->gridTypeIcons[type];
}

OvImageSet* appGetExportIcon(int32_t format, bool selected) {
    if (!current || format < 0 || format >= APP_EXPORT_ICON_COUNT) return nullptr;
    return selected ? current->exportIconsSelected[format] : current->exportIcons[format];
}

OvImageSet* appGetToolIcon(int32_t icon, bool highlighted) {
    if (!current || icon < 0 || icon >= APP_TOOL_ICON_COUNT) return nullptr;
    return highlighted ? current->toolIconsHighlighted[icon] : current->toolIcons[icon];
}
