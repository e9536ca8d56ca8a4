// The preferences panel: interface language, the palette's look and size, minimizing, tool
// tips and colour values, ruler size, grid opacity, scroll speed and direction, the graphics
// engine and the spaces a tab becomes. Every control writes its preference at once (there
// is no undo for preferences) and the panel reads them all back.
#pragma once
#include <cstdint>

struct OvButton;
struct OvCheckBox;
struct OvLabel;
struct OvMenuItem;
struct OvMessage;
struct OvRadio;
struct OvReaction;
struct OvSelect;
struct OvSlider;
struct OvSpace;
struct OvTextField;

inline constexpr int32_t PREFERENCES_LANGUAGE_COUNT = 8;

// The language items in the select's order: Danish, German, English, Spanish, French, Hindi,
// Japanese, Chinese (not the translator's order of registration).
extern const char* const preferencesLanguageCodes[PREFERENCES_LANGUAGE_COUNT];

// A plain allocation owned by the palette window; the space comes first.
struct PreferencesPanel {
    OvSpace* space;                                        // the panel, measured by the layout
    OvSpace* rowSpaces[8];                                 // alternate on, off, ...; the 8th unused
    OvLabel* titleLabel;                                   //
    OvLabel* languageLabel;                                //
    OvSelect* languageSelect;                              // owns its items and separators
    OvMenuItem* systemLanguageItem;                        //
    OvMenuItem* languageItems[PREFERENCES_LANGUAGE_COUNT]; //
    OvMenuItem* reportItem;                                //
    OvLabel* paletteLabel;                                 //
    OvRadio* lightRadio;                                   //
    OvRadio* darkRadio;                                    //
    OvRadio* systemRadio;                                  //
    OvRadio* smallRadio;                                   //
    OvRadio* mediumRadio;                                  //
    OvRadio* largeRadio;                                   //
    OvCheckBox* autoCloseCheckBox;                         //
    OvCheckBox* toolTipsCheckBox;                          //
    OvCheckBox* colorValuesCheckBox;                       //
    OvRadio* rgbRadio;                                     //
    OvRadio* cmykRadio;                                    //
    OvLabel* flipScrollLabel;                              //
    OvCheckBox* flipNavigationCheckBox;                    //
    OvCheckBox* flipZoomCheckBox;                          //
    OvLabel* scrollSpeedLabel;                             //
    OvSlider* scrollSpeedSlider;                           // 0.25 to 5, 20 ticks
    OvLabel* rulerSizeLabel;                               //
    OvSlider* rulerSizeSlider;                             // 1 to 2, 11 ticks
    uint8_t rulerWasVisible;     // the ruler was shown when a gesture began
    OvLabel* tabLabel;           //
    OvTextField* tabField;       //
    OvLabel* spacesLabel;        //
    OvLabel* gridOpacityLabel;   //
    OvSlider* gridOpacitySlider; // 0.1 to 0.8, 15 ticks
    OvLabel* engineLabel;        //
    OvRadio* vulkanRadio;        //
    OvRadio* openGLRadio;        //
    OvButton* doneButton;        //
};

PreferencesPanel* preferencesPanelCreate();
void preferencesPanelDestroy(PreferencesPanel* panel); // panelRecordDestroy
// Every control from the preferences, with the enabling rules.
void preferencesPanelUpdate(PreferencesPanel* panel);
void preferencesPanelUpdateTexts(PreferencesPanel* panel);
void preferencesPanelLayout(PreferencesPanel* panel);

// A tab field's text as a count of spaces: a finite number rounded half away from zero and
// held to 0..32; false for text that is no finite number.
bool preferencesPanelParseTabCount(const char* text, int64_t* count);

// Reactions (controller: the panel) and the appTopic message 2 callback.
void preferencesPanelOnLanguage(OvReaction reaction);
void preferencesPanelOnReportTranslations(OvReaction reaction);
void preferencesPanelOnRadio(OvReaction reaction);
void preferencesPanelOnCheckBox(OvReaction reaction);
void preferencesPanelOnColorMode(OvReaction reaction);
void preferencesPanelOnTabSpaces(OvReaction reaction);
void preferencesPanelOnEngine(OvReaction reaction);
void preferencesPanelOnRulerPress(OvReaction reaction);
void preferencesPanelOnRulerSize(OvReaction reaction);
void preferencesPanelOnRulerRelease(OvReaction reaction);
void preferencesPanelOnGridOpacity(OvReaction reaction);
void preferencesPanelOnScrollSpeed(OvReaction reaction);
void preferencesPanelOnDone(OvReaction reaction);
void preferencesPanelOnAppChange(OvMessage message);
