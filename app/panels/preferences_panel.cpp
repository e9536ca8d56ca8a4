/*
 * Builds the preferences panel, lays it out and keeps its controls in step with the stored
 * preferences. Constant tables tie controls to their texts, values, getters and togglers, and
 * creation, relabelling, updating and the reactions loop over them. A reaction finds the pressed
 * control by comparing pointers and stores the new value; several then call
 * preferencesPanelUpdate, which sets the controls from what is stored. Creation must come first,
 * because the other functions use the element pointers without checking them. Only the ruler
 * gesture keeps state in the panel, from its press to its release.
 */
#include "app/panels/preferences_panel.h"

#include <cmath>
#include <cstdlib>

#include "app/app.h"
#include "app/app_shell.h"
#include "app/app_shell_startup.h"
#include "app/interface_metrics.h"
#include "app/panels/canvas_panel.h"
#include "app/panels/palette_window.h"
#include "app/panels/panel_elements.h"
#include "app/panels/panel_support.h"
#include "editor/document_view.h"
#include "editor/tool_status.h"
#include "foundation/assert.h"
#include "foundation/cstring.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "foundation/translator.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/app_topic.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/alerts.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/label.h"
#include "toolkit/layout.h"
#include "toolkit/menu.h"
#include "toolkit/radio.h"
#include "toolkit/select.h"
#include "toolkit/slider.h"
#include "toolkit/space.h"
#include "toolkit/text_field.h"

// One index means the same language here, in languageTexts and in the panel's languageItems, so
// the three change together: index 1 is "deu", TEXT_LANGUAGE_GERMAN and the second language item.
const char* const preferencesLanguageCodes[PREFERENCES_LANGUAGE_COUNT] = {
    "dan", "deu", "eng", "spa", "fra", "hin", "jpn", "zho",
};

