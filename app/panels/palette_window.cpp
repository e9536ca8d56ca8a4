/*
 * Fills a single window with the panels that fit the current mode, emptying and refilling its
 * content space when the mode or the export format changes. Messages from the application's, the
 * view's and the work's status records arrive at onAppChange and lead to paletteWindowUpdate,
 * which reads the mode afresh, lays out if needed and then refreshes the panels on show. Layout
 * measures the panels' spaces, so they must have their sizes before it runs. Panels out of sight
 * stay alive and keep being attached, restyled and relabelled. Tips and leaving a panel reach the
 * palette through a file-wide pointer instead of an argument.
 */
#include "app/panels/palette_window.h"

#include <cstdlib>

#include "app/app.h"
#include "app/app_shell.h"
#include "app/panels/about_panel.h"
#include "app/panels/busy_panel.h"
#include "app/panels/canvas_panel.h"
#include "app/panels/color_panel.h"
#include "app/panels/document_panel.h"
#include "app/panels/export_panel.h"
#include "app/panels/new_document_panel.h"
#include "app/panels/panel_support.h"
#include "app/panels/preferences_panel.h"
#include "app/panels/symbol_editor_panel.h"
#include "app/panels/symbol_panel.h"
#include "app/panels/title_panel.h"
#include "app/panels/tool_options_panel.h"
#include "app/panels/tool_panel.h"
#include "document/palette.h"
#include "editor/document_view.h"
#include "editor/document_view_input.h"
#include "editor/work.h"
#include "editor/work_status.h"
#include "foundation/assert.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/app_topic.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/application.h"
#include "toolkit/key_stroke.h"
#include "toolkit/screen.h"
#include "toolkit/space.h"
#include "toolkit/system_services.h"
#include "toolkit/ui_element.h"
#include "toolkit/window.h"

