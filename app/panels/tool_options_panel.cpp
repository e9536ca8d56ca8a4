#include "app/panels/tool_options_panel.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "app/app.h"
#include "app/panels/panel_support.h"
#include "document/document.h"
#include "document/palette.h"
#include "document/symbol.h"
#include "editor/document_view.h"
#include "editor/document_view_input.h"
#include "editor/tool_status.h"
#include "editor/work.h"
#include "editor/work_status.h"
#include "foundation/assert.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/space.h"
#include "toolkit/system_services.h"

namespace {

// The strip that the hide timers may reach. A timer outlives nothing: one that fires after
// its strip was destroyed finds another record here, or none, and does nothing.
ToolOptionsPanel* liveStrip = nullptr;

/*
 * Option-button pictures by tool: the first of five consecutive tool icons, or -1.
 */
constexpr int32_t firstOptionIcon(int32_t tool) {
    switch (tool) {
    case TOOL_ARROWS:
        return 1;
    case TOOL_DIAMONDS:
        return 11;
    case TOOL_HEXAGONS:
        return 23;
    case TOOL_LINES:
    case TOOL_PAINT_BRUSH:
        return 29;
    case TOOL_RECTANGLES:
        return 36;
    default:
        return -1;
    }
}

// The tools without options: the icon on the first button and the name shown instead.
struct NamedTool {
    int32_t tool;
    int32_t icon;
    int32_t name;
};
constexpr NamedTool namedTools[] = {
    {TOOL_ERASER, 17, TEXT_TOOL_ERASER},
    {TOOL_HAND, 22, TEXT_TOOL_HAND},
    {TOOL_SELECT, 43, TEXT_TOOL_SELECT},
    {TOOL_TEXT, 45, TEXT_TOOL_TEXT},
};

const NamedTool* findNamedTool(int32_t tool) {
    for (const NamedTool& named : namedTools)
        if (named.tool == tool) return &named;
    return nullptr;
}

bool isLineStyleTool(int32_t tool) {
    return tool == TOOL_DIAMONDS || tool == TOOL_HEXAGONS || tool == TOOL_LINES ||
           tool == TOOL_PAINT_BRUSH || tool == TOOL_RECTANGLES;
}

// The quick-colour hover formats "%s (6)" ... "%s (0)".
constexpr int32_t quickColorFormats[TOOL_OPTIONS_BUTTON_COUNT] = {
    TEXT_NUMBERED_6, TEXT_NUMBERED_7, TEXT_NUMBERED_8, TEXT_NUMBERED_9, TEXT_NUMBERED_0,
};

int32_t indexOf(OvButton* const* buttons, const void* element) {
    for (int32_t k = 0; k < TOOL_OPTIONS_BUTTON_COUNT; ++k)
        if (buttons[k] == element) return k;
    return -1;
}

ToolOptionsPanel* panelOf(OvReaction reaction) {
    return static_cast<ToolOptionsPanel*>(reaction.controller);
}

int32_t stateInForce(const DocumentView* view) {
    return workStatusGetState(documentViewGetModeObject(view));
}

const char* quickSymbolName(const DocumentView* view, int32_t k) {
    uint8_t slot = toolStatusGetQuickSymbolIdAt(view->toolStatus, static_cast<uint64_t>(k));
    Symbol* symbol = documentGetSymbol(view->work->document, slot);
    return symbol ? symbolGetName(symbol) : "";
}

void placeKeepingHeight(OvLabel* label, double x, double y, double width) {
    OvRect rect = ovGetUIElementRect(&label->head);
    ovSetUIElementRect(&label->head, OvRect{{x, y}, {width, rect.size.height}});
}

void placeButton(OvButton* button, double x, double y, const InterfaceMetrics& m) {
    ovSetUIElementRect(&button->head, OvRect{{x, y}, {m.buttonWidth, m.buttonHeight}});
}

OvLabel* newTipLabel(OvFont* font) {
    OvLabel* label = ovNewLabel("", 10);
    ovSetLabelTextAlignment(label, 1);
    ovSetLabelSelectable(label, false);
    ovSetLabelFont(label, font);
    return label;
}

void onToolStatusChange(OvMessage message) {
    toolOptionsPanelUpdate(static_cast<ToolOptionsPanel*>(message.receiver));
}

/*
 * Option buttons, the tool's name and their states by the tool in force.
 */
void updateOptions(ToolOptionsPanel* panel) {
    const DocumentView* view = panel->view;
    const ToolStatus* status = view->toolStatus;
    int32_t tool = documentViewGetTool(view);
    int32_t first = firstOptionIcon(tool);
    const NamedTool* named = findNamedTool(tool);
    for (int32_t k = 0; k < TOOL_OPTIONS_BUTTON_COUNT; ++k) {
        OvButton* button = panel->optionButtons[k];
        bool on = false;
        if (first >= 0) {
            panelSetToolIcon(button, first + k);
            on = tool == TOOL_ARROWS ? toolStatusGetArrowHead(status) == k + 1
                                     : toolStatusGetLineThickness(status) == k;
        } else if (tool == TOOL_DRAW) {
            uint8_t slot = toolStatusGetQuickSymbolIdAt(status, static_cast<uint64_t>(k));
            ovSetButtonImage(button, workGetSymbolImage(view->work, slot));
            ovSetButtonAlternateImage(button, workGetSymbolImageSelected(view->work, slot));
            on = toolStatusGetQuickSymbolIndex(status) == static_cast<uint64_t>(k);
        } else {
            ovSetButtonImage(button,
                             named && k == 0 ? appGetToolIcon(named->icon, false) : nullptr);
            ovSetButtonAlternateImage(button, nullptr);
        }
        ovSetButtonState(button, on);
    }
    ovSetLabelText(panel->toolNameLabel, named ? l10nGetText(named->name) : "");
    ovSetLabelVisible(panel->toolNameLabel, named != nullptr);
}

void updateQuickColors(ToolOptionsPanel* panel) {
    const ToolStatus* status = panel->view->toolStatus;
    for (int32_t k = 0; k < TOOL_OPTIONS_BUTTON_COUNT; ++k) {
        OvButton* button = panel->quickColorButtons[k];
        auto color =
            static_cast<int32_t>(toolStatusGetQuickColorIdAt(status, static_cast<uint64_t>(k)));
        ovSetButtonImage(button, appGetSwatch(color, false));
        ovSetButtonAlternateImage(button, appGetSwatch(color, true));
        ovSetButtonState(button, toolStatusGetQuickColorIndex(status) == static_cast<uint64_t>(k));
    }
}

/*
 * Seconds from the last tip request to now; negative while a tip is pinned.
 */
double secondsSinceTipRequest(const ToolOptionsPanel* panel) {
    OvDateTime now = ovMakeDateTimeNow();
    return (static_cast<double>(now.seconds) - static_cast<double>(panel->tipTime.seconds)) +
           (now.nanoseconds - panel->tipTime.nanoseconds) * 1e-9;
}

void armHideTimer(ToolOptionsPanel* panel, double seconds) {
    ovCallApplicationFunctionInSeconds(toolOptionsPanelOnTipTimer, panel, seconds);
}

} // namespace

