/*
 * Shows the document colours as a grid of two-state swatch buttons and keeps the one matching the
 * view's quick colour pressed. A press writes the colour into the view's tool status, whose
 * announcement comes back through the subscription and marks the grid again, so the tool status
 * and not the buttons decides what is current. A button's index doubles as its colour id for
 * images, names and values. The panel itself is the receiver of the subscription, so it must be
 * unsubscribed before it changes views or is freed.
 */
#include "app/panels/color_panel.h"

#include <cstdlib>

#include "app/app.h"
#include "app/panels/palette_window.h"
#include "app/panels/panel_support.h"
#include "document/palette.h"
#include "editor/document_view.h"
#include "editor/tool_status.h"
#include "foundation/assert.h"
#include "foundation/cstring.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "prefs_texts/app_preferences.h"
#include "toolkit/button.h"
#include "toolkit/space.h"

namespace {

// The result is both the array index and the colour id. An element that is not a swatch gives -1,
// which callers must reject before indexing.
int32_t indexOf(const ColorPanel* panel, const void* element) {
    for (int32_t i = 0; i < COLOR_PANEL_BUTTON_COUNT; ++i)
        if (panel->colorButtons[i] == element) return i;
    return -1;
}

void onToolStatusChange(OvMessage message) {
    colorPanelMarkCurrent(static_cast<ColorPanel*>(message.receiver));
}

} // namespace

ColorPanel* colorPanelCreate() {
    auto* panel = static_cast<ColorPanel*>(ovCallocOrFail(1, sizeof(ColorPanel)));
    panel->view = nullptr;
    panel->space = ovNewSpace(10, 10);
    for (int32_t i = 0; i < COLOR_PANEL_BUTTON_COUNT; ++i) {
        OvButton* button =
            ovNewImageStateButton(appGetSwatch(i, false), appGetSwatch(i, true), 10, 10);
        panel->colorButtons[i] = button;
        ovAddSpaceChild(panel->space, &button->head, 0, 0);
        panelAddButtonReactions(button, colorPanelOnPressed, colorPanelOnHover, colorPanelOnExit,
                                panel);
    }
    return panel;
}

void colorPanelDestroy(ColorPanel* panel) {
    if (!panel) return;
    // Must come before the free: a later quick-colour message would otherwise reach
    // onToolStatusChange with a dangling receiver.
    ovUnsubscribeReceiver(panel);
    ovDelete(panel->space);
    std::free(panel);
}

/*
 * The space's axes are swapped and it stacks from the bottom, so the layout's rows become
 * columns running upwards.
 */
void colorPanelLayout(ColorPanel* panel) {
    // With ten buttons to a column, colour 9 ends the first column at the top and colour 10 starts
    // the second at the bottom.
    panelLayoutButtonGrid(panel->space, panel->colorButtons, 5, 10,
                          OV_SPACE_VERTICAL_REVERSED | OV_SPACE_AXES_SWAPPED);
}

void colorPanelUpdateImages(ColorPanel* panel) {
    colorPanelLayout(panel);
    for (int32_t i = 0; i < COLOR_PANEL_BUTTON_COUNT; ++i) {
        ovSetButtonImage(panel->colorButtons[i], appGetSwatch(i, false));
        ovSetButtonAlternateImage(panel->colorButtons[i], appGetSwatch(i, true));
    }
}

void colorPanelSetDocumentView(ColorPanel* panel, DocumentView* view) {
    if (panel->view == view) return;
    panel->view = view;
    ovUnsubscribeReceiver(panel);
    if (!view) return;
    ovSubscribe(view->toolStatus, toolStatusTopic(), TOOL_STATUS_MESSAGE_QUICK_COLOR, panel,
                onToolStatusChange);
    colorPanelMarkCurrent(panel);
}

void colorPanelMarkCurrent(ColorPanel* panel) {
    // Changes that arrive while the panel is hidden are dropped here, so the marks stay stale
    // until this runs again with the panel shown.
    if (!panel->view || !panelIsShown(panel->space)) return;
    uint32_t current = toolStatusGetQuickColorId(panel->view->toolStatus);
    for (int32_t i = 0; i < COLOR_PANEL_BUTTON_COUNT; ++i)
        ovSetButtonState(panel->colorButtons[i], static_cast<uint32_t>(i) == current);
}

const char* colorPanelValueText(int32_t colorId) {
    if (!prefsGetColorValuesVisible()) return nullptr;
    auto id = static_cast<ColorId>(colorId);
    if (prefsGetColorValuesInCMYK()) {
        PaletteCMYKPercent cmyk = paletteGetCMYKPercent(id);
        return ovAllocSprintf(true, "(%d, %d, %d, %d)", cmyk.cyan, cmyk.magenta, cmyk.yellow,
                              cmyk.black);
    }
    uint32_t argb = paletteGetARGB(id);
    // Red comes from the lowest byte and blue from the third, so 0xFF3366CC reads (204, 102, 51)
    // #cc6633; the top byte is not shown.
    unsigned red = argb & 0xFF, green = (argb >> 8) & 0xFF, blue = (argb >> 16) & 0xFF;
    return ovAllocSprintf(true, "(%u, %u, %u) #%02x%02x%02x", red, green, blue, red, green, blue);
}

/*
 * The tool status announces the new quick colour, which marks the swatch; a press while the
 * model does not change (the colour was already there) needs the marking again, because the
 * press flipped the button natively.
 */
void colorPanelOnPressed(OvReaction reaction) {
    auto* panel = static_cast<ColorPanel*>(reaction.controller);
    int32_t i = indexOf(panel, reaction.uiElement);
    if (i < 0) return;
    if (panel->view) toolStatusSetQuickColorId(panel->view->toolStatus, static_cast<uint32_t>(i));
    // Without a view there is no current colour to match, so the button's own flip is undone and
    // the swatch stays off.
    if (panel->view)
        colorPanelMarkCurrent(panel);
    else
        ovSetButtonState(panel->colorButtons[i], false);
}

void colorPanelOnHover(OvReaction reaction) {
    auto* panel = static_cast<ColorPanel*>(reaction.controller);
    int32_t i = indexOf(panel, reaction.uiElement);
    if (i < 0 || !panelTipsOn()) return;
    paletteWindowShowTip(paletteGetColorName(static_cast<ColorId>(i)), colorPanelValueText(i));
}

void colorPanelOnExit(OvReaction) {
    paletteWindowHideTip();
}