namespace {

// The largest count that preferencesPanelParseTabCount yields.
constexpr int64_t TAB_COUNT_MAX = 32;
// Both numbers are stored in and compared with the graphics engine preference, so changing them
// would change the meaning of a choice already stored.
constexpr uint32_t ENGINE_OPENGL = 0;
constexpr uint32_t ENGINE_VULKAN = 1;

constexpr int32_t languageTexts[PREFERENCES_LANGUAGE_COUNT] = {
    TEXT_LANGUAGE_DANISH, TEXT_LANGUAGE_GERMAN, TEXT_LANGUAGE_ENGLISH,  TEXT_LANGUAGE_SPANISH,
    TEXT_LANGUAGE_FRENCH, TEXT_LANGUAGE_HINDI,  TEXT_LANGUAGE_JAPANESE, TEXT_LANGUAGE_CHINESE,
};

// The labels, check boxes and radios with their texts, so that the texts and the
// reactions come from one table each.
struct LabelText {
    // A pointer to member, so one constant table serves any panel: panel->*l.label is that panel's
    // own label.
    OvLabel* PreferencesPanel::*label;
    int32_t text;
};
constexpr LabelText labelTexts[] = {
    {&PreferencesPanel::titleLabel, TEXT_PREFERENCES},
    {&PreferencesPanel::languageLabel, TEXT_LANGUAGE},
    {&PreferencesPanel::paletteLabel, TEXT_TOOLS_PALETTE},
    {&PreferencesPanel::flipScrollLabel, TEXT_FLIP_SCROLL},
    {&PreferencesPanel::scrollSpeedLabel, TEXT_SCROLL_SPEED},
    {&PreferencesPanel::rulerSizeLabel, TEXT_RULER_SIZE},
    {&PreferencesPanel::tabLabel, TEXT_TAB_REPLACED_WITH},
    {&PreferencesPanel::spacesLabel, TEXT_SPACES},
    {&PreferencesPanel::gridOpacityLabel, TEXT_GRID_OPACITY},
    {&PreferencesPanel::engineLabel, TEXT_GRAPHICS_ENGINE},
};

// A check box, its text, and the preference it inverts and shows.
struct CheckBoxPreference {
    OvCheckBox* PreferencesPanel::*box;
    int32_t text;
    bool (*get)();
    // Inverts the stored value and takes none, so the box's own state is never consulted. Callers
    // here ignore the result and read the value back with get.
    bool (*toggle)();
};
constexpr CheckBoxPreference checkBoxes[] = {
    {&PreferencesPanel::autoCloseCheckBox, TEXT_AUTO_MINIMIZE, prefsGetAutoCloseTools,
     prefsToggleAutoCloseTools},
    {&PreferencesPanel::toolTipsCheckBox, TEXT_SHOW_TOOL_TIPS, prefsGetToolTipsVisible,
     prefsToggleToolTipsVisible},
    {&PreferencesPanel::colorValuesCheckBox, TEXT_SHOW_COLOR_VALUES, prefsGetColorValuesVisible,
     prefsToggleColorValuesVisible},
    {&PreferencesPanel::flipNavigationCheckBox, TEXT_FLIP_WHEN_NAVIGATING,
     prefsGetFlipScrollNavigation, prefsToggleFlipScrollNavigation},
    {&PreferencesPanel::flipZoomCheckBox, TEXT_FLIP_WHEN_ZOOMING, prefsGetFlipScrollZoom,
     prefsToggleFlipScrollZoom},
};

// A radio of the appearance or the size, the value it stands for and its text.
struct ChoiceRadio {
    OvRadio* PreferencesPanel::*radio;
    int32_t text;
    // Passed to the setter as it is and compared with the getter's result, so it must be the
    // preference's own number.
    uint32_t value;
    // Both choices count from 0 to 2, so this flag alone tells mediumRadio from darkRadio, which
    // both have the value 1.
    bool size; // the size radios; else the appearance radios
};
constexpr ChoiceRadio choiceRadios[] = {
    {&PreferencesPanel::lightRadio, TEXT_APPEARANCE_LIGHT, 0, false},
    {&PreferencesPanel::darkRadio, TEXT_APPEARANCE_DARK, 1, false},
    {&PreferencesPanel::systemRadio, TEXT_APPEARANCE_SYSTEM, 2, false},
    {&PreferencesPanel::smallRadio, TEXT_SIZE_SMALL, 0, true},
    {&PreferencesPanel::mediumRadio, TEXT_SIZE_MEDIUM, 1, true},
    {&PreferencesPanel::largeRadio, TEXT_SIZE_LARGE, 2, true},
};

// The cast holds because creation passes the panel as controller to every reaction it adds.
PreferencesPanel* panelOf(OvReaction reaction) {
    return static_cast<PreferencesPanel*>(reaction.controller);
}

OvRadio* newRadio(PreferencesPanel* panel, OvReactionCallback callback) {
    OvRadio* radio = ovNewRadio("", 10);
    ovAddUIReaction(&radio->head, OV_UI_PRESSED, callback, panel);
    return radio;
}

OvSlider* newSlider(double minimum, double maximum, uint64_t ticks) {
    OvSlider* slider = ovNewSlider(10);
    ovSetSliderRange(slider, minimum, maximum, ticks);
    return slider;
}

/*
 * The App is the sender of the application's messages; without one nothing is heard.
 */
void publishCanvasLook() {
    // The panel subscribes to this same message when it is created, so it is among the receivers.
    if (App* app = appShellGetApp()) ovPublish(app, appTopic(), APP_MESSAGE_CANVAS_LOOK, nullptr);
}

OvMenuItem* languageItemOf(const PreferencesPanel* panel, OvLanguageCode code) {
    // A code that matches none of the listed languages ends at the system item.
    // preferencesPanelOnLanguage stores 0 for that item, so no listed language may have the code
    // 0.
    for (int32_t i = 0; i < PREFERENCES_LANGUAGE_COUNT; ++i)
        if (ovGetLanguageCode(preferencesLanguageCodes[i]) == code) return panel->languageItems[i];
    return panel->systemLanguageItem;
}

/*
 * A row: the label 220 wide, then what follows it 30 further on.
 */
void addRowLabel(OvLabel* label) {
    ovAddLayoutElement(&label->head, 0, 220);
}

// Opens the group of one row and leaves it open: what the caller adds next goes into it. A height
// of -1 is for rows that hold nested blocks.
void beginRow(PreferencesPanel* panel, int32_t row, double height) {
    ovBeginLayoutGroup(height, settingsLayout24, settingsLayout24, 12, 12);
    // The call names no item, so it works on the group just begun and has to follow it directly.
    ovSetLayoutItemElement(&panel->rowSpaces[row]->head);
}

/*
 * Three radios of one choice in a row of their own.
 */
void addRadioRow(OvRadio* a, OvRadio* b, OvRadio* c) {
    // The same width and gaps in both radio rows put the appearance radios and the size radios in
    // common columns.
    const double width = settingsLayoutColumns(5);
    ovBeginLayoutGroup(settingsLayout21, 0, 0, 0, 0);
    ovAddLayoutElement(&a->head, 0, width);
    ovAddLayoutElement(&b->head, settingsLayout6, width);
    ovAddLayoutElement(&c->head, settingsLayout6, width);
}

/*
 * A group of height 21 holding one stretchable check box.
 */
void addCheckBoxRow(OvCheckBox* box, double margin) {
    ovBeginLayoutGroup(settingsLayout21, 0, 0, 0, 0);
    ovAddLayoutElement(&box->head, margin, 0);
}

void addSliderRow(OvLabel* label, OvSlider* slider, double height = settingsLayout21) {
    ovBeginLayoutGroup(height, 0, 0, 0, 0);
    addRowLabel(label);
    ovAddLayoutElement(&slider->head, settingsLayout30, settingsLayoutColumns(8));
}

} // namespace

