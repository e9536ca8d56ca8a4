#include "app/panels/tool_panel.h"

#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/panels/palette_window.h"
#include "app/panels/panel_support.h"
#include "editor/document_view.h"
#include "editor/document_view_input.h"
#include "editor/tool_status.h"
#include "foundation/assert.h"
#include "foundation/cstring.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "foundation/utf8_case.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/button.h"
#include "toolkit/key_stroke.h"
#include "toolkit/keyboard.h"
#include "toolkit/space.h"

namespace {

// What a button does besides choosing a tool.
enum ToolPanelAction : int32_t {
    ACTION_TOOL = 0,
    ACTION_ZOOM_OUT = 1,
    ACTION_CENTER = 2,
    ACTION_ZOOM_IN = 3,
    ACTION_GRID = 4,
    ACTION_CROSSHAIR = 5,
    ACTION_RULER = 6,
};

// The key shown in a button's tip: a named key (text id), a key code typed in the current
// layout, or the command sign followed by a character.
enum KeyKind : int32_t { KEY_TEXT = 0, KEY_CODE = 1, KEY_COMMAND = 2 };

struct ButtonRow {
    int32_t name;   // text id
    int32_t action; // ToolPanelAction
    int32_t tool;   // ToolKind for ACTION_TOOL
    int32_t icon;   // tool icon, plain and highlighted
    int32_t keyKind;
    int32_t key;         // text id, key code, or the character after the command sign
    int32_t row, column; // row in pitches below the top row, column 1-3
};

constexpr ButtonRow buttonRows[TOOL_PANEL_BUTTON_COUNT] = {
    {TEXT_TOOL_SELECT, ACTION_TOOL, TOOL_SELECT, 43, KEY_TEXT, TEXT_KEY_ESCAPE, 0, 1},
    {TEXT_TOOL_HAND, ACTION_TOOL, TOOL_HAND, 22, KEY_TEXT, TEXT_KEY_SPACE, 0, 2},
    {TEXT_TOOL_TEXT, ACTION_TOOL, TOOL_TEXT, 45, KEY_CODE, 17, 0, 3},
    {TEXT_TOOL_DRAW, ACTION_TOOL, TOOL_DRAW, 16, KEY_CODE, 2, 1, 1},
    {TEXT_TOOL_ERASER, ACTION_TOOL, TOOL_ERASER, 17, KEY_CODE, 14, 1, 2},
    {TEXT_TOOL_PAINT_BRUSH, ACTION_TOOL, TOOL_PAINT_BRUSH, 34, KEY_CODE, 1, 1, 3},
    {TEXT_TOOL_LINES, ACTION_TOOL, TOOL_LINES, 31, KEY_CODE, 3, 3, 1},
    {TEXT_TOOL_ARROWS, ACTION_TOOL, TOOL_ARROWS, 0, KEY_CODE, 0, 3, 3},
    {TEXT_TOOL_HEXAGONS, ACTION_TOOL, TOOL_HEXAGONS, 25, KEY_CODE, 13, 4, 1},
    {TEXT_TOOL_DIAMONDS, ACTION_TOOL, TOOL_DIAMONDS, 13, KEY_CODE, 12, 4, 2},
    {TEXT_TOOL_RECTANGLES, ACTION_TOOL, TOOL_RECTANGLES, 38, KEY_CODE, 15, 4, 3},
    {TEXT_ZOOM_OUT, ACTION_ZOOM_OUT, 0, 48, KEY_COMMAND, '-', 6, 1},
    {TEXT_CENTER_DOCUMENT, ACTION_CENTER, 0, 8, KEY_COMMAND, '0', 6, 2},
    {TEXT_ZOOM_IN, ACTION_ZOOM_IN, 0, 47, KEY_COMMAND, '+', 6, 3},
    {TEXT_GRID, ACTION_GRID, 0, 21, KEY_CODE, 5, 7, 1},
    {TEXT_CROSSHAIR, ACTION_CROSSHAIR, 0, 10, KEY_CODE, 4, 7, 2},
    {TEXT_RULER, ACTION_RULER, 0, 42, KEY_CODE, 11, 7, 3},
};

int32_t indexOf(const ToolPanel* panel, const void* element) {
    for (int32_t i = 0; i < TOOL_PANEL_BUTTON_COUNT; ++i)
        if (panel->buttons[i] == element) return i;
    return -1;
}

void onToolStatusChange(OvMessage message) {
    toolPanelUpdate(static_cast<ToolPanel*>(message.receiver));
}

/*
 * The character the key types in the current layout, upper-cased (temporary memory).
 */
std::string keyCharacter(uint64_t keyCode) {
    OvKeyStroke* stroke = ovNewKeyStroke(keyCode, 0);
    OvString* text = ovNewKeyStrokeString(stroke);
    std::string typed = ovGetStringUTF8Pointer(text);
    ovDelete(text);
    ovDelete(stroke);
    return typed.empty() ? typed : std::string(ovGetUTF8CharUppercase(typed.c_str()));
}

} // namespace

ToolPanel* toolPanelCreate() {
    auto* panel = static_cast<ToolPanel*>(ovCallocOrFail(1, sizeof(ToolPanel)));
    panel->view = nullptr;
    panel->space = ovNewSpace(10, 10);
    for (OvButton*& button : panel->buttons) {
        button = ovNewImageStateButton(nullptr, nullptr, 10, 10);
        panelAddButtonReactions(button, toolPanelOnPressed, toolPanelOnHover, toolPanelOnExit,
                                panel);
        ovAddSpaceChild(panel->space, &button->head, 0, 0);
    }
    toolPanelUpdateTooltips(panel);
    return panel;
}

