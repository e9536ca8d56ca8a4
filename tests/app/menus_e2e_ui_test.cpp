// The menus from the keyboard in the real program: on an X server of the test's own with
// openbox, keys from xdotool, Alt with a menu's letter and F10 open a menu, whose item's
// letter then runs the item, in Latin and other scripts alike. What the item did (a new
// document window, the window closed) shows that the menu was open and had the keys.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "foundation/runtime.h"
#include "foundation/translator.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_text_table.h"
#include "prefs_texts/text_ids.h"
#include "tests/support/child_process.h"
#include "tests/support/own_display.h"
#include "tests/support/program_driver.h"
#include "tests/support/test_support.h"
#include "toolkit/preferences.h"

namespace {

using namespace std::chrono_literals;
using vexotest::xdotool;

// Stores the language named by VEXO_E2E_LANGUAGE in the configuration the child was given.
VEXO_CHILD_SCENARIO(SetLanguagePreference) {
    ovStartRuntime();
    prefsRegisterAll();
    // Stored as the preferences panel stores it; no translator runs in this child.
    ovSetPreferencesInt("preferredLanguage", ovGetLanguageCode(std::getenv("VEXO_E2E_LANGUAGE")));
    ovStopRuntime();
    return 0;
}

// The title of untitled document `number` in the language, as a whole-title pattern.
std::string untitledTitle(const std::string& language, int number) {
    for (uint64_t i = 0; i < l10nLanguageCount; i++) {
        if (language != l10nLanguageTable[i].code) continue;
        for (uint64_t k = 0; k < l10nLanguageTable[i].count; k++)
            if (l10nLanguageTable[i].texts[k].id == TEXT_UNTITLED_NUMBERED) {
                char title[128];
                std::snprintf(title, sizeof title, l10nLanguageTable[i].texts[k].text, number);
                return title;
            }
    }
    return "";
}

// The visible windows of the process: its document windows, the palette, an open menu.
int visibleWindows(pid_t pid) {
    std::string list = xdotool("search --onlyvisible --pid " + std::to_string(pid));
    int count = 0;
    for (char c : list + "\n")
        if (c == '\n') count++;
    return list.empty() ? 0 : count;
}

struct Case {
    const char* language;
    const char* open; // the keys that open the menu
    const char* item; // the item's letter
    bool newWindow;   // the item makes document 2; otherwise it closes document 1
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.language << ": " << c.open << " then " << c.item;
}

class MenusFromTheKeyboard : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { ok = display.startForProgram(&why); }
    static void TearDownTestSuite() { display.stop(); }

    static inline vexotest::OwnDisplay display;
    static inline bool ok = false;
    static inline std::string why;
};

TEST_P(MenusFromTheKeyboard, OpenAndChoose) {
    ASSERT_TRUE(ok) << why;
    const Case& c = GetParam();
    std::string config = vexotest::freshCaseFolder("");
    auto stored = vexotest::runChildScenario(
        "SetLanguagePreference",
        {"XDG_CONFIG_HOME=" + config, std::string("VEXO_E2E_LANGUAGE=") + c.language});
    ASSERT_EQ(stored.status, 0) << stored.errors;

    vexotest::Program program(config, {});
    ASSERT_TRUE(program.started());
    const std::string first = untitledTitle(c.language, 1);
    ASSERT_FALSE(first.empty());
    std::string window = vexotest::waitForWindow(first);
    ASSERT_FALSE(window.empty()) << "the window \"" << first << "\" did not open";
    ASSERT_TRUE(vexotest::activateWindow(window)) << "the window never got the focus";

    int before = visibleWindows(program.pid());
    xdotool(std::string("key --clearmodifiers ") + c.open);
    EXPECT_TRUE(vexotest::waitUntil([&] { return visibleWindows(program.pid()) > before; }))
        << c.open << " opened no menu";
    xdotool(std::string("key --clearmodifiers ") + c.item);
    if (c.newWindow) {
        const std::string second = untitledTitle(c.language, 2);
        EXPECT_FALSE(vexotest::waitForWindow(second).empty())
            << c.open << " then " << c.item << " made no \"" << second << "\"";
    } else {
        EXPECT_TRUE(vexotest::waitUntil([&] { return vexotest::windowsNamed(first).empty(); }))
            << c.open << " then " << c.item << " left \"" << first << "\" open";
    }
    if (c.newWindow) { // with no document window left, the program stays for the palette
        xdotool("key --clearmodifiers ctrl+q");
        EXPECT_EQ(program.wait(), 0) << "Ctrl+Q after the menu quits at once";
    }
    std::string errors = program.errors();
    for (const char* qt : {"QShortcut", "Ambiguous", "QMenu", "QAction"})
        EXPECT_EQ(errors.find(qt), std::string::npos) << errors;
}

// Alt with the menu's letter and F10 (the first menu), in English, German (whose File menu
// is "Datei"), Hindi and Japanese (letters shown after the title, from the English one).
INSTANTIATE_TEST_SUITE_P(
    Keys, MenusFromTheKeyboard,
    ::testing::Values(Case{"eng", "alt+f", "n", true}, Case{"eng", "F10", "n", true},
                      Case{"eng", "alt+f", "c", false}, Case{"deu", "alt+d", "n", true},
                      Case{"deu", "F10", "n", true}, Case{"jpn", "alt+f", "n", true},
                      Case{"hin", "F10", "n", true}, Case{"zho", "alt+f", "c", false}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name =
            std::string(info.param.language) + "_" + info.param.open + "_" + info.param.item;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

} // namespace