namespace {

// Creation flags: auxiliary, no title bar, not closable, not miniaturizable, fixed size.
constexpr uint32_t PALETTE_WINDOW_FLAGS = OV_WINDOW_CREATE_AUXILIARY | OV_WINDOW_CREATE_TITLELESS |
                                          OV_WINDOW_CREATE_NOT_CLOSABLE |
                                          OV_WINDOW_CREATE_NOT_MINIATURIZABLE;
// The window's bottom edge stands this far above the usable area's at first.
constexpr double PALETTE_BOTTOM_GAP = 50;

// PaletteMode.
enum : int32_t {
    // These values are compared directly with what workStatusGetState returns, and MODE_ABOUT to
    // MODE_EXPORT also index titleTexts, so they cannot be renumbered or reordered on their own.
    MODE_NO_DOCUMENT = 0,
    MODE_BUSY = 1,
    MODE_ABOUT = 2,
    MODE_COLLAPSED = 3,
    MODE_TOOLS = 4,
    MODE_PREFERENCES = 5,
    MODE_CANVAS = 6,
    MODE_SYMBOL_EDITOR = 7,
    MODE_EXPORT = 8,
};

// The title strip's text by mode - 2 (0: none).
constexpr int32_t titleTexts[7] = {
    TEXT_ABOUT_AND_HELP,     0, 0, TEXT_PREFERENCES, TEXT_CANVAS, TEXT_SYMBOL_EDITOR,
    TEXT_EXPORT_PRINT_TITLE,
};

// The App's palette: the one the tips, the timer and leaving a panel act on.
PaletteWindow* appPalette = nullptr;

// Key codes of =, keypad +, -, keypad -, 0 and keypad 0.
struct PaletteKey {
    uint64_t keyCode;
    OvReactionCallback callback;
};
// Main and keypad keys share a callback, hence two rows per action; creation registers them all
// with the command modifier.
constexpr PaletteKey paletteKeys[] = {
    {24, paletteWindowOnZoomIn},  {69, paletteWindowOnZoomIn}, {27, paletteWindowOnZoomOut},
    {78, paletteWindowOnZoomOut}, {29, paletteWindowOnCenter}, {82, paletteWindowOnCenter},
};

DocumentView* viewOf(OvReaction reaction) {
    auto* palette = static_cast<PaletteWindow*>(reaction.controller);
    return palette ? palette->view : nullptr;
}

/*
 * The mode in force: the view's status in force, or the application's without a view (no
 * document while there is no application status at all).
 */
int32_t modeInForce(const PaletteWindow* palette) {
    // An attached view decides alone: the application's status is not consulted then, even if it
    // holds another state.
    if (palette->view) return workStatusGetState(documentViewGetModeObject(palette->view));
    WorkStatus* status = appShellGetStatus();
    return status ? workStatusGetState(status) : MODE_NO_DOCUMENT;
}

// The receiver is the palette that subscribe registered. The message's content is ignored because
// the update reads the mode and format again, so a repeated or late message costs a refresh but no
// needless layout.
void onAppChange(OvMessage message) {
    paletteWindowUpdate(static_cast<PaletteWindow*>(message.receiver));
}

OvSpace* contentOf(const PaletteWindow* palette) {
    return ovGetWindowContentSpace(palette->window);
}

OvSize sizeOf(OvSpace* space) {
    return ovGetUIElementRect(&space->head).size;
}

void add(PaletteWindow* palette, OvSpace* space, double x, double y) {
    ovAddSpaceChild(contentOf(palette), &space->head, x, y);
}

/*
 * The settings panel of a mode, or null.
 */
OvSpace* settingsSpace(const PaletteWindow* palette, int32_t mode) {
    // Null tells paletteWindowLayout that the mode is not a settings mode and that the later
    // branches must decide. A new settings panel needs a case here to be placed at all.
    switch (mode) {
    case MODE_ABOUT:
        return aboutPanelGetSpace(palette->aboutPanel);
    case MODE_PREFERENCES:
        return palette->preferencesPanel->space;
    case MODE_CANVAS:
        return palette->canvasPanel->space;
    case MODE_SYMBOL_EDITOR:
        return palette->symbolEditorPanel->space;
    case MODE_EXPORT:
        return palette->exportPanel->space;
    default:
        return nullptr;
    }
}

/*
 * The palette takes the keyboard only where it shows something to type into or confirm;
 * over the tools the document window keeps it, so that tool keys reach the canvas.
 */
void setKeyStatus(PaletteWindow* palette, bool paletteTakesKeys) {
    // This runs at the end of a layout, so a change of arrangement also brings a window forward:
    // the palette when it takes keys, else the view's window. With neither keys nor a view, no
    // window is shown from here.
    ovSetWindowAcceptsKeyReactions(palette->window, paletteTakesKeys);
    if (paletteTakesKeys)
        ovShowWindow(palette->window);
    else if (palette->view)
        documentViewShowWindow(palette->view);
}

/*
 * Every status record that can decide the mode is heard: the application's, the work's and
 * the view's own. Hearing only the one in force at this moment misses the others taking over
 * later (a view attached while the application still has no active view would never be
 * heard again).
 */
void subscribe(PaletteWindow* palette) {
    // Starts from no subscriptions: callers that attach again drop the old ones first, or the
    // palette would stay registered with the previous view's records.
    uint64_t topic = workStatusTopic();
    if (WorkStatus* app = appShellGetStatus())
        ovSubscribe(app, topic, WORK_STATUS_MESSAGE_CHANGED, palette, onAppChange);
    DocumentView* view = palette->view;
    if (!view) return;
    ovSubscribe(view->mode, topic, WORK_STATUS_MESSAGE_CHANGED, palette, onAppChange);
    if (view->work)
        ovSubscribe(view->work->status, topic, WORK_STATUS_MESSAGE_CHANGED, palette, onAppChange);
    // The view's own active-view message is heard as well, since it can matter without a status
    // change. A zero topic means there is nothing to subscribe to.
    if (uint64_t app = appTopic())
        ovSubscribe(view, app, APP_MESSAGE_ACTIVE_VIEW, palette, onAppChange);
}

// Shortcuts sit in the application's list, which outlives the palette, and they carry it as their
// controller. Those left behind would call back with a freed pointer.
void removeShortcuts(PaletteWindow* palette) {
    OvApplication* application = ovGetApplication();
    if (!application) return;
    OvListIterator it;
    ovInitListIterator(&it, &application->head.shortcuts);
    while (ovIterateListForward(&it)) {
        auto* shortcut = static_cast<OvKeyboardShortcutReaction*>(ovGetListCurrent(&it));
        // The list may hold shortcuts registered by others; the controller is what marks the
        // palette's own.
        if (shortcut->controller != palette) continue;
        // The entry leaves the list before the shortcut is freed, so the list never holds a
        // dangling pointer.
        ovRemoveListCurrent(&it);
        ovFreeKeyboardShortcutReaction(shortcut);
    }
}

} // namespace

