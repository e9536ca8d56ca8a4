#include "app/panels/title_panel.h"

#include <cstdlib>

#include "app/app.h"
#include "app/panels/panel_support.h"
#include "editor/document_view.h"
#include "editor/work_status.h"
#include "foundation/assert.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/space.h"
#include "toolkit/system_services.h"

TitlePanel* titlePanelCreate() {
    auto* panel = static_cast<TitlePanel*>(ovCallocOrFail(1, sizeof(TitlePanel)));
    InterfaceMetrics m = panelMetrics();
    panel->space =
        ovNewSpace(static_cast<double>(m.paletteWidth), static_cast<double>(m.stripHeight));
    ovSetSpaceAlternateBackground(panel->space, true);
    panel->title = ovNewString();
    panel->label = ovNewLabel("", 200);
    OvFont* bold = ovNewFontWithPreset(OV_FONT_PRESET_SYSTEM_BOLD, OV_FONT_SIZE_SYSTEM);
    ovSetLabelFont(panel->label, bold);
    ovRelease(bold);
    ovSetLabelTextAlignment(panel->label, 1);
    ovSetLabelSelectable(panel->label, false);
    ovAddSpaceChild(panel->space, &panel->label->head,
                    static_cast<double>(m.paletteWidth / 2 - 100), 12);
    panel->closeButton =
        ovNewImagePushButton(appGetToolIcon(6, false), m.buttonWidth, m.buttonHeight);
    ovAddSpaceChild(panel->space, &panel->closeButton->head, 5, 5);
    ovAddUIReaction(&panel->closeButton->head, OV_UI_PRESSED, titlePanelOnClose, panel);
    return panel;
}

void titlePanelDestroy(TitlePanel* panel) {
    if (!panel) return;
    ovDelete(panel->title);
    panelRecordDestroy(panel);
}

void titlePanelSetTitle(TitlePanel* panel, const char* text) {
    if (text) {
        ovDelete(panel->title);
        panel->title = ovNewStringWithFormat("%s", text);
    }
    ovSetLabelText(panel->label, ovGetStringUTF8Pointer(panel->title));
}

const char* titlePanelGetTitle(const TitlePanel* panel) {
    return ovGetStringUTF8Pointer(panel->title);
}

void titlePanelUpdateImages(TitlePanel* panel) {
    ovSetButtonImage(panel->closeButton, appGetToolIcon(6, false));
}

void titlePanelOnClose(OvReaction) {
    if (DocumentView* view = appGetActiveView()) documentViewSetMode(view, WORK_STATUS_TOOLS);
}