PreferencesPanel* preferencesPanelCreate() {
    // Zeroed memory without a constructor call, which suits panelRecordDestroy: that ends with a
    // plain free and runs no destructor.
    auto* panel = static_cast<PreferencesPanel*>(ovCallocOrFail(1, sizeof(PreferencesPanel)));
    panel->space = ovNewSpace(10, 10);
    for (int32_t i = 0; i < 8; ++i)
        panel->rowSpaces[i] = panelNewBand(i % 2 == 0);
    panel->titleLabel = panelNewTitleLabel();
    // The title label already exists; making another here would overwrite the only pointer to it.
    for (const LabelText& l : labelTexts)
        if (l.label != &PreferencesPanel::titleLabel) panel->*l.label = panelNewLabel(2);
    // This label follows the tab field and reads on from it, so it is aligned to the start, while
    // the labels that open a row are aligned to the end.
    ovSetLabelTextAlignment(panel->spacesLabel, 0);

    panel->languageSelect = ovNewSelect(10);
    panel->systemLanguageItem = ovNewMenuItem("", nullptr);
    ovAddSelectMenuItem(panel->languageSelect, panel->systemLanguageItem, nullptr);
    // No pointer to a separator is kept, because the panel never changes one and the select owns
    // it.
    ovAddSelectMenuItem(panel->languageSelect, ovNewMenuSeparator(), nullptr);
    for (OvMenuItem*& item : panel->languageItems) {
        item = ovNewMenuItem("", nullptr);
        ovAddSelectMenuItem(panel->languageSelect, item, nullptr);
    }
    ovAddSelectMenuItem(panel->languageSelect, ovNewMenuSeparator(), nullptr);
    panel->reportItem = ovNewMenuItem("", nullptr);
    ovAddSelectMenuItem(panel->languageSelect, panel->reportItem, nullptr);
    // The system item shares its reaction with the languages, which tells them apart by pointer.
    // The report item needs one of its own, since pressing it must not store a language.
    ovAddUIReaction(&panel->systemLanguageItem->head, OV_UI_PRESSED, preferencesPanelOnLanguage,
                    panel);
    for (OvMenuItem* item : panel->languageItems)
        ovAddUIReaction(&item->head, OV_UI_PRESSED, preferencesPanelOnLanguage, panel);
    ovAddUIReaction(&panel->reportItem->head, OV_UI_PRESSED, preferencesPanelOnReportTranslations,
                    panel);

    for (const ChoiceRadio& r : choiceRadios)
        panel->*r.radio = newRadio(panel, preferencesPanelOnRadio);
    for (const CheckBoxPreference& c : checkBoxes) {
        panel->*c.box = ovNewCheckBox("", 10);
        ovAddUIReaction(&(panel->*c.box)->head, OV_UI_PRESSED, preferencesPanelOnCheckBox, panel);
    }
    panel->rgbRadio = newRadio(panel, preferencesPanelOnColorMode);
    panel->cmykRadio = newRadio(panel, preferencesPanelOnColorMode);
    panel->vulkanRadio = newRadio(panel, preferencesPanelOnEngine);
    panel->openGLRadio = newRadio(panel, preferencesPanelOnEngine);

    // With a tick at both ends and even spacing, the steps are 4.75 / 19 = 0.25 here, 1 / 10 = 0.1
    // for the ruler and 0.7 / 14 = 0.05 for the grid.
    panel->scrollSpeedSlider = newSlider(0.25, 5, 20);
    panel->rulerSizeSlider = newSlider(1, 2, 11);
    panel->gridOpacitySlider = newSlider(0.1, 0.8, 15);
    // Starting at 1 makes a release that had no press before it do nothing.
    panel->rulerWasVisible = 1;
    // The three ruler reactions form one gesture: the press shows a hidden ruler, each edit stores
    // a size, and the finish hides the ruler again if the press had shown it.
    ovAddUIReaction(&panel->rulerSizeSlider->head, OV_UI_PRESSED, preferencesPanelOnRulerPress,
                    panel);
    ovAddUIReaction(&panel->rulerSizeSlider->head, OV_UI_EDITED, preferencesPanelOnRulerSize,
                    panel);
    ovAddUIReaction(&panel->rulerSizeSlider->head, OV_UI_EDIT_FINISHED,
                    preferencesPanelOnRulerRelease, panel);
    ovAddUIReaction(&panel->gridOpacitySlider->head, OV_UI_EDITED, preferencesPanelOnGridOpacity,
                    panel);
    // Scroll speed is stored once, when the gesture ends, unlike ruler size and grid opacity,
    // which are stored at each edit.
    ovAddUIReaction(&panel->scrollSpeedSlider->head, OV_UI_EDIT_FINISHED,
                    preferencesPanelOnScrollSpeed, panel);

    panel->tabField = ovNewTextField(10);
    ovSetTextFieldAlignment(panel->tabField, 2);
    ovAddUIReaction(&panel->tabField->head, OV_UI_EDIT_FINISHED, preferencesPanelOnTabSpaces,
                    panel);
    panel->doneButton = ovNewTextPushButton("", 10);
    ovAddUIReaction(&panel->doneButton->head, OV_UI_PRESSED, preferencesPanelOnDone, panel);

    // Without an App there is no sender to subscribe to, and the panel then gets no refresh from
    // this message.
    if (App* app = appShellGetApp())
        ovSubscribe(app, appTopic(), APP_MESSAGE_CANVAS_LOOK, panel, preferencesPanelOnAppChange);
    // Elements were made with empty texts and without their stored values, so both calls are
    // needed before the panel can be shown.
    preferencesPanelUpdateTexts(panel);
    preferencesPanelUpdate(panel);
    return panel;
}