/*
 * Every element is a child of the strip from the start; the layout only moves them.
 */
ToolOptionsPanel* toolOptionsPanelCreate() {
    auto* panel = static_cast<ToolOptionsPanel*>(ovCallocOrFail(1, sizeof(ToolOptionsPanel)));
    panel->tipTime = ovMakeDateTimeNow();
    panel->view = nullptr;
    panel->space = ovNewSpace(10, 10);
    OvFont* small = ovNewFontWithPreset(OV_FONT_PRESET_SYSTEM, OV_FONT_SIZE_SMALL);
    panel->tipTitleLabel = newTipLabel(small);
    panel->tipValueLabel = newTipLabel(small);
    ovRelease(small);
    panel->collapseButton =
        ovNewImageStateButton(appGetToolIcon(18, false), appGetToolIcon(9, false), 10, 10);
    for (OvButton*& button : panel->optionButtons)
        button = ovNewImageStateButton(nullptr, nullptr, 10, 10);
    panel->toolNameLabel = ovNewLabel("", 10);
    ovSetLabelSelectable(panel->toolNameLabel, false);
    for (OvButton*& button : panel->quickColorButtons)
        button = ovNewImageStateButton(nullptr, nullptr, 10, 10);

    ovAddSpaceChild(panel->space, &panel->tipTitleLabel->head, 0, 0);
    ovAddSpaceChild(panel->space, &panel->tipValueLabel->head, 0, 0);
    ovAddSpaceChild(panel->space, &panel->collapseButton->head, 0, 0);
    panelAddButtonReactions(panel->collapseButton, toolOptionsPanelOnCollapse,
                            toolOptionsPanelOnCollapseHover, toolOptionsPanelOnCollapseExit, panel);
    for (OvButton* button : panel->optionButtons) {
        ovAddSpaceChild(panel->space, &button->head, 0, 0);
        panelAddButtonReactions(button, toolOptionsPanelOnOption, toolOptionsPanelOnOptionHover,
                                toolOptionsPanelOnExit, panel);
    }
    ovAddSpaceChild(panel->space, &panel->toolNameLabel->head, 0, 0);
    for (OvButton* button : panel->quickColorButtons) {
        ovAddSpaceChild(panel->space, &button->head, 0, 0);
        panelAddButtonReactions(button, toolOptionsPanelOnColor, toolOptionsPanelOnColorHover,
                                toolOptionsPanelOnColorExit, panel);
    }
    ovSetLabelVisible(panel->tipTitleLabel, false);
    ovSetLabelVisible(panel->tipValueLabel, false);
    ovSetLabelVisible(panel->toolNameLabel, false);
    liveStrip = panel;
    return panel;
}