void toolPanelDestroy(ToolPanel* panel) {
    if (!panel) return;
    ovUnsubscribeReceiver(panel);
    ovDelete(panel->space);
    std::free(panel);
}

void toolPanelUpdateTooltips(ToolPanel* panel) {
    for (int32_t i = 0; i < TOOL_PANEL_BUTTON_COUNT; ++i)
        ovSetButtonTooltip(panel->buttons[i], l10nGetText(buttonRows[i].name));
}

/*
 * Three columns centred in the panel's width; the rows leave one empty pitch between the
 * tool groups (the gap between Lines and Arrows stays empty).
 */
void toolPanelLayout(ToolPanel* panel) {
    InterfaceMetrics m = panelMetrics();
    int64_t pitch = m.spacing + m.buttonPitch;
    int64_t offset = (m.row5WidthPlusOne - 5 * m.buttonPitch - 4 * m.spacing) / 2;
    int64_t top = m.row10Width - m.margin - m.buttonPitch - pitch;
    ovSetUIElementRect(&panel->space->head, OvRect{{0, 0},
                                                   {static_cast<double>(m.row5WidthPlusOne),
                                                    static_cast<double>(m.row10Width)}});
    for (int32_t i = 0; i < TOOL_PANEL_BUTTON_COUNT; ++i) {
        const ButtonRow& row = buttonRows[i];
        auto x = static_cast<double>(row.column * pitch + offset);
        auto y = static_cast<double>(top - row.row * pitch);
        ovSetUIElementRect(&panel->buttons[i]->head,
                           OvRect{{x, y}, {m.buttonWidth, m.buttonHeight}});
        panelSetToolIcon(panel->buttons[i], row.icon);
    }
}

void toolPanelSetDocumentView(ToolPanel* panel, DocumentView* view) {
    if (panel->view == view) return;
    ovUnsubscribeReceiver(panel);
    panel->view = view;
    if (view) {
        ovSubscribe(view->toolStatus, toolStatusTopic(), TOOL_STATUS_MESSAGE_TOOL, panel,
                    onToolStatusChange);
        ovSubscribe(view->toolStatus, toolStatusTopic(), TOOL_STATUS_MESSAGE_VIEW_TOGGLES, panel,
                    onToolStatusChange);
    }
    toolPanelUpdate(panel);
}

void toolPanelUpdate(ToolPanel* panel) {
    const DocumentView* view = panel->view;
    if (!view) return;
    int32_t tool = documentViewGetTool(view);
    for (int32_t i = 0; i < TOOL_PANEL_BUTTON_COUNT; ++i) {
        const ButtonRow& row = buttonRows[i];
        switch (row.action) {
        case ACTION_TOOL:
            ovSetButtonState(panel->buttons[i], row.tool == tool);
            break;
        case ACTION_GRID:
            ovSetButtonState(panel->buttons[i], toolStatusIsGridVisible(view->toolStatus));
            break;
        case ACTION_CROSSHAIR:
            ovSetButtonState(panel->buttons[i], toolStatusIsCrosshairVisible(view->toolStatus));
            break;
        case ACTION_RULER:
            ovSetButtonState(panel->buttons[i], toolStatusIsRulerVisible(view->toolStatus));
            break;
        default:
            break;
        }
    }
}

const char* toolPanelTipTitle(int32_t button) {
    if (button < 0 || button >= TOOL_PANEL_BUTTON_COUNT) return "";
    const ButtonRow& row = buttonRows[button];
    std::string key;
    switch (row.keyKind) {
    case KEY_TEXT:
        key = l10nGetText(row.key);
        break;
    case KEY_CODE:
        key = keyCharacter(static_cast<uint64_t>(row.key));
        break;
    default:
        key = l10nGetText(TEXT_KEY_COMMAND);
        key += static_cast<char>(row.key);
        break;
    }
    return ovAllocSprintf(true, "%s (%s)", l10nGetText(row.name), key.c_str());
}

/*
 * The toggles change the view's own flags and remember the new state for the next view.
 */
void toolPanelOnPressed(OvReaction reaction) {
    auto* panel = static_cast<ToolPanel*>(reaction.controller);
    int32_t i = indexOf(panel, reaction.uiElement);
    DocumentView* view = panel->view;
    if (i < 0) return;
    const ButtonRow& row = buttonRows[i];
    // A press flips a state button natively; what it shows is the model's (or off).
    if (!view) {
        ovSetButtonState(panel->buttons[i], false);
        return;
    }
    switch (row.action) {
    case ACTION_TOOL:
        documentViewSelectTool(view, row.tool);
        break;
    case ACTION_ZOOM_OUT:
        documentViewZoomOut(view);
        break;
    case ACTION_CENTER:
        documentViewUpdateExtent(view);
        break;
    case ACTION_ZOOM_IN:
        documentViewZoomIn(view);
        break;
    case ACTION_GRID:
        prefsSetGridVisible(toolStatusToggleGrid(view->toolStatus));
        break;
    case ACTION_CROSSHAIR:
        prefsSetCrosshairVisible(toolStatusToggleCrosshair(view->toolStatus));
        break;
    case ACTION_RULER:
        prefsSetRulerVisible(toolStatusToggleRuler(view->toolStatus));
        break;
    default:
        break;
    }
    toolPanelUpdate(panel);
    if (row.action != ACTION_TOOL && row.action < ACTION_GRID)
        ovSetButtonState(panel->buttons[i], false);
}

void toolPanelOnHover(OvReaction reaction) {
    auto* panel = static_cast<ToolPanel*>(reaction.controller);
    int32_t i = indexOf(panel, reaction.uiElement);
    if (i < 0 || !panelTipsOn()) return;
    paletteWindowShowTip(toolPanelTipTitle(i), nullptr);
}

void toolPanelOnExit(OvReaction) {
    paletteWindowHideTip();
}