/*
 * Before the first layout nothing stands in the panel's space; the eighth row space never
 * does.
 */
void preferencesPanelDestroy(PreferencesPanel* panel) {
    if (!panel) return;
    // Comes before any deletion, so that no message reaches a panel whose controls are already
    // gone.
    ovUnsubscribeReceiver(panel);
    // Rows that stand in the panel's space are skipped here and go with that space at the end.
    for (OvSpace* row : panel->rowSpaces)
        panelDeleteIfUnplaced(&row->head);
    // The menu items and separators are not in this list, because the select owns them. An element
    // added to the panel needs an entry here, or it leaks when the panel is destroyed before its
    // first layout.
    Ov_UIElement* elements[] = {
        &panel->titleLabel->head,
        &panel->languageLabel->head,
        &panel->languageSelect->head,
        &panel->paletteLabel->head,
        &panel->lightRadio->head,
        &panel->darkRadio->head,
        &panel->systemRadio->head,
        &panel->smallRadio->head,
        &panel->mediumRadio->head,
        &panel->largeRadio->head,
        &panel->autoCloseCheckBox->head,
        &panel->toolTipsCheckBox->head,
        &panel->colorValuesCheckBox->head,
        &panel->rgbRadio->head,
        &panel->cmykRadio->head,
        &panel->flipScrollLabel->head,
        &panel->flipNavigationCheckBox->head,
        &panel->flipZoomCheckBox->head,
        &panel->scrollSpeedLabel->head,
        &panel->scrollSpeedSlider->head,
        &panel->rulerSizeLabel->head,
        &panel->rulerSizeSlider->head,
        &panel->tabLabel->head,
        &panel->tabField->head,
        &panel->spacesLabel->head,
        &panel->gridOpacityLabel->head,
        &panel->gridOpacitySlider->head,
        &panel->engineLabel->head,
        &panel->vulkanRadio->head,
        &panel->openGLRadio->head,
        &panel->doneButton->head,
    };
    for (Ov_UIElement* element : elements)
        panelDeleteIfUnplaced(element);
    // Has to be last: it deletes the space with the elements placed in it, and the loops above
    // still read the parent of each element.
    panelRecordDestroy(panel);
}

