// Screenshots of the palette's message, preferences and symbol-editor panels in the running
// program against committed references (tests/data/panels/): new document, busy, about,
// preferences and symbol editor at the three sizes in the light look and preferences and
// symbol editor dark; the preferences in Hindi, Japanese and Chinese, whose glyphs must all
// be there (a missing one draws as a box, which the reference does not have).
// VEXO_WRITE_REFERENCES=1 writes the pictures as references for a person to look at.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QStyleHints>
#include <QWidget>

#include <string>

#include "app/panels/preferences_panel.h"
#include "editor/tool_status.h"
#include "editor/work_status.h"
#include "foundation/translator.h"
#include "tests/app/panels/program_fixture.h"
#include "tests/support/image_compare.h"
#include "tests/support/settled_grab.h"
#include "toolkit/radio.h"
#include "toolkit/window.h"

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::ProgramEnvironment(0));

using vexotest::activeView;
using vexotest::app;
using vexotest::deliver;
using vexotest::palette;

// A steady caret: a blinking one would make the pictures depend on the moment.
struct Screenshots : ::testing::Test {
    void SetUp() override {
        ASSERT_NE(activeView(), nullptr) << "the program made no document";
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        prefsSetPreferredLanguage(ovGetLanguageCode("eng"));
        toolStatusSetQuickSymbolId(activeView()->toolStatus, 3);
        deliver();
    }
    void TearDown() override {
        look(1, 0);
        documentViewSetMode(activeView(), WORK_STATUS_TOOLS);
        deliver();
    }
    // Through the preferences panel's radios, as the user chooses them.
    static void look(uint32_t size, uint32_t appearance) {
        PreferencesPanel* panel = palette()->preferencesPanel;
        OvRadio* sizes[] = {panel->smallRadio, panel->mediumRadio, panel->largeRadio};
        OvRadio* looks[] = {panel->lightRadio, panel->darkRadio, panel->systemRadio};
        ovDispatchUICommand(&looks[appearance]->head, OV_UI_PRESSED);
        ovDispatchUICommand(&sizes[size]->head, OV_UI_PRESSED);
        deliver();
    }
    static QImage grab(const std::string& name) {
        deliver();
        auto* window = static_cast<QWidget*>(
            static_cast<QObject*>(ovGetUIElementNativePtr(&palette()->window->head)));
        return vexotest::renderSettled(window, name);
    }
    // Brings up the panel of the mode, takes its picture and goes back to the tools.
    static void shoot(int32_t mode, const std::string& name) {
        SCOPED_TRACE(name);
        DocumentView* active = activeView();
        switch (mode) {
        case 0:
            appSetActiveView(app(), nullptr);
            appShellSetIdle();
            paletteWindowUpdate(palette());
            break;
        case 1:
            appShellSetBusyText("Saving Document ...");
            paletteWindowUpdate(palette());
            break;
        case 2: appShowAbout(); break;
        case 5: appShowPreferences(); break;
        case 7: appShowSymbolEditor(); break;
        }
        if (mode >= 2) deliver();
        EXPECT_EQ(palette()->mode, mode);
        vexotest::compareWithReference(grab(name), "panels/" + name);
        if (mode <= 1) {
            appSetActiveView(app(), active);
            appShellSetReady();
        }
        documentViewSetMode(active, WORK_STATUS_TOOLS);
        deliver();
    }
};

TEST_F(Screenshots, EveryPanelAtEverySizeLightAndDark) {
    for (uint32_t size : {0u, 1u, 2u}) {
        look(size, 0);
        for (int32_t mode : {0, 1, 2, 5, 7})
            shoot(mode, "mode" + std::to_string(mode) + "_size" + std::to_string(size) + "_light");
    }
    look(1, 1);
    for (int32_t mode : {5, 7})
        shoot(mode, "mode" + std::to_string(mode) + "_size1_dark");
}

TEST_F(Screenshots, PreferencesInHindiJapaneseAndChinese) {
    look(1, 0);
    for (const char* code : {"hin", "jpn", "zho"}) {
        prefsSetPreferredLanguage(ovGetLanguageCode(code));
        deliver();
        shoot(5, std::string("mode5_size1_") + code);
    }
    prefsSetPreferredLanguage(ovGetLanguageCode("eng"));
    deliver();
}

} // namespace