PaletteWindow* paletteWindowCreate(App* app) {
    auto* palette = static_cast<PaletteWindow*>(ovCallocOrFail(1, sizeof(PaletteWindow)));
    InterfaceMetrics m = panelMetrics();
    palette->view = nullptr;
    OvScreen* screen = appGetPaletteScreen(app);
    // Without a screen the area is all zeros: a palette 600 wide then starts at x = -300, y = 50.
    OvRect usable = screen ? ovGetScreenUsableRect(screen) : OvRect{};
    auto width = static_cast<double>(m.paletteWidth);
    // Centred across the usable area: with an area starting at 0 and 1440 wide, a palette of 600
    // starts at 720 - 300 = 420.
    OvRect rect{
        {usable.pos.x + usable.size.width / 2 - width / 2, usable.pos.y + PALETTE_BOTTOM_GAP},
        {width, static_cast<double>(m.stripHeight)}};
    palette->window = ovNewWindow("", PALETTE_WINDOW_FLAGS, rect);
    // -1 equals no mode, so the first paletteWindowUpdate is bound to lay out. The appearance call
    // before it already runs a layout with -1, which falls to the last branch and places the
    // new-document panel for the moment.
    palette->mode = -1;
    palette->exportFormat = -1;
    appPalette = palette;

    palette->aboutPanel = aboutPanelCreate();
    palette->canvasPanel = canvasPanelCreate();
    palette->colorPanel = colorPanelCreate();
    palette->documentPanel = documentPanelCreate();
    palette->exportPanel = exportPanelCreate();
    palette->toolPanel = toolPanelCreate();
    palette->newDocumentPanel = newDocumentPanelCreate();
    palette->preferencesPanel = preferencesPanelCreate();
    palette->busyPanel = busyPanelCreate();
    palette->toolOptionsPanel = toolOptionsPanelCreate();
    palette->symbolEditorPanel = symbolEditorPanelCreate();
    palette->symbolPanel = symbolPanelCreate();
    palette->titlePanel = titlePanelCreate();

    // No view is attached yet, so at this point only the application's status is heard, if there
    // is one.
    subscribe(palette);
    // Every panel must exist by now, because this call passes through all of them and then
    // measures those it places.
    paletteWindowApplyAppearance(palette);
    paletteWindowUpdate(palette);
    if (OvApplication* application = ovGetApplication())
        for (const PaletteKey& key : paletteKeys)
            ovAddUIKeyboardShortcut(&application->head,
                                    ovNewKeyStroke(key.keyCode, OV_KEY_MODIFIER_COMMAND),
                                    key.callback, palette);
    // Added after the first layouts, so the window's sizing during creation cannot come back
    // through this reaction.
    ovAddUIReaction(&palette->window->head, OV_UI_RESHAPE, paletteWindowOnReshape, palette);
    ovShowWindow(palette->window);
    return palette;
}

/*
 * The panels' spaces leave the content space first: the window's content deletes what it
 * holds, and each panel deletes its own.
 */