void preferencesPanelUpdate(PreferencesPanel* panel) {
    // Selects by stored code, which also moves the select off the report item after that was
    // pressed.
    ovSelectSelectItem(
        panel->languageSelect,
        languageItemOf(panel, static_cast<OvLanguageCode>(prefsGetPreferredLanguage())));
    uint32_t appearance = prefsGetToolsAppearance();
    uint32_t size = prefsGetToolsSize();
    // A stored size of 1 switches mediumRadio on and the other two size radios off. A stored value
    // above 2 would leave all three radios of that choice off.
    for (const ChoiceRadio& r : choiceRadios)
        ovSetRadioState(panel->*r.radio, r.value == (r.size ? size : appearance));
    for (const CheckBoxPreference& c : checkBoxes)
        ovSetCheckBoxState(panel->*c.box, c.get());
    bool tips = prefsGetToolTipsVisible();
    bool values = prefsGetColorValuesVisible();
    // The enabling goes in steps: the colour-value box needs tool tips, and the RGB and CMYK
    // radios need both. With tips on and values off, the box can be used and both radios are
    // disabled, though they still show the stored mode.
    ovSetCheckBoxEnabled(panel->colorValuesCheckBox, tips);
    bool cmyk = prefsGetColorValuesInCMYK();
    ovSetRadioState(panel->rgbRadio, !cmyk);
    ovSetRadioState(panel->cmykRadio, cmyk);
    ovSetRadioEnabled(panel->rgbRadio, tips && values);
    ovSetRadioEnabled(panel->cmykRadio, tips && values);
    ovSetTextFieldText(panel->tabField,
                       ovAllocSprintf(true, "%d", static_cast<int>(prefsGetTabToSpacesCount())));
    uint32_t engine = prefsGetGraphicsEngine();
    ovSetRadioState(panel->openGLRadio, engine == ENGINE_OPENGL);
    ovSetRadioState(panel->vulkanRadio, engine == ENGINE_VULKAN);
    // Enabling is separate from the state set above: a stored engine that cannot be used stays
    // marked on a disabled radio.
    ovSetRadioEnabled(panel->vulkanRadio, isVulkanUsable());
    ovSetRadioEnabled(panel->openGLRadio, isOpenGLAvailable());
    ovSetSliderValue(panel->rulerSizeSlider, prefsGetRulerSize());
    ovSetSliderValue(panel->gridOpacitySlider, prefsGetGridOpacity());
    ovSetSliderValue(panel->scrollSpeedSlider, prefsGetScrollSpeed());
}

void preferencesPanelUpdateTexts(PreferencesPanel* panel) {
    for (const LabelText& l : labelTexts)
        ovSetLabelText(panel->*l.label, l10nGetText(l.text));
    ovSetMenuItemText(panel->systemLanguageItem, l10nGetText(TEXT_SAME_AS_SYSTEM));
    for (int32_t i = 0; i < PREFERENCES_LANGUAGE_COUNT; ++i)
        ovSetMenuItemText(panel->languageItems[i], l10nGetText(languageTexts[i]));
    ovSetMenuItemText(panel->reportItem, l10nGetText(TEXT_REPORT_TRANSLATIONS_ITEM));
    // Renaming the rows may leave the select on another one: it shows the stored choice.
    ovSelectSelectItem(
        panel->languageSelect,
        languageItemOf(panel, static_cast<OvLanguageCode>(prefsGetPreferredLanguage())));
    for (const ChoiceRadio& r : choiceRadios)
        ovSetRadioText(panel->*r.radio, l10nGetText(r.text));
    for (const CheckBoxPreference& c : checkBoxes)
        ovSetCheckBoxText(panel->*c.box, l10nGetText(c.text));
    ovSetRadioText(panel->rgbRadio, l10nGetText(TEXT_COLOR_MODEL_RGB));
    ovSetRadioText(panel->cmykRadio, l10nGetText(TEXT_COLOR_MODEL_CMYK));
    ovSetRadioText(panel->vulkanRadio, l10nGetText(TEXT_ENGINE_VULKAN));
    ovSetRadioText(panel->openGLRadio, l10nGetText(TEXT_ENGINE_OPENGL));
    ovSetButtonText(panel->doneButton, l10nGetText(TEXT_DONE));
}