void toolOptionsPanelDestroy(ToolOptionsPanel* panel) {
    if (!panel) return;
    ovUnsubscribeReceiver(panel);
    if (liveStrip == panel) liveStrip = nullptr;
    ovDelete(panel->space);
    std::free(panel);
}

void toolOptionsPanelSetDocumentView(ToolOptionsPanel* panel, DocumentView* view) {
    if (panel->view == view) return;
    panel->view = view;
    ovUnsubscribeReceiver(panel);
    if (view) {
        uint64_t topic = toolStatusTopic();
        for (uint64_t message : {TOOL_STATUS_MESSAGE_QUICK_COLOR, TOOL_STATUS_MESSAGE_TOOL,
                                 TOOL_STATUS_MESSAGE_QUICK_SYMBOL})
            ovSubscribe(view->toolStatus, topic, message, panel, onToolStatusChange);
        ovSubscribe(view->work->document, documentTopic(), DOCUMENT_MESSAGE_SYMBOL_SLOT, panel,
                    onToolStatusChange);
    }
    toolOptionsPanelUpdate(panel);
}

void toolOptionsPanelUpdate(ToolOptionsPanel* panel) {
    if (!panel->view || !panelIsShown(panel->space)) return;
    ovSetButtonState(panel->collapseButton, stateInForce(panel->view) != WORK_STATUS_COLLAPSED);
    updateOptions(panel);
    updateQuickColors(panel);
    documentViewStatusText(panel->view);
}

/*
 * The labels keep the height their font gives them; only their place and width follow the
 * interface size.
 */