void paletteWindowDestroy(PaletteWindow* palette) {
    if (!palette) return;
    // Messages and shortcuts both lead back to the palette, so they are cut off before any panel
    // goes; an update in between would use destroyed panels.
    ovUnsubscribeReceiver(palette);
    removeShortcuts(palette);
    ovRemoveAllSpaceChildren(contentOf(palette));
    aboutPanelDestroy(palette->aboutPanel);
    canvasPanelDestroy(palette->canvasPanel);
    colorPanelDestroy(palette->colorPanel);
    documentPanelDestroy(palette->documentPanel);
    toolPanelDestroy(palette->toolPanel);
    exportPanelDestroy(palette->exportPanel);
    newDocumentPanelDestroy(palette->newDocumentPanel);
    preferencesPanelDestroy(palette->preferencesPanel);
    busyPanelDestroy(palette->busyPanel);
    toolOptionsPanelDestroy(palette->toolOptionsPanel);
    symbolEditorPanelDestroy(palette->symbolEditorPanel);
    symbolPanelDestroy(palette->symbolPanel);
    titlePanelDestroy(palette->titlePanel);
    ovDelete(palette->window);
    // The shared pointer is cleared only if it still names this palette; one created later has
    // taken it over and keeps it.
    if (appPalette == palette) appPalette = nullptr;
    std::free(palette);
}

void paletteWindowSetDocumentView(PaletteWindow* palette, DocumentView* view) {
    if (!palette) return;
    // The view is stored before subscribing because subscribe reads it from the palette. Dropping
    // all the receiver's subscriptions first also removes the application's, which subscribe then
    // adds back.
    palette->view = view;
    ovUnsubscribeReceiver(palette);
    subscribe(palette);
    canvasPanelSetDocumentView(palette->canvasPanel, view);
    colorPanelSetDocumentView(palette->colorPanel, view);
    documentPanelSetDocumentView(palette->documentPanel, view);
    toolPanelSetDocumentView(palette->toolPanel, view);
    exportPanelSetDocumentView(palette->exportPanel, view);
    symbolEditorPanelSetDocumentView(palette->symbolEditorPanel, view);
    toolOptionsPanelSetDocumentView(palette->toolOptionsPanel, view);
    symbolPanelSetDocumentView(palette->symbolPanel, view);
    // Comes after the panels have the new view, since it refreshes them. If the new view is in the
    // same mode with the same format, the arrangement stays and only the contents are refreshed.
    paletteWindowUpdate(palette);
}

void paletteWindowUpdate(PaletteWindow* palette) {
    if (!palette) return;
    int32_t mode = modeInForce(palette);
    auto format = static_cast<int32_t>(prefsGetExportFormat());
    // Both values are stored before the layout, which takes the mode from the palette. It also
    // means that an update arriving during the layout finds them equal and does not start another
    // one.
    if (mode != palette->mode || format != palette->exportFormat) {
        palette->mode = mode;
        palette->exportFormat = format;
        paletteWindowLayout(palette);
    }
    // Modes without a case have no panel to refresh here: no document, about and preferences show
    // nothing that this update has to follow.
    switch (mode) {
    case MODE_BUSY:
        busyPanelUpdate(palette->busyPanel);
        break;
    case MODE_COLLAPSED:
        toolOptionsPanelUpdate(palette->toolOptionsPanel);
        break;
    case MODE_TOOLS:
        documentPanelUpdate(palette->documentPanel);
        symbolPanelUpdate(palette->symbolPanel, false);
        toolPanelUpdate(palette->toolPanel);
        colorPanelMarkCurrent(palette->colorPanel);
        toolOptionsPanelUpdate(palette->toolOptionsPanel);
        break;
    case MODE_CANVAS:
        canvasPanelUpdate(palette->canvasPanel);
        break;
    case MODE_SYMBOL_EDITOR:
        symbolPanelUpdate(palette->symbolPanel, false);
        symbolEditorPanelUpdate(palette->symbolEditorPanel);
        break;
    case MODE_EXPORT:
        exportPanelUpdate(palette->exportPanel);
        break;
    default:
        break;
    }
    paletteWindowUpdateTitle(palette);
}

void paletteWindowUpdateTitle(PaletteWindow* palette) {
    int32_t mode = palette->mode;
    // The range test must come before the table is read, as the mode can be -1, 0 or 1.
    // Preferences, for instance, is 5 and reads entry 3. A zero entry, as for the collapsed and
    // tools modes, leaves the previous title in place.
    if (mode < MODE_ABOUT || mode > MODE_EXPORT || !titleTexts[mode - MODE_ABOUT]) return;
    titlePanelSetTitle(palette->titlePanel, l10nGetText(titleTexts[mode - MODE_ABOUT]));
}

