/*
 * Holds the steps that several panels share: reading the interface size and tool-tip preferences,
 * wiring and dressing buttons, filling localized formats, laying out button grids and destroying a
 * panel's record. The grid asks for the metrics on each call, so a layout repeated after a size
 * change uses the new button size.
 */
#include "app/panels/panel_support.h"

#include <cstdlib>

#include "app/app.h"
#include "foundation/cstring.h"
#include "foundation/runtime.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/button.h"
#include "toolkit/layout.h"
#include "toolkit/space.h"

InterfaceMetrics panelMetrics() {
    InterfaceMetrics metrics{};
    metrics.scale = 1;
    interfaceMetricsInit(&metrics, prefsGetToolsSize());
    return metrics;
}

bool panelTipsOn() {
    return prefsGetToolTipsVisible();
}

bool panelIsShown(const OvSpace* space) {
    return space && space->head.parent;
}

void panelAddButtonReactions(OvButton* button, OvReactionCallback pressed, OvReactionCallback hover,
                             OvReactionCallback exit, void* controller) {
    // A null callback adds no reaction, so a button can have just some of the three.
    if (pressed) ovAddUIReaction(&button->head, OV_UI_PRESSED, pressed, controller);
    if (hover) ovAddUIReaction(&button->head, OV_UI_MOUSE_ENTERED, hover, controller);
    if (exit) ovAddUIReaction(&button->head, OV_UI_MOUSE_EXITED, exit, controller);
}

void panelSetToolIcon(OvButton* button, int32_t icon) {
    ovSetButtonImage(button, appGetToolIcon(icon, false));
    ovSetButtonAlternateImage(button, appGetToolIcon(icon, true));
}

const char* panelFormatText(int32_t formatId, const char* text) {
    const char* format = l10nGetText(formatId);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // A null text fills the format as an empty one.
    return ovAllocSprintf(true, format, text ? text : "");
#pragma GCC diagnostic pop
}

/*
 * A space deletes its children, so the elements placed in it go with it.
 */
void panelRecordDestroy(void* record) {
    if (!record) return;
    // The space pointer is read and used before the record that holds it is freed.
    auto* space = *static_cast<OvSpace**>(record);
    if (space) ovDelete(space);
    std::free(record);
}

void panelLayoutButtonGrid(OvSpace* space, OvButton* const* buttons, int32_t groups,
                           int32_t perGroup, int32_t directionFlags) {
    InterfaceMetrics m = panelMetrics();
    auto margin = static_cast<double>(m.margin);
    auto gap = static_cast<double>(m.spacing - 1);
    auto b = static_cast<double>(m.buttonSize);
    ovSetSpaceDirectionFlags(space, directionFlags);
    ovBeginLayoutBlock(space, margin, margin - 1, margin, margin - 1);
    for (int32_t group = 0; group < groups; ++group) {
        ovBeginLayoutGroup(-1, 0, 0, group == 0 ? 0 : gap, 0);
        for (int32_t k = 0; k < perGroup; ++k) {
            // With perGroup 3, button 1 of group 2 is buttons[7]. The first button of a group
            // takes no gap, so gaps stand only between buttons.
            ovAddLayoutElement(&buttons[group * perGroup + k]->head, k == 0 ? 0 : gap, -1);
            ovSetLayoutItemSize(b, b);
        }
    }
    ovEndLayoutBlock();
}