/*
 * Rows of 220-point labels with their controls 30 further on; the nested blocks stretch so
 * that their check boxes take the rest of the row.
 */
void preferencesPanelLayout(PreferencesPanel* panel) {
    const double radio = settingsLayoutColumns(5);
    // Each ovEndLayoutBlock closes the innermost open block, so begins and ends must pair up.
    // Groups have no end call: the next group or the end of the block finishes them.
    ovBeginLayoutBlock(panel->space, 0, 0, 0, 0);

    // Written out because beginRow would give the title 12 where it takes 6.
    ovBeginLayoutGroup(36, settingsLayout24, settingsLayout24, 6, 6);
    ovSetLayoutItemElement(&panel->rowSpaces[0]->head);
    ovAddLayoutElement(&panel->titleLabel->head, 0, 0);

    beginRow(panel, 1, settingsLayout21);
    addRowLabel(panel->languageLabel);
    ovAddLayoutElement(&panel->languageSelect->head, settingsLayout30, settingsLayoutColumns(10));

    // Rows 2, 3 and 4 pass -1 instead of a fixed height, since each holds a nested block of
    // several lines, six in this one.
    beginRow(panel, 2, -1);
    addRowLabel(panel->paletteLabel);
    ovBeginLayoutBlockWithMargins(nullptr, settingsLayout30, 0, 0, 0, 0, 0);
    addRadioRow(panel->lightRadio, panel->darkRadio, panel->systemRadio);
    addRadioRow(panel->smallRadio, panel->mediumRadio, panel->largeRadio);
    addCheckBoxRow(panel->autoCloseCheckBox, 0);
    addCheckBoxRow(panel->toolTipsCheckBox, 0);
    // The indent of 24 here and on the colour radios matches the enabling rule in
    // preferencesPanelUpdate: these controls depend on the boxes above them.
    addCheckBoxRow(panel->colorValuesCheckBox, settingsLayout24);
    ovBeginLayoutGroup(settingsLayout21, 0, 0, 0, 0);
    ovAddLayoutElement(&panel->rgbRadio->head, settingsLayout24, radio);
    ovAddLayoutElement(&panel->cmykRadio->head, settingsLayout6, radio);
    ovEndLayoutBlock();

    beginRow(panel, 3, -1);
    // No offset of 30 here, unlike in the palette row: each slider row brings its own label, so
    // the block begins where the labels of the other rows do.
    ovBeginLayoutBlockWithMargins(nullptr, 0, 0, 0, 0, 0, 0);
    addSliderRow(panel->rulerSizeLabel, panel->rulerSizeSlider);
    addSliderRow(panel->gridOpacityLabel, panel->gridOpacitySlider);
    ovEndLayoutBlock();

    beginRow(panel, 4, -1);
    ovBeginLayoutBlockWithMargins(nullptr, 0, 0, 0, 0, 0, 0);
    // In a row of 21 the marks of the scroll speed would touch the check box below.
    addSliderRow(panel->scrollSpeedLabel, panel->scrollSpeedSlider, settingsLayout27);
    ovBeginLayoutGroup(-1, 0, 0, 0, 0);
    addRowLabel(panel->flipScrollLabel);
    // Acts on the label just added, so it must stay before the nested block begins.
    ovSetLayoutItemVAlignment(0);
    ovBeginLayoutBlockWithMargins(nullptr, settingsLayout30, 0, 0, 0, 0, 0);
    addCheckBoxRow(panel->flipNavigationCheckBox, 0);
    addCheckBoxRow(panel->flipZoomCheckBox, 0);
    // This closes the block of the two check boxes, and the next call closes the block of row 4.
    ovEndLayoutBlock();
    ovEndLayoutBlock();

    beginRow(panel, 5, settingsLayout21);
    addRowLabel(panel->engineLabel);
    ovAddLayoutElement(&panel->vulkanRadio->head, settingsLayout30, radio);
    ovAddLayoutElement(&panel->openGLRadio->head, settingsLayout6, radio);

    beginRow(panel, 6, settingsLayout21);
    addRowLabel(panel->tabLabel);
    ovAddLayoutElement(&panel->tabField->head, settingsLayout30, settingsLayoutColumns(2));
    ovAddLayoutElement(&panel->spacesLabel->head, settingsLayout6, 0);

    // The last group gets no band, which is why it does not go through beginRow.
    ovBeginLayoutGroup(-1, settingsLayout24, settingsLayout24, 12, 12);
    ovAddLayoutElement(&panel->doneButton->head, 0, 0);
    ovSetLayoutItemSize(settingsLayout84, -1);
    ovEndLayoutBlock();
}