/*
 * System follows the skin of the application's appearance. The panels lay themselves out
 * again (a size change moves every element), then the palette places them.
 */
void paletteWindowApplyAppearance(PaletteWindow* palette) {
    if (!palette) return;
    uint32_t look = prefsGetToolsAppearance();
    // Preference 0 gives appearance 1, 1 gives 2, and anything else gives 3, which follows the
    // system. The background has to be picked separately: for preference 2 it is the dark one only
    // while the current skin is 2.
    int32_t appearance = look == 0 ? 1 : look == 1 ? 2 : 3;
    bool dark = look == 1 || (look == 2 && ovGetSkinForCurrentAppearance() == 2);
    ovSetWindowAppearance(palette->window, appearance);
    OvSpace* content = contentOf(palette);
    PaletteColor background = paletteGetRGBA(dark ? 55 : 54);
    ovSetSpaceBackgroundColor(content, &background);
    // The content space takes the window's size but starts at 0, 0, because its position is
    // relative to the window and not to the screen.
    OvRect rect = ovGetUIElementRect(&palette->window->head);
    ovSetUIElementRect(&content->head, OvRect{{0, 0}, rect.size});

    // The new-document and busy panels place their one element by hand: after a size change
    // they stand where a start at the new size would put them.
    newDocumentPanelPlace(palette->newDocumentPanel);
    busyPanelPlace(palette->busyPanel);
    aboutPanelRelayout(palette->aboutPanel);
    canvasPanelLayout(palette->canvasPanel);
    colorPanelUpdateImages(palette->colorPanel);
    toolPanelLayout(palette->toolPanel);
    documentPanelUpdateImages(palette->documentPanel);
    exportPanelUpdateImages(palette->exportPanel);
    preferencesPanelLayout(palette->preferencesPanel);
    toolOptionsPanelUpdateImages(palette->toolOptionsPanel);
    symbolEditorPanelLayout(palette->symbolEditorPanel);
    symbolPanelUpdateImages(palette->symbolPanel);
    titlePanelUpdateImages(palette->titlePanel);
    // Called directly, since a new look or size leaves the mode unchanged and paletteWindowUpdate
    // would then skip the layout. It must stay last: it reads the sizes the panels have just been
    // given.
    paletteWindowLayout(palette);
}

/*
 * The relabelled strip shows the tool's name and the status text of the new language too.
 */
void paletteWindowUpdateTexts(PaletteWindow* palette) {
    if (!palette) return;
    aboutPanelUpdateTexts(palette->aboutPanel);
    canvasPanelUpdateTexts(palette->canvasPanel);
    newDocumentPanelUpdateTexts(palette->newDocumentPanel);
    documentPanelUpdateTexts(palette->documentPanel);
    toolPanelUpdateTooltips(palette->toolPanel);
    exportPanelUpdateTexts(palette->exportPanel);
    preferencesPanelUpdateTexts(palette->preferencesPanel);
    symbolEditorPanelUpdateTexts(palette->symbolEditorPanel);
    toolOptionsPanelUpdateTexts(palette->toolOptionsPanel);
    paletteWindowUpdateTitle(palette);
}

void paletteWindowPlace(PaletteWindow* palette, double width, double height) {
    OvRect rect = ovGetUIElementRect(&palette->window->head);
    // Half the difference in width goes to the origin: a window at x = 100, 600 wide, that becomes
    // 400 wide moves to 100 + 200 / 2 = 200, and its centre stays at 400. The unchanged y keeps
    // the bottom edge, so extra height grows upwards.
    ovSetUIElementRect(
        &palette->window->head,
        OvRect{{rect.pos.x + (rect.size.width - width) / 2, rect.pos.y}, {width, height}});
}

/*
 * In the tools arrangement the symbol, tool and colour panels stand in one row above the
 * strip and the document panel on top; the colour panel is as wide as the symbol panel, so
 * it starts where the tool panel ends.
 */
