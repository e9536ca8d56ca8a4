// The preferences panel in the running program: each control stores its preference and the
// controls show them all again with their enabling rules; the tab field refuses what is no
// number; sliders store by pointer and by key; the ruler shows only while a drag of the
// ruler size lasts; the report alert names the support address; a language choice stores
// its code and relabels the panels.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSlider>
#include <QTest>

#include <cmath>
#include <string>

#include "app/panels/about_panel.h"
#include "app/panels/preferences_panel.h"
#include "editor/tool_status.h"
#include "editor/work_status.h"
#include "foundation/string.h"
#include "foundation/translator.h"
#include "prefs_texts/interface_texts.h"
#include "tests/app/panels/program_fixture.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/label.h"
#include "toolkit/menu.h"
#include "toolkit/radio.h"
#include "toolkit/select.h"
#include "toolkit/slider.h"
#include "toolkit/text_field.h"

namespace {

// Drives the preferences panel of a program started once for the executable, so the tests in this
// file share one palette, one document and one preference store. A test acts by sending a toolkit
// command to an element or Qt key and mouse events to the native widget behind it. It then runs
// passes of the loop and compares the preference getters with what the control shows. The fixture
// opens the panel and afterwards resets only the palette's mode: stored preferences carry over to
// the next test, so tests that need a certain start value set it themselves.
const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::ProgramEnvironment(0));

using vexotest::activeView;
using vexotest::deliver;
using vexotest::palette;

PreferencesPanel* prefsPanel() {
    return palette()->preferencesPanel;
}

struct PreferencesFixture : ::testing::Test {
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, which uses the view and the panel without
        // checking them.
        ASSERT_NE(activeView(), nullptr);
        appShowPreferences();
        deliver();
        // Mode 5 is the one appShowPreferences brings up. It is read after the passes, when the
        // queued messages have been delivered.
        ASSERT_EQ(palette()->mode, 5);
    }
    void TearDown() override {
        documentViewSetMode(activeView(), WORK_STATUS_TOOLS);
        deliver();
    }
};

// Sets no state on the element itself. A check box or radio that reads right afterwards therefore
// shows that the stored preference came back to the control.
void press(Ov_UIElement* element) {
    ovDispatchUICommand(element, OV_UI_PRESSED);
    deliver();
}

// One row: the control pressed, the preference read back, the control's own state after.
struct Control {
    const char* what;
    // A function instead of a pointer, so the element is looked up when the row runs and not when
    // the table is built.
    Ov_UIElement* (*element)();
    std::function<bool()> stored;
    std::function<bool()> shown;
};

TEST_F(PreferencesFixture, EveryControlStoresItsPreferenceAndTheControlsFollow) {
    auto* p = prefsPanel();
    // The rows run in this order over one store, and the order matters. Appearance goes 0, 2, 1
    // and size 2, 0, 1, so neighbouring rows in a group never ask for the same value. A check box
    // press flips its preference: "auto close" has to find it off, and the next row presses the
    // same box to turn it off again.
    const Control controls[] = {
        {"light", [] { return &prefsPanel()->lightRadio->head; },
         [] { return prefsGetToolsAppearance() == 0; },
         [] {
             // Both radios are read, because setting the new choice is not enough: the other one
             // must be cleared as well.
             return ovGetRadioState(prefsPanel()->lightRadio) &&
                    !ovGetRadioState(prefsPanel()->darkRadio);
         }},
        {"system", [] { return &prefsPanel()->systemRadio->head; },
         [] { return prefsGetToolsAppearance() == 2; },
         [] { return ovGetRadioState(prefsPanel()->systemRadio); }},
        {"dark", [] { return &prefsPanel()->darkRadio->head; },
         [] { return prefsGetToolsAppearance() == 1; },
         [] { return ovGetRadioState(prefsPanel()->darkRadio); }},
        {"large", [] { return &prefsPanel()->largeRadio->head; },
         [] { return prefsGetToolsSize() == 2; },
         [] { return ovGetRadioState(prefsPanel()->largeRadio); }},
        {"small", [] { return &prefsPanel()->smallRadio->head; },
         [] { return prefsGetToolsSize() == 0; },
         [] { return ovGetRadioState(prefsPanel()->smallRadio); }},
        {"medium", [] { return &prefsPanel()->mediumRadio->head; },
         [] { return prefsGetToolsSize() == 1; },
         [] { return ovGetRadioState(prefsPanel()->mediumRadio); }},
        {"auto close", [] { return &prefsPanel()->autoCloseCheckBox->head; },
         [] { return prefsGetAutoCloseTools(); },
         [] { return ovGetCheckBoxState(prefsPanel()->autoCloseCheckBox); }},
        {"auto close off", [] { return &prefsPanel()->autoCloseCheckBox->head; },
         [] { return !prefsGetAutoCloseTools(); },
         [] { return !ovGetCheckBoxState(prefsPanel()->autoCloseCheckBox); }},
        {"colour values", [] { return &prefsPanel()->colorValuesCheckBox->head; },
         [] { return prefsGetColorValuesVisible(); },
         [] { return ovGetCheckBoxState(prefsPanel()->colorValuesCheckBox); }},
        {"CMYK", [] { return &prefsPanel()->cmykRadio->head; },
         [] { return prefsGetColorValuesInCMYK(); },
         [] {
             return ovGetRadioState(prefsPanel()->cmykRadio) &&
                    !ovGetRadioState(prefsPanel()->rgbRadio);
         }},
        {"RGB", [] { return &prefsPanel()->rgbRadio->head; },
         [] { return !prefsGetColorValuesInCMYK(); },
         [] { return ovGetRadioState(prefsPanel()->rgbRadio); }},
        {"flip navigation", [] { return &prefsPanel()->flipNavigationCheckBox->head; },
         [] { return prefsGetFlipScrollNavigation(); },
         [] { return ovGetCheckBoxState(prefsPanel()->flipNavigationCheckBox); }},
        {"flip zoom", [] { return &prefsPanel()->flipZoomCheckBox->head; },
         [] { return prefsGetFlipScrollZoom(); },
         [] { return ovGetCheckBoxState(prefsPanel()->flipZoomCheckBox); }},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.what);
        press(c.element());
        EXPECT_TRUE(c.stored());
        EXPECT_TRUE(c.shown());
        // The panel's space is shown in the palette at its new size.
        EXPECT_EQ(palette()->mode, 5);
        // The panel must stay the same object through changes of look and size. Tests that keep a
        // pointer to one of its controls over several steps count on that.
        EXPECT_EQ(prefsPanel(), p);
    }
}