void toolOptionsPanelLayout(ToolOptionsPanel* panel) {
    InterfaceMetrics m = panelMetrics();
    auto b = static_cast<double>(m.buttonPitch + m.spacing);
    auto margin = static_cast<double>(m.margin);
    auto width = static_cast<double>(m.paletteWidth);
    auto row5PlusOne = static_cast<double>(m.row5WidthPlusOne);
    ovSetUIElementRect(&panel->space->head,
                       OvRect{{0, 0}, {width, static_cast<double>(m.stripHeight)}});
    for (int32_t k = 0; k < TOOL_OPTIONS_BUTTON_COUNT; ++k) {
        placeButton(panel->optionButtons[k], margin + k * b, margin, m);
        placeButton(panel->quickColorButtons[k],
                    static_cast<double>(m.row5WidthPlusOne + m.row5Width + m.margin) + k * b,
                    margin, m);
    }
    placeButton(panel->collapseButton, std::floor((width - static_cast<double>(m.buttonPitch)) / 2),
                margin, m);
    double tipX = static_cast<double>((m.paletteWidth - m.row5WidthPlusOne) / 2);
    placeKeepingHeight(panel->tipTitleLabel, tipX, margin + m.offsetX, row5PlusOne);
    placeKeepingHeight(panel->tipValueLabel, tipX, margin + m.inset, row5PlusOne);
    placeKeepingHeight(panel->toolNameLabel,
                       static_cast<double>(m.margin + m.spacing + m.buttonPitch),
                       margin + m.offsetY, static_cast<double>(3 * m.spacing + 4 * m.buttonPitch));
}

void toolOptionsPanelUpdateImages(ToolOptionsPanel* panel) {
    toolOptionsPanelLayout(panel);
    ovSetButtonImage(panel->collapseButton, appGetToolIcon(18, false));
    ovSetButtonAlternateImage(panel->collapseButton, appGetToolIcon(9, false));
    toolOptionsPanelUpdate(panel);
}

void toolOptionsPanelUpdateTexts(ToolOptionsPanel* panel) {
    toolOptionsPanelUpdate(panel);
}

/*
 * A tip shown without a timer is pinned: the largest time makes every pending hide timer
 * find it in the future.
 */
void toolOptionsPanelShowTip(ToolOptionsPanel* panel, const char* title, const char* value) {
    if (!panel) return;
    ovSetLabelVisible(panel->tipTitleLabel, title != nullptr);
    ovSetLabelVisible(panel->tipValueLabel, value != nullptr);
    ovSetButtonVisible(panel->collapseButton, value == nullptr);
    if (title) ovSetLabelText(panel->tipTitleLabel, title);
    if (value) ovSetLabelText(panel->tipValueLabel, value);
    panel->tipTime = ovMakeDateTimeMax();
}

void toolOptionsPanelShowTipTimed(ToolOptionsPanel* panel, const char* title, const char* value) {
    if (!panel) return;
    toolOptionsPanelShowTip(panel, title, value);
    panel->tipTime = ovMakeDateTimeNow();
    armHideTimer(panel, TOOL_OPTIONS_TIP_DELAY);
}

void toolOptionsPanelHideTip(ToolOptionsPanel* panel) {
    if (!panel) return;
    panel->tipTime = ovMakeDateTimeNow();
    armHideTimer(panel, TOOL_OPTIONS_TIP_DELAY);
}

/*
 * A timer that fires before the delay has passed since the last request (a coarse timer
 * may run a little early) waits for the rest instead of leaving the tip up for good; a
 * pinned tip (in the future) stays, and a later request's own timer takes over.
 */
void toolOptionsPanelOnTipTimer(void* data) {
    auto* panel = static_cast<ToolOptionsPanel*>(data);
    if (!panel || panel != liveStrip) return;
    double elapsed = secondsSinceTipRequest(panel);
    if (elapsed < 0) return;
    if (elapsed <= TOOL_OPTIONS_TIP_DELAY) {
        armHideTimer(panel, TOOL_OPTIONS_TIP_DELAY - elapsed + 0.001);
        return;
    }
    ovSetButtonVisible(panel->collapseButton, true);
    ovSetLabelVisible(panel->tipTitleLabel, false);
    ovSetLabelVisible(panel->tipValueLabel, false);
}

