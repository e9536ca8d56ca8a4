#include "app/panels/panel_support.h"

#include <cstdlib>

#include "app/app.h"
#include "foundation/cstring.h"
#include "foundation/runtime.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/button.h"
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
    return ovAllocSprintf(true, format, text ? text : "");
#pragma GCC diagnostic pop
}

/*
 * A space deletes its children, so the elements placed in it go with it.
 */
void panelRecordDestroy(void* record) {
    if (!record) return;
    auto* space = *static_cast<OvSpace**>(record);
    if (space) ovDelete(space);
    std::free(record);
}
