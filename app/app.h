// The application's interface record: the active document view, the palette window, every
// interface picture (button frames, cursors, colour swatches, grid-type, export and tool
// icons, and the stroke-font glyphs it adopts) and the open document windows, which it
// places in a cascade. Its changes go out on appTopic (prefs_texts/app_topic.h).
#pragma once
#include <cstdint>

#include "document/stroke_font.h"
#include "foundation/list.h"
#include "foundation/rect.h"
#include "prefs_texts/interface_size.h"

struct DocumentView;
struct DocumentViewWindow;
struct OvFloatImage;
struct OvImageSet;
struct OvMessage;
struct OvScreen;
struct PaletteWindow;
struct Symbol;

inline constexpr int32_t APP_BUTTON_FRAME_COUNT = 5;
inline constexpr int32_t APP_CURSOR_COUNT = 5;
inline constexpr int32_t APP_SWATCH_COUNT = 50;
inline constexpr int32_t APP_GRID_TYPE_ICON_COUNT = 14;
inline constexpr int32_t APP_EXPORT_ICON_COUNT = 5;
inline constexpr int32_t APP_TOOL_ICON_COUNT = 49;

// Cursor kinds; the tools use 2, 2, 2, 3, 1, 2, 2, 3, 2, 2, 4 for ToolKind 0-10.
enum AppCursorKind : int32_t {
    APP_CURSOR_ARROW = 0,     // no picture: the platform's arrow
    APP_CURSOR_HAND = 1,      //
    APP_CURSOR_CROSSHAIR = 2, //
    APP_CURSOR_SQUARE = 3,    //
    APP_CURSOR_IBEAM = 4,     //
};

// Button frames, per interface size.
enum AppButtonFrame : int32_t {
    APP_FRAME_BODY = 0,      // the filled body of a button
    APP_FRAME_OUTLINE = 1,   // a thin rounded outline
    APP_FRAME_INNER = 2,     // a heavier rounded outline inside
    APP_FRAME_SELECTED = 3,  // the white selection ring
    APP_FRAME_EMPTY_SYM = 4, // crossed circle: a symbol without primitives
};

// One instance (appCreate / appDestroy); a plain allocation. The active view comes first:
// getFirstWord of the App is it.
struct App {
    DocumentView* activeView; // not owned; null: none
    PaletteWindow* palette;   // owned; null until made
    OvFloatImage* buttonFrames[INTERFACE_SIZE_COUNT][APP_BUTTON_FRAME_COUNT]; // retained
    // The scale a size's frames are still to be drawn at when first asked for; 0: drawn.
    double pendingFrameScale[INTERFACE_SIZE_COUNT];
    OvImageSet* cursorImages[APP_CURSOR_COUNT]; // retained
    void* cursors[APP_CURSOR_COUNT];            // platform cursors; none for kind 0
    OvImageSet* swatches[APP_SWATCH_COUNT];     // document colour swatches, plain
    OvImageSet* swatchesSelected[APP_SWATCH_COUNT];
    OvImageSet* gridTypeIcons[APP_GRID_TYPE_ICON_COUNT];
    OvImageSet* gridTypeIconsSelected[APP_GRID_TYPE_ICON_COUNT];
    OvImageSet* exportIcons[APP_EXPORT_ICON_COUNT]; // txt, eps, svg, pdf, print
    OvImageSet* exportIconsSelected[APP_EXPORT_ICON_COUNT];
    OvImageSet* toolIcons[APP_TOOL_ICON_COUNT];            // null where there is no picture
    OvImageSet* toolIconsHighlighted[APP_TOOL_ICON_COUNT]; // null per icon where none
    Symbol* glyphs[GLYPH_COUNT]; // the stroke font's, character code - 32; the glyph table's
    double cascadeX;             // left edge of the last document window placed; 120 at first
    double cascadeY;             // 150, never changed
    OvList windows;              // DocumentViewWindow*, in opening order; not owned
};

// Life. Creation subscribes the App to screen changes and makes it appTopic's sender;
// destruction releases everything it holds and clears the sender.
App* appCreate();
void appDestroy(App* app);

// Pictures, always at image scale 2. Build: everything; rebuild (after a look, size or
// engine change): everything but glyphs and cursors.
void appBuildIcons(App* app);
void appRebuildIcons(App* app);
// Building and releasing the rebuilt sets at any scale; nothing calls them.
void appBuildIconsScaled(App* app, double scale);
void appDestroyIcons(App* app);

// The palette window.
void appCreatePalette(App* app);
void appUpdatePalette(App* app);
void appOnScreenChange(OvMessage message);
// The screen of the palette window, else the screen nearest to the middle; null without
// screens.
OvScreen* appGetPaletteScreen(App* app);

// The active view. Setting it with none makes the application status 0; the palette is
// attached to the view, then appTopic message 4 goes out with the view as sender.
DocumentView* appGetActiveView(App* app);
DocumentView* appGetActiveView(); // the App's, null without one
void appSetActiveView(App* app, DocumentView* view);

// Document windows: placed at the next cascade position of the palette's screen and kept
// in the window list until closed.
DocumentViewWindow* appOpenDocumentWindow(App* app, DocumentView* view, const char* name);
void appCloseDocumentWindow(App* app, DocumentViewWindow* window);
// The placement step alone (the cascade moves on); nothing calls it.
OvRect appNextWindowRect(App* app);
// The placement step in a given usable rectangle of a screen.
OvRect appNextWindowRectIn(App* app, OvRect usable);

// Pictures, owned by the App (not retained); null where none is built.
OvFloatImage* appGetButtonFrame(int32_t frame, uint32_t size); // null for a size above 2
void appSetCursor(int32_t kind); // kind 0 and a kind without a cursor give the arrow
OvImageSet* appGetSwatch(int32_t colorId, bool selected);
OvImageSet* appGetGridTypeIcon(int32_t type, bool selected);
OvImageSet* appGetExportIcon(int32_t format, bool selected);
OvImageSet* appGetToolIcon(int32_t icon, bool highlighted);
// (appGetGlyph, the glyph of a character code, is in document/glyph_table.h.)