bool preferencesPanelParseTabCount(const char* text, int64_t* count) {
    double value = 0;
    // On failure count is left as the caller set it, so callers have to check the result before
    // using it.
    if (!canvasPanelParseLength(text, &value)) return false;
    // Rounding comes before the limits: 2.5 gives 3, -0.4 gives 0 and 40 gives 32.
    double rounded = std::round(value);
    if (rounded < 0) rounded = 0;
    // The limit is applied while the value is still a double, because converting a double beyond
    // the range of int64_t is undefined; 1e30 becomes 32 before the cast.
    if (rounded > static_cast<double>(TAB_COUNT_MAX)) rounded = static_cast<double>(TAB_COUNT_MAX);
    *count = static_cast<int64_t>(rounded);
    return true;
}

/*
 * The language message relabels every panel; the select already shows the choice.
 */
void preferencesPanelOnLanguage(OvReaction reaction) {
    PreferencesPanel* panel = panelOf(reaction);
    // Stays 0 for systemLanguageItem, the one other item with this reaction, and so stores "same
    // as system".
    OvLanguageCode code = 0;
    for (int32_t i = 0; i < PREFERENCES_LANGUAGE_COUNT; ++i)
        if (reaction.uiElement == panel->languageItems[i])
            code = ovGetLanguageCode(preferencesLanguageCodes[i]);
    prefsSetPreferredLanguage(code);
}

/*
 * The select would otherwise go on showing the report item, which is no language.
 */
void preferencesPanelOnReportTranslations(OvReaction reaction) {
    PreferencesPanel* panel = panelOf(reaction);
    ovPresentAlertBox(OV_ALERT_INFORMATIONAL, l10nGetText(TEXT_REPORT_TRANSLATIONS_TITLE),
                      l10nGetText(TEXT_REPORT_TRANSLATIONS_MESSAGE));
    preferencesPanelUpdate(panel);
}

void preferencesPanelOnRadio(OvReaction reaction) {
    PreferencesPanel* panel = panelOf(reaction);
    for (const ChoiceRadio& r : choiceRadios) {
        if (reaction.uiElement != panel->*r.radio) continue;
        if (r.size)
            prefsSetToolsSize(r.value);
        else
            prefsSetToolsAppearance(r.value);
    }
    // Sets all radios of the choice from the stored value, so the pressed one is on and its
    // neighbours are off.
    preferencesPanelUpdate(panel);
}

void preferencesPanelOnCheckBox(OvReaction reaction) {
    PreferencesPanel* panel = panelOf(reaction);
    for (const CheckBoxPreference& c : checkBoxes)
        if (reaction.uiElement == panel->*c.box) c.toggle();
    // More than the pressed box can change: switching tool tips off also has to disable the
    // colour-value box and both colour radios.
    preferencesPanelUpdate(panel);
}

void preferencesPanelOnColorMode(OvReaction reaction) {
    PreferencesPanel* panel = panelOf(reaction);
    // Only the two colour radios have this reaction, so any element other than cmykRadio is
    // rgbRadio and stores false.
    prefsSetColorValuesInCMYK(reaction.uiElement == panel->cmykRadio);
    preferencesPanelUpdate(panel);
}