void paletteWindowLayout(PaletteWindow* palette) {
    if (!palette) return;
    InterfaceMetrics m = panelMetrics();
    auto width = static_cast<double>(m.paletteWidth);
    auto strip = static_cast<double>(m.stripHeight);
    // The spaces are taken out, not deleted; their panels still own them and the same ones can be
    // added again below.
    ovRemoveAllSpaceChildren(contentOf(palette));
    int32_t mode = palette->mode;
    if (mode == MODE_BUSY) {
        paletteWindowPlace(palette, width, strip);
        add(palette, palette->busyPanel->space, 0, 0);
        setKeyStatus(palette, true);
    } else if (OvSpace* settings = settingsSpace(palette, mode)) {
        // A settings panel sets the window's size instead of the metrics, so it must have been
        // laid out before this point.
        OvSize size = sizeOf(settings);
        paletteWindowPlace(palette, size.width, size.height);
        add(palette, settings, 0, 0);
        setKeyStatus(palette, true);
    } else if (mode == MODE_COLLAPSED) {
        paletteWindowPlace(palette, width, strip);
        add(palette, palette->toolOptionsPanel->space, 0, 0);
        setKeyStatus(palette, false);
    } else if (mode == MODE_TOOLS) {
        OvSize a = sizeOf(palette->toolOptionsPanel->space);
        OvSize s = sizeOf(palette->symbolPanel->space);
        OvSize t = sizeOf(palette->toolPanel->space);
        OvSize k = sizeOf(palette->colorPanel->space);
        OvSize d = sizeOf(palette->documentPanel->space);
        // The strip alone gives the width and the symbol panel alone gives the height of the
        // middle row. With a strip of 600 x 40, symbol, tool and colour panels each 200 x 150 and
        // a document panel 50 high, the window is 600 x 240: the row stands at y = 40 with x = 0,
        // 200 and 400, and the document panel at y = 190.
        paletteWindowPlace(palette, a.width, a.height + s.height + d.height);
        add(palette, palette->toolOptionsPanel->space, 0, 0);
        add(palette, palette->symbolPanel->space, 0, a.height);
        add(palette, palette->toolPanel->space, s.width, a.height);
        add(palette, palette->colorPanel->space, k.width + t.width, a.height);
        add(palette, palette->documentPanel->space, 0, a.height + s.height);
        setKeyStatus(palette, false);
    } else {
        // Catches the no-document mode, the -1 before the first update and any value without a
        // branch, so the window is never left empty.
        paletteWindowPlace(palette, width, strip);
        add(palette, palette->newDocumentPanel->space, 0, 0);
        setKeyStatus(palette, false);
    }
}

void paletteWindowLeavePanel() {
    DocumentView* view = appPalette ? appPalette->view : nullptr;
    if (!view) return;
    // Only the view's mode is changed here. The palette is not laid out directly; it follows
    // through the status messages it subscribes to.
    documentViewSetMode(view, WORK_STATUS_TOOLS);
    documentViewShowWindow(view);
}

void paletteWindowShowTip(const char* title, const char* value) {
    // The strip is in the window only in the collapsed and tools modes, but the call is passed on
    // in any mode. Without a palette the tip is dropped.
    if (appPalette) toolOptionsPanelShowTip(appPalette->toolOptionsPanel, title, value);
}

void paletteWindowShowTipTimed(const char* title, const char* value) {
    if (appPalette) toolOptionsPanelShowTipTimed(appPalette->toolOptionsPanel, title, value);
}

void paletteWindowHideTip() {
    if (appPalette) toolOptionsPanelHideTip(appPalette->toolOptionsPanel);
}

void paletteWindowOnZoomIn(OvReaction reaction) {
    // The view is looked up at the key press, not at registration, so the shortcuts follow
    // whichever view is attached and do nothing after a detach.
    if (DocumentView* view = viewOf(reaction)) documentViewZoomIn(view);
}

void paletteWindowOnZoomOut(OvReaction reaction) {
    if (DocumentView* view = viewOf(reaction)) documentViewZoomOut(view);
}

void paletteWindowOnCenter(OvReaction reaction) {
    if (DocumentView* view = viewOf(reaction)) documentViewUpdateExtent(view);
}

void paletteWindowOnReshape(OvReaction reaction) {
    paletteWindowApplyAppearance(static_cast<PaletteWindow*>(reaction.controller));
}