void toolOptionsPanelOnOption(OvReaction reaction) {
    ToolOptionsPanel* panel = panelOf(reaction);
    int32_t k = indexOf(panel->optionButtons, reaction.uiElement);
    if (!panel->view || k < 0) return;
    ToolStatus* status = panel->view->toolStatus;
    int32_t tool = documentViewGetTool(panel->view);
    if (tool == TOOL_ARROWS) {
        toolStatusSetArrowHead(status, k + 1);
    } else if (isLineStyleTool(tool)) {
        toolStatusSetLineThickness(status, k);
    } else {
        toolStatusSetQuickSymbolIndex(status, static_cast<uint64_t>(k));
        toolStatusSetTool(status, TOOL_DRAW);
    }
}

void toolOptionsPanelOnOptionHover(OvReaction reaction) {
    ToolOptionsPanel* panel = panelOf(reaction);
    int32_t k = indexOf(panel->optionButtons, reaction.uiElement);
    if (!panel->view || k < 0 || !panelTipsOn()) return;
    int32_t tool = documentViewGetTool(panel->view);
    const char* title;
    if (tool == TOOL_ARROWS)
        title = l10nGetText(TEXT_ARROW_HEAD_1 + k);
    else if (isLineStyleTool(tool))
        title = panelFormatText(TEXT_NUMBERED_1 + k, l10nGetText(TEXT_LINE_DOTTED + k));
    else
        title = panelFormatText(TEXT_NUMBERED_1 + k, quickSymbolName(panel->view, k));
    toolOptionsPanelShowTip(panel, title, nullptr);
}

void toolOptionsPanelOnExit(OvReaction reaction) {
    toolOptionsPanelHideTip(panelOf(reaction));
}

void toolOptionsPanelOnCollapse(OvReaction reaction) {
    ToolOptionsPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    documentViewSetMode(panel->view, stateInForce(panel->view) == WORK_STATUS_COLLAPSED
                                         ? WORK_STATUS_TOOLS
                                         : WORK_STATUS_COLLAPSED);
}

void toolOptionsPanelOnCollapseHover(OvReaction reaction) {
    ToolOptionsPanel* panel = panelOf(reaction);
    if (!panel->view || !panelTipsOn()) return;
    int32_t title = stateInForce(panel->view) == WORK_STATUS_COLLAPSED ? TEXT_TOOLS : TEXT_COLLAPSE;
    toolOptionsPanelShowTip(panel, l10nGetText(title), nullptr);
}

void toolOptionsPanelOnCollapseExit(OvReaction reaction) {
    toolOptionsPanelHideTip(panelOf(reaction));
}

void toolOptionsPanelOnColor(OvReaction reaction) {
    ToolOptionsPanel* panel = panelOf(reaction);
    int32_t k = indexOf(panel->quickColorButtons, reaction.uiElement);
    if (!panel->view || k < 0) return;
    toolStatusSetQuickColorIndex(panel->view->toolStatus, static_cast<uint64_t>(k));
}

void toolOptionsPanelOnColorHover(OvReaction reaction) {
    ToolOptionsPanel* panel = panelOf(reaction);
    int32_t k = indexOf(panel->quickColorButtons, reaction.uiElement);
    if (!panel->view || k < 0 || !panelTipsOn()) return;
    auto color = static_cast<ColorId>(
        toolStatusGetQuickColorIdAt(panel->view->toolStatus, static_cast<uint64_t>(k)));
    toolOptionsPanelShowTip(
        panel, panelFormatText(quickColorFormats[k], paletteGetColorName(color)), nullptr);
}

void toolOptionsPanelOnColorExit(OvReaction reaction) {
    toolOptionsPanelHideTip(panelOf(reaction));
}