// Tool tips off disables the colour values and their model but keeps what is stored.
TEST_F(PreferencesFixture, ToolTipsOffDisablesTheColourValuesAndKeepsThem) {
    // Asks the Qt widget, not the toolkit's record. isEnabled is also false when a parent widget
    // is disabled.
    auto enabled = [](Ov_UIElement* e) {
        return static_cast<QWidget*>(static_cast<QObject*>(ovGetUIElementNativePtr(e)))
            ->isEnabled();
    };
    // The toggles can only flip, so the getter is asked first. The start is then known whatever
    // earlier tests stored: values visible, CMYK chosen, tips on.
    if (!prefsGetColorValuesVisible()) prefsToggleColorValuesVisible();
    prefsSetColorValuesInCMYK(true);
    if (!prefsGetToolTipsVisible()) prefsToggleToolTipsVisible();
    // The preferences were changed behind the panel's back, so it is told to read them again
    // before its controls are checked.
    preferencesPanelUpdate(prefsPanel());
    EXPECT_TRUE(enabled(&prefsPanel()->colorValuesCheckBox->head));
    EXPECT_TRUE(enabled(&prefsPanel()->cmykRadio->head));
    press(&prefsPanel()->toolTipsCheckBox->head);
    EXPECT_FALSE(prefsGetToolTipsVisible());
    EXPECT_FALSE(enabled(&prefsPanel()->colorValuesCheckBox->head));
    EXPECT_FALSE(enabled(&prefsPanel()->rgbRadio->head));
    EXPECT_FALSE(enabled(&prefsPanel()->cmykRadio->head));
    EXPECT_TRUE(prefsGetColorValuesVisible());
    EXPECT_TRUE(prefsGetColorValuesInCMYK());
    // The box is disabled at this point, but the command goes to the element directly and still
    // flips the preference. With tips back on, the box depends on the tips alone, while the model
    // also needs the values to be visible.
    press(&prefsPanel()->colorValuesCheckBox->head); // tips on, values off: model disabled
    press(&prefsPanel()->toolTipsCheckBox->head);
    EXPECT_TRUE(enabled(&prefsPanel()->colorValuesCheckBox->head));
    EXPECT_FALSE(enabled(&prefsPanel()->cmykRadio->head));
}