/*
 * Text that is no finite number ("nan", "abc", "") stores nothing: the update shows the
 * stored count again.
 */
void preferencesPanelOnTabSpaces(OvReaction reaction) {
    PreferencesPanel* panel = panelOf(reaction);
    OvString* text = ovNewStringWithTextFieldText(panel->tabField);
    int64_t count = 0;
    if (preferencesPanelParseTabCount(ovGetStringUTF8Pointer(text), &count))
        prefsSetTabToSpacesCount(count);
    ovDelete(text);
    preferencesPanelUpdate(panel);
}

void preferencesPanelOnEngine(OvReaction reaction) {
    PreferencesPanel* panel = panelOf(reaction);
    uint32_t engine;
    // Availability is asked again at the press, as the radios were enabled by an earlier update.
    // OpenGL pressed while it is unavailable stores Vulkan, and the other way round.
    if (reaction.uiElement == panel->openGLRadio)
        engine = isOpenGLAvailable() ? ENGINE_OPENGL : ENGINE_VULKAN;
    else
        engine = isVulkanUsable() ? ENGINE_VULKAN : ENGINE_OPENGL;
    prefsSetGraphicsEngine(engine);
    // Takes the engine that was stored, not the radio that was pressed, so shell and preference
    // agree after a fallback too.
    appShellSetVulkanInUse(engine == ENGINE_VULKAN);
    preferencesPanelUpdate(panel);
}

/*
 * Every gesture begins with a press, by pointer, key or wheel alike, so the ruler's
 * visibility is taken afresh each time: a ruler the user shows stays.
 */
void preferencesPanelOnRulerPress(OvReaction reaction) {
    PreferencesPanel* panel = panelOf(reaction);
    DocumentView* view = appGetActiveView();
    // Without an active view there is no ruler to show, and rulerWasVisible keeps its earlier
    // value.
    if (!view) return;
    // Has to be read before the toggle: afterwards the ruler is visible either way, and the
    // release would never hide it.
    panel->rulerWasVisible = toolStatusIsRulerVisible(view->toolStatus) ? 1 : 0;
    if (panel->rulerWasVisible) return;
    toolStatusToggleRuler(view->toolStatus);
    publishCanvasLook();
}

void preferencesPanelOnRulerSize(OvReaction reaction) {
    // Stored at each step of the gesture, with the notifier run straight after, so the size does
    // not wait for the release.
    prefsSetRulerSize(ovGetSliderValue(panelOf(reaction)->rulerSizeSlider));
    ovRunNotifier();
}

/*
 * Only a ruler that the press showed is hidden, and only once.
 */
void preferencesPanelOnRulerRelease(OvReaction reaction) {
    PreferencesPanel* panel = panelOf(reaction);
    DocumentView* view = appGetActiveView();
    if (!view || panel->rulerWasVisible) return;
    // For a ruler hidden at first, the press records 0 and shows it, and this release sets 1 and
    // hides it; a second release then returns above.
    panel->rulerWasVisible = 1;
    // Visibility is tested again because the call only toggles: a ruler already hidden during the
    // gesture would be shown by it.
    if (toolStatusIsRulerVisible(view->toolStatus)) toolStatusToggleRuler(view->toolStatus);
    publishCanvasLook();
}

void preferencesPanelOnGridOpacity(OvReaction reaction) {
    prefsSetGridOpacity(ovGetSliderValue(panelOf(reaction)->gridOpacitySlider));
    ovRunNotifier();
}

void preferencesPanelOnScrollSpeed(OvReaction reaction) {
    prefsSetScrollSpeed(ovGetSliderValue(panelOf(reaction)->scrollSpeedSlider));
}

void preferencesPanelOnDone(OvReaction) {
    // Nothing is saved or undone here, since the controls store their values in their own
    // reactions.
    paletteWindowLeavePanel();
}

// The receiver is the panel given to ovSubscribe, valid until preferencesPanelDestroy unsubscribes
// it. The update calls no preference setter and publishes nothing itself, so it does not answer
// the message with another.
void preferencesPanelOnAppChange(OvMessage message) {
    preferencesPanelUpdate(static_cast<PreferencesPanel*>(message.receiver));
}
