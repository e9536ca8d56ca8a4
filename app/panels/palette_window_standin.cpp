// TEMPORARY until the palette window with its panels is built: the least palette. It keeps
// the attached view, owns the zoom and centre keys and leaves settings panels as the real
// one does; it has no window, its other calls do nothing and its tips stay silent. Remove
// this file when palette_window.cpp lands.
#include <cstdlib>

#include "app/app.h"
#include "app/app_shell.h"
#include "app/panels/palette_window.h"
#include "editor/canvas_controller.h"
#include "editor/document_view.h"
#include "editor/work_status.h"
#include "foundation/assert.h"
#include "toolkit/application.h"
#include "toolkit/key_stroke.h"
#include "toolkit/ui_element.h"

namespace {

DocumentView* viewOf(OvReaction reaction) {
    auto* palette = static_cast<PaletteWindow*>(reaction.controller);
    return palette ? palette->view : nullptr;
}

// Key codes of =, keypad +, -, keypad -, 0 and keypad 0.
struct PaletteKey {
    uint64_t keyCode;
    OvReactionCallback callback;
};
const PaletteKey paletteKeys[] = {
    {24, paletteWindowOnZoomIn},  {69, paletteWindowOnZoomIn}, {27, paletteWindowOnZoomOut},
    {78, paletteWindowOnZoomOut}, {29, paletteWindowOnCenter}, {82, paletteWindowOnCenter},
};

} // namespace

PaletteWindow* paletteWindowCreate(App*) {
    auto* palette = static_cast<PaletteWindow*>(std::malloc(sizeof(PaletteWindow)));
    OV_ASSERT(palette && "out of memory");
    palette->view = nullptr;
    palette->window = nullptr;
    if (OvApplication* application = ovGetApplication())
        for (const PaletteKey& key : paletteKeys)
            ovAddUIKeyboardShortcut(&application->head,
                                    ovNewKeyStroke(key.keyCode, OV_KEY_MODIFIER_COMMAND),
                                    key.callback, palette);
    return palette;
}

/*
 * The shortcuts hold the palette as their controller; the application's list keeps them,
 * so they are taken out with it.
 */
void paletteWindowDestroy(PaletteWindow* palette) {
    if (!palette) return;
    if (OvApplication* application = ovGetApplication()) {
        OvListIterator it;
        ovInitListIterator(&it, &application->head.shortcuts);
        while (ovIterateListForward(&it)) {
            auto* shortcut = static_cast<OvKeyboardShortcutReaction*>(ovGetListCurrent(&it));
            if (shortcut->controller != palette) continue;
            ovRemoveListCurrent(&it);
            ovFreeKeyboardShortcutReaction(shortcut);
        }
    }
    std::free(palette);
}

void paletteWindowSetDocumentView(PaletteWindow* palette, DocumentView* view) {
    if (palette) palette->view = view;
}

void paletteWindowUpdate(PaletteWindow*) {}

void paletteWindowApplyAppearance(PaletteWindow*) {}

void paletteWindowUpdateTexts(PaletteWindow*) {}

void paletteWindowLeavePanel() {
    App* app = appShellGetApp();
    DocumentView* view = app && app->palette ? app->palette->view : nullptr;
    if (!view) return;
    documentViewSetMode(view, WORK_STATUS_TOOLS);
    documentViewShowWindow(view);
}

void paletteWindowShowTip(const char*, const char*) {}

void paletteWindowShowTipTimed(const char*, const char*) {}

void paletteWindowHideTip() {}

void paletteWindowOnZoomIn(OvReaction reaction) {
    if (DocumentView* view = viewOf(reaction)) documentViewZoomIn(view);
}

void paletteWindowOnZoomOut(OvReaction reaction) {
    if (DocumentView* view = viewOf(reaction)) documentViewZoomOut(view);
}

void paletteWindowOnCenter(OvReaction reaction) {
    if (DocumentView* view = viewOf(reaction)) documentViewUpdateExtent(view);
}