TEST(TabCount, NumbersAreRoundedAndHeldWhileOtherTextIsRefused) {
    struct Case {
        const char* text;
        bool number;
        int64_t count;
    };
    // Accepted numbers are held to 0 to 32, so 40 gives 32 and -3 gives 0. 2.5 must give 3, which
    // rules out rounding halves to the even number, as that would give 2. Spaces around a number
    // are allowed, trailing letters are not. 1e400 is too large for a double and is refused like
    // inf.
    const Case cases[] = {
        {"40", true, 32},  {"-3", true, 0},   {"0.4", true, 0},    {"2.5", true, 3},
        {" 7 ", true, 7},  {"nan", false, 0}, {"inf", false, 0},   {"", false, 0},
        {"abc", false, 0}, {"4x", false, 0},  {"1e400", false, 0},
    };
    for (const Case& c : cases) {
        // Starts outside the range of valid counts, so a parser that reports success without
        // writing the count is caught.
        int64_t count = -1;
        EXPECT_EQ(preferencesPanelParseTabCount(c.text, &count), c.number) << c.text;
        // For refused text the count is left unchecked; the 0 in those rows is only a filler.
        if (c.number) {
            EXPECT_EQ(count, c.count) << c.text;
        }
    }
}

TEST_F(PreferencesFixture, TheTabFieldStoresNumbersAndShowsTheStoredCountAgain) {
    OvTextField* field = prefsPanel()->tabField;
    // Does what finishing an edit does and returns the text the field shows afterwards, which may
    // differ from what was entered.
    auto enter = [&](const char* text) {
        ovSetTextFieldText(field, text);
        ovDispatchUICommand(&field->head, OV_UI_EDIT_FINISHED);
        deliver();
        OvString* shown = ovNewStringWithTextFieldText(field);
        // Copies the characters, since the toolkit string is deleted before the return.
        std::string s = ovGetStringUTF8Pointer(shown);
        ovDelete(shown);
        return s;
    };
    EXPECT_EQ(enter("2.5"), "3");
    EXPECT_EQ(prefsGetTabToSpacesCount(), 3);
    // Refused text brings back the count stored by the step before, here the 3 that came from 2.5,
    // so these steps depend on their order.
    EXPECT_EQ(enter("nan"), "3");
    EXPECT_EQ(enter("abc"), "3");
    EXPECT_EQ(prefsGetTabToSpacesCount(), 3);
    EXPECT_EQ(enter("40"), "32");
    EXPECT_EQ(enter("-3"), "0");
    EXPECT_EQ(prefsGetTabToSpacesCount(), 0);
}

// Gives null when the native object is not a QSlider.
QSlider* qtSlider(OvSlider* slider) {
    return dynamic_cast<QSlider*>(static_cast<QObject*>(ovGetUIElementNativePtr(&slider->head)));
}

// Keys are whole gestures: the scroll speed is stored at once, not only after a drag.
TEST_F(PreferencesFixture, SlidersStoreByKeyAndByPointer) {
    // Both start values differ from the ends the keys go to, 5 and 0.1, so a key press that stores
    // nothing fails the test.
    prefsSetScrollSpeed(1);
    prefsSetGridOpacity(0.3);
    preferencesPanelUpdate(prefsPanel());
    QSlider* speed = qtSlider(prefsPanel()->scrollSpeedSlider);
    ASSERT_NE(speed, nullptr);
    speed->setFocus();
    QTest::keyClick(speed, Qt::Key_End);
    deliver();
    EXPECT_DOUBLE_EQ(prefsGetScrollSpeed(), 5);
    QSlider* opacity = qtSlider(prefsPanel()->gridOpacitySlider);
    QTest::keyClick(opacity, Qt::Key_Home);
    deliver();
    // A QSlider holds whole positions, so the opacity is converted from one, and 0.1 has no exact
    // binary form; hence the tolerance.
    EXPECT_NEAR(prefsGetGridOpacity(), 0.1, 1e-9);
    // A press at the left end and a release there.
    QPoint left(3, opacity->height() / 2), right(opacity->width() - 3, opacity->height() / 2);
    // The drag runs from the left end to the right. Home has just put the slider at its lowest
    // value, so the handle is on the side where the press lands.
    QTest::mousePress(opacity, Qt::LeftButton, {}, left);
    QTest::mouseMove(opacity, right);
    QTest::mouseRelease(opacity, Qt::LeftButton, {}, right);
    deliver();
    // A loose bound, because the value under a given pixel depends on the handle's width and the
    // widget's style.
    EXPECT_GT(prefsGetGridOpacity(), 0.5);
}

// The ruler comes for the drag and goes with it when it was hidden; shown, it stays.
TEST_F(PreferencesFixture, TheRulerShowsOnlyWhileTheRulerSizeIsDragged) {
    ToolStatus* tools = activeView()->toolStatus;
    // The ruler can only be toggled, so its state is asked first; the first half of the test needs
    // it hidden.
    if (toolStatusIsRulerVisible(tools)) toolStatusToggleRuler(tools);
    QSlider* ruler = qtSlider(prefsPanel()->rulerSizeSlider);
    QPoint left(3, ruler->height() / 2), right(ruler->width() - 3, ruler->height() / 2);
    QTest::mousePress(ruler, Qt::LeftButton, {}, left);
    deliver();
    EXPECT_TRUE(toolStatusIsRulerVisible(tools)) << "hidden during the drag";
    QTest::mouseMove(ruler, right);
    deliver();
    // Read before the release: the size must be stored while the drag is still going on.
    EXPECT_GT(prefsGetRulerSize(), 1.5);
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, right);
    deliver();
    EXPECT_FALSE(toolStatusIsRulerVisible(tools));

    // From here the ruler is visible by choice, and no gesture on the slider may hide it.
    toolStatusToggleRuler(tools);
    // The drag left the size above 1.5, so Home has a way to go, and Right then has room to step
    // up from the lowest value.
    for (int key : {Qt::Key_Home, Qt::Key_Right}) {
        ruler->setFocus();
        QTest::keyClick(ruler, Qt::Key(key));
        deliver();
        EXPECT_TRUE(toolStatusIsRulerVisible(tools)) << key;
    }
    // A press and release on one point, with no move between them, must also leave the ruler
    // visible.
    QTest::mousePress(ruler, Qt::LeftButton, {}, left);
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, left);
    deliver();
    EXPECT_TRUE(toolStatusIsRulerVisible(tools));
    EXPECT_DOUBLE_EQ(prefsGetRulerSize(), 1);
}

TEST_F(PreferencesFixture, TheReportAlertNamesTheSupportAddress) {
    // Has to exist before the press: its timer finds the modal message box, records its texts and
    // accepts it, so the box does not wait for a person.
    vexotest::AlertAnswers answers;
    press(&prefsPanel()->reportItem->head);
    ASSERT_EQ(answers.alerts.size(), 1u);
    const std::string& alert = answers.alerts[0];
    EXPECT_NE(alert.find(l10nGetText(TEXT_REPORT_TRANSLATIONS_TITLE)), std::string::npos) << alert;
    EXPECT_NE(alert.find(aboutSupportMail), std::string::npos) << alert;
    std::string message = l10nGetText(TEXT_REPORT_TRANSLATIONS_MESSAGE);
    // Only the first 20 bytes are looked for, so whatever the alert inserts further on does not
    // matter. A cut through a multi-byte character does no harm, as the search compares bytes.
    EXPECT_NE(alert.find(message.substr(0, 20)), std::string::npos) << alert;
}

// Every language item stores its code in the select's own order; "Same as System" stores 0
// and the system's order holds again. The panels then show the texts of that language, the
// about panel's name is kept.
TEST_F(PreferencesFixture, LanguagesStoreTheirCodesAndRelabelThePanels) {
    // Must follow the order of the panel's languageItems and have an entry for each index below
    // PREFERENCES_LANGUAGE_COUNT.
    const char* codes[] = {"dan", "deu", "eng", "spa", "fra", "hin", "jpn", "zho"};
    for (int32_t i = 0; i < PREFERENCES_LANGUAGE_COUNT; ++i) {
        SCOPED_TRACE(codes[i]);
        press(&prefsPanel()->languageItems[i]->head);
        EXPECT_EQ(prefsGetPreferredLanguage(), ovGetLanguageCode(codes[i]));
        struct Shown {
            OvLabel* label;
            int32_t text;
        };
        // The expected texts are fetched after the press, so they are in the language just chosen.
        // The about panel is not on show in this mode, but its label must have changed too.
        for (Shown s : {Shown{prefsPanel()->titleLabel, TEXT_PREFERENCES},
                        Shown{prefsPanel()->tabLabel, TEXT_TAB_REPLACED_WITH},
                        Shown{palette()->aboutPanel->titleLabel, TEXT_ABOUT_AND_HELP}}) {
            auto* widget = static_cast<QObject*>(ovGetUIElementNativePtr(&s.label->head));
            // Reads the text as a Qt property, which works without knowing the widget's class. The
            // label may contain more than the text itself.
            EXPECT_NE(widget->property("text").toString().toStdString().find(l10nGetText(s.text)),
                      std::string::npos);
        }
        EXPECT_STREQ(prefsPanel()->doneButton->text, l10nGetText(TEXT_DONE));
        auto* select = dynamic_cast<QComboBox*>(
            static_cast<QObject*>(ovGetUIElementNativePtr(&prefsPanel()->languageSelect->head)));
        ASSERT_NE(select, nullptr);
        // Two entries come before the first language in the select: dan, with i 0, is at index 2
        // and jpn, with i 6, at index 8.
        EXPECT_EQ(select->currentIndex(), 2 + i);
    }
    press(&prefsPanel()->systemLanguageItem->head);
    EXPECT_EQ(prefsGetPreferredLanguage(), 0u);
}

} // namespace
