// The application's settings: registration fills and repairs the store, getters and
// registration agree on every key, and the publishing setters announce real changes only.
#include <gtest/gtest.h>

#include <QSettings>

#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "foundation/translator.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/app_topic.h"
#include "tests/support/test_support.h"
#include "toolkit/preferences.h"

namespace {

// A store of its own and one notifier for the whole program: the topic id is registered
// once per process.
struct AppEnvironment : ::testing::Environment {
    void SetUp() override {
        // QSettings derives its file location from XDG_CONFIG_HOME on Linux, so the variable must
        // be set before anything opens the store. Set later, the tests would clear and rewrite the
        // settings of the user who runs them.
        setenv("XDG_CONFIG_HOME", (vexotest::scratchDir() + "/config").c_str(), 1);
        notifier = ovNewNotifier();
        ovSetCurrentNotifier(notifier);
    }
    void TearDown() override { ovDeleteNotifier(notifier); }
    OvNotifier* notifier = nullptr;
};
const auto* environment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

QSettings* store() {
    return reinterpret_cast<QSettings*>(ovGetPreferencesStore());
}

// Every test starts from an empty store.
struct AppPreferences : ::testing::Test {
    void SetUp() override {
        store()->clear();
        store()->sync();
    }
};

// Takes ownership of the string. The bytes belong to the string object, so they are copied before
// it is deleted; the caller must not use or delete the argument afterwards.
std::string text(OvString* string) {
    std::string out = ovGetStringUTF8Pointer(string);
    ovDelete(string);
    return out;
}

// Every getter, as a double, with the default the key is registered with.
struct Getter {
    const char* key;
    std::function<double()> get;
    double defaultValue;
};
// One entry for each registered key except lastOpenedVersion, which is a string and is checked on
// its own. A new setting needs an entry here and a higher count in the tests below.
const std::vector<Getter> getters = {
    {"preferredLanguage", [] { return double(prefsGetPreferredLanguage()); }, 0},
    {"flipScrollNavigation", [] { return double(prefsGetFlipScrollNavigation()); }, 0},
    {"scrollSpeed", [] { return prefsGetScrollSpeed(); }, 1},
    {"flipScrollZoom", [] { return double(prefsGetFlipScrollZoom()); }, 0},
    {"tabToSpacesCount", [] { return double(prefsGetTabToSpacesCount()); }, 4},
    {"toolsAppearance", [] { return double(prefsGetToolsAppearance()); }, 1},
    {"toolsSize", [] { return double(prefsGetToolsSize()); }, 1},
    {"autoCloseTools", [] { return double(prefsGetAutoCloseTools()); }, 0},
    {"toolTipsVisible", [] { return double(prefsGetToolTipsVisible()); }, 1},
    {"colorValuesVisible", [] { return double(prefsGetColorValuesVisible()); }, 0},
    {"colorValuesInCMYK", [] { return double(prefsGetColorValuesInCMYK()); }, 0},
    {"graphicsEngine", [] { return double(prefsGetGraphicsEngine()); }, 1},
    {"rulerSize", [] { return prefsGetRulerSize(); }, 1.5},
    {"gridOpacity", [] { return prefsGetGridOpacity(); }, 0.3},
    {"currentTool", [] { return double(prefsGetCurrentTool()); }, 2},
    {"gridVisible", [] { return double(prefsGetGridVisible()); }, 1},
    {"rulerVisible", [] { return double(prefsGetRulerVisible()); }, 0},
    {"crosshairVisible", [] { return double(prefsGetCrosshairVisible()); }, 0},
    {"gridSubdivisionsVisible", [] { return double(prefsGetGridSubdivisionsVisible()); }, 1},
    {"gridSubdivisionsCount", [] { return double(prefsGetGridSubdivisionsCount()); }, 10},
    {"gridSpacing", [] { return prefsGetGridSpacing(); }, 9},
    {"gridSpacingUnit", [] { return double(prefsGetGridSpacingUnit()); }, 0},
    {"gridLinesWidth", [] { return prefsGetGridLinesWidth(); }, 1},
    {"gridLinesWidthUnit", [] { return double(prefsGetGridLinesWidthUnit()); }, 0},
    {"pageBoundariesVisible", [] { return double(prefsGetPageBoundariesVisible()); }, 0},
    {"exportFormat", [] { return double(prefsGetExportFormat()); }, 3},
    {"exportMargin", [] { return prefsGetExportMargin(); }, 0.5},
    {"exportPaddingX", [] { return prefsGetExportPaddingX(); }, 2.5},
    {"exportPaddingY", [] { return prefsGetExportPaddingY(); }, 1.5},
    {"exportUsePaddingSymmetry", [] { return double(prefsGetExportUsePaddingSymmetry()); }, 1},
    {"exportFont", [] { return double(prefsGetExportFont()); }, 1},
    {"exportCompressHeight", [] { return double(prefsGetExportCompressHeight()); }, 1},
    {"exportAddCommentSymbols", [] { return double(prefsGetExportAddCommentSymbols()); }, 0},
    {"exportCommentType", [] { return double(prefsGetExportCommentType()); }, 1},
    {"exportBorderVisible", [] { return double(prefsGetExportBorderVisible()); }, 1},
    {"exportGridVisible", [] { return double(prefsGetExportGridVisible()); }, 1},
    {"exportUseCMYK", [] { return double(prefsGetExportUseCMYK()); }, 1},
    {"exportPagination", [] { return double(prefsGetExportPagination()); }, 0},
};

TEST_F(AppPreferences, RegistrationWritesEveryKeyAndTheGettersReadThem) {
    prefsRegisterAll();
    QStringList keys = store()->allKeys();
    EXPECT_EQ(keys.size(), 39) << keys.join(", ").toStdString();
    EXPECT_EQ(text(prefsGetLastOpenedVersion()), "0");
    ASSERT_EQ(getters.size(), 38u);
    for (const auto& g : getters) {
        // The key is looked up in the store as well as through the getter, because a getter could
        // return the right default for a key that registration never wrote or wrote under another
        // name.
        EXPECT_TRUE(keys.contains(g.key)) << g.key;
        EXPECT_EQ(g.get(), g.defaultValue) << g.key;
    }
}

TEST_F(AppPreferences, GroupRegistrationsCoverTheirKeysOnly) {
    struct Group {
        void (*registerGroup)();
        int keys;
        // The first and last key stand for the group; together with the exact count they make it
        // likely that the right keys were written, without repeating the whole list. The first
        // also names the group in failure messages.
        const char* first;
        const char* last;
    } groups[] = {{prefsRegisterApp, 15, "lastOpenedVersion", "gridOpacity"},
                  {prefsRegisterView, 4, "currentTool", "crosshairVisible"},
                  {prefsRegisterGrid, 7, "gridSubdivisionsVisible", "pageBoundariesVisible"},
                  {prefsRegisterExport, 13, "exportFormat", "exportPagination"}};
    for (const auto& g : groups) {
        // Without this the keys of the groups before would still be counted: the second group
        // would find 19 instead of 4.
        store()->clear();
        g.registerGroup();
        QStringList keys = store()->allKeys();
        EXPECT_EQ(keys.size(), g.keys) << g.first;
        EXPECT_TRUE(keys.contains(g.first) && keys.contains(g.last)) << g.first;
    }
}

TEST_F(AppPreferences, RegistrationRepairsMissingOutOfRangeAndUnparsableValues) {
    struct Case {
        // Names the case in failure messages and is never used for access, so it can carry a
        // remark, as in "scrollSpeed at its minimum". The real key stands inside the store
        // function.
        const char* key;
        std::function<void()> store; // what an earlier run or another writer left
        // Usually the public getter. The flipScrollZoom case reads the raw value instead, since it
        // checks that registration leaves a stored 5 untouched.
        std::function<double()> get;
        // Either the stored value, when it is within range, or the registered default. The limits
        // themselves are allowed: 0.25 and 15.2 are kept, while a scrollSpeed of 0.1 becomes 1 and
        // a gridSpacing of 15.3 becomes 9.
        double expected;
    } cases[] = {
        {"toolsSize", [] { ovSetPreferencesEnum("toolsSize", 7); },
         [] { return double(prefsGetToolsSize()); }, 1},
        {"toolsAppearance", [] { ovSetPreferencesEnum("toolsAppearance", 2); },
         [] { return double(prefsGetToolsAppearance()); }, 2},
        {"scrollSpeed", [] { ovSetPreferencesDouble("scrollSpeed", 0.1); },
         [] { return prefsGetScrollSpeed(); }, 1},
        {"scrollSpeed at its minimum", [] { ovSetPreferencesDouble("scrollSpeed", 0.25); },
         [] { return prefsGetScrollSpeed(); }, 0.25},
        {"tabToSpacesCount zero", [] { ovSetPreferencesInt("tabToSpacesCount", 0); },
         [] { return double(prefsGetTabToSpacesCount()); }, 0},
        {"tabToSpacesCount 33", [] { ovSetPreferencesInt("tabToSpacesCount", 33); },
         [] { return double(prefsGetTabToSpacesCount()); }, 4},
        {"gridSubdivisionsCount 1", [] { ovSetPreferencesInt("gridSubdivisionsCount", 1); },
         [] { return double(prefsGetGridSubdivisionsCount()); }, 10},
        {"gridSubdivisionsCount text",
         [] {
             OvString* s = ovNewStringWithFormat("ten");
             ovWritePreferencesStringRaw("gridSubdivisionsCount", s);
             ovDelete(s);
         },
         [] { return double(prefsGetGridSubdivisionsCount()); }, 10},
        {"gridSpacing at its maximum", [] { ovSetPreferencesDouble("gridSpacing", 15.2); },
         [] { return prefsGetGridSpacing(); }, 15.2},
        {"gridSpacing above", [] { ovSetPreferencesDouble("gridSpacing", 15.3); },
         [] { return prefsGetGridSpacing(); }, 9},
        {"exportMargin zero", [] { ovSetPreferencesDouble("exportMargin", 0.0); },
         [] { return prefsGetExportMargin(); }, 0},
        {"exportPaddingY text",
         [] {
             OvString* s = ovNewStringWithFormat("2,5");
             // A decimal comma does not make a number here: the result is the default 1.5, neither
             // 2.5 nor a truncated 2.
             ovWritePreferencesStringRaw("exportPaddingY", s);
             ovDelete(s);
         },
         [] { return prefsGetExportPaddingY(); }, 1.5},
        {"currentTool 11", [] { ovSetPreferencesEnum("currentTool", 11); },
         [] { return double(prefsGetCurrentTool()); }, 2},
        {"preferredLanguage negative", [] { ovSetPreferencesInt("preferredLanguage", -5); },
         [] { return double(prefsGetPreferredLanguage()); }, 0},
        {"preferredLanguage deu",
         [] { ovSetPreferencesInt("preferredLanguage", ovPackLanguageCode("deu")); },
         [] { return double(prefsGetPreferredLanguage()); }, double(ovPackLanguageCode("deu"))},
        {"flipScrollZoom foreign 5", [] { ovWritePreferencesBoolRaw("flipScrollZoom", 5); },
         [] { return double(ovReadPreferencesBoolRaw("flipScrollZoom")); }, 5},
        {"exportUseCMYK false", [] { ovSetPreferencesBool("exportUseCMYK", false); },
         [] { return double(prefsGetExportUseCMYK()); }, 0},
    };
    for (const auto& c : cases) {
        // The order matters: the value is planted in an empty store and registration runs after
        // it, so the getter sees what registration made of it. Registering first would leave the
        // planted value unexamined.
        store()->clear();
        c.store();
        prefsRegisterAll();
        EXPECT_EQ(c.get(), c.expected) << c.key;
        // Also guards the table itself: a misspelt key in a store function would stay behind as a
        // fortieth key.
        EXPECT_EQ(store()->allKeys().size(), 39) << c.key;
    }
    store()->clear();
    prefsSetLastOpenedVersion("1.0.0");
    prefsRegisterAll();
    EXPECT_EQ(text(prefsGetLastOpenedVersion()), "1.0.0");
}

// ---------------------------------------------------------------------------------------
// Publishing.

std::vector<std::string> messages;
// Only the address of this byte matters: it gives the tests a sender they can recognise without
// creating an App. Nothing may be read through fakeApp.
char fakeAppRecord;
App* const fakeApp = reinterpret_cast<App*>(&fakeAppRecord);
// One receiver per message number, so that the log can name the message.
char receivers[APP_MESSAGE_COUNT];

void recordMessage(OvMessage m) {
    // The distance from the start of the array is the message number: a message to &receivers[2]
    // is logged as 2, and with the fake app as sender the entry reads "2@app".
    std::string entry = std::to_string(static_cast<char*>(m.receiver) - receivers);
    entry += m.object == fakeApp ? "@app" : (m.object ? "@?" : "@none");
    messages.push_back(entry);
}

struct Publishing : AppPreferences {
    void SetUp() override {
        AppPreferences::SetUp();
        // Registration comes first so that the setters compare against the defaults, which the
        // tests rely on when they set a default value and expect silence.
        prefsRegisterAll();
        for (uint64_t message = 0; message < APP_MESSAGE_COUNT; message++)
            ovSubscribe(nullptr, appTopic(), message, &receivers[message], recordMessage);
        messages.clear();
        appTopicSetSender(fakeApp);
    }
    void TearDown() override {
        // The sender and the notifier outlive the test. Without the unsubscription below, the
        // receivers would still be subscribed when the next SetUp subscribes them again.
        appTopicSetSender(nullptr);
        for (char& receiver : receivers)
            ovUnsubscribeReceiver(&receiver);
    }
    std::vector<std::string> delivered() {
        // Runs the notifier so that posted messages still waiting are handed to recordMessage,
        // then empties the log. Each call therefore reports only what was announced since the one
        // before.
        ovRunNotifier();
        std::vector<std::string> out = messages;
        messages.clear();
        return out;
    }
};

using Messages = std::vector<std::string>;

TEST_F(Publishing, DoublesAnnounceOnlyAChange) {
    prefsSetGridOpacity(0.3);
    EXPECT_EQ(delivered(), Messages{});
    prefsSetGridOpacity(0.5);
    EXPECT_EQ(delivered(), Messages{"2@app"});
    EXPECT_EQ(prefsGetGridOpacity(), 0.5);
    prefsSetRulerSize(1.5);
    prefsSetRulerSize(2.0);
    // Two calls but one message: 1.5 is the default of rulerSize, so only the step to 2.0 counts
    // as a change.
    EXPECT_EQ(delivered(), Messages{"2@app"});
}

TEST_F(Publishing, SizeAndEngineWaitForTheApp) {
    // Without a sender the size and engine setters store their value but announce nothing, while
    // the appearance setter announces with a null sender, which the log shows as "1@none".
    appTopicSetSender(nullptr);
    prefsSetToolsSize(2);
    prefsSetGraphicsEngine(0);
    prefsSetToolsAppearance(0);
    EXPECT_EQ(delivered(), Messages{"1@none"});
    EXPECT_EQ(prefsGetToolsSize(), 2u);
    EXPECT_EQ(prefsGetGraphicsEngine(), 0u);

    // The calls above left size 2, engine 0 and appearance 0 in the store, so two of the five
    // calls below repeat the stored value. The other three are logged in call order: size as 1,
    // engine as 0, appearance as 1.
    appTopicSetSender(fakeApp);
    prefsSetToolsSize(2); // unchanged
    prefsSetToolsSize(0);
    prefsSetGraphicsEngine(1);
    prefsSetToolsAppearance(0); // unchanged
    prefsSetToolsAppearance(2);
    EXPECT_EQ(delivered(), (Messages{"1@app", "0@app", "1@app"}));
}

TEST_F(Publishing, OtherSettersStoreSilently) {
    prefsSetScrollSpeed(2.0);
    // A toggle returns the new value: flipScrollNavigation goes from its default 0 to true,
    // toolTipsVisible from 1 to false.
    EXPECT_TRUE(prefsToggleFlipScrollNavigation());
    EXPECT_FALSE(prefsToggleToolTipsVisible());
    prefsSetGridSpacing(12.0);
    prefsSetExportFormat(0);
    prefsSetCurrentTool(9);
    EXPECT_EQ(delivered(), Messages{});
    EXPECT_EQ(prefsGetScrollSpeed(), 2.0);
    EXPECT_TRUE(prefsGetFlipScrollNavigation());
    EXPECT_FALSE(prefsGetToolTipsVisible());
    EXPECT_EQ(prefsGetCurrentTool(), 9u);
}

std::string frontLanguage() {
    OvList* list = &ovGetTranslator()->preferredLanguages;
    OvListIterator it;
    ovInitListIterator(&it, list);
    if (!ovIterateListForward(&it)) return "";
    OvLanguageCode code = *static_cast<OvLanguageCode*>(ovGetListCurrent(&it));
    std::string name;
    // A code holds three letters, one per byte, the first in the highest: 0x646575 gives 'd' at
    // shift 16, 'e' at shift 8 and 'u' at shift 0.
    for (int shift = 16; shift >= 0; shift -= 8)
        name += static_cast<char>((code >> shift) & 0xFF);
    return name;
}

TEST_F(Publishing, PreferredLanguageGoesInFrontOfTheSystemLanguages) {
    // These variables take precedence over LANG in the usual locale lookup, so values inherited
    // from the machine would hide the German set below.
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "de_DE.UTF-8", 1);
    ovStartTranslator();
    ovRegisterTranslatorGroup();
    // Danish is inserted first, yet the first step expects "deu" in front: the order must come
    // from the system language, not from the order of insertion.
    for (const char* code : {"dan", "deu", "eng"})
        ovSetTranslatorInsertLanguage(ovPackLanguageCode(code));

    // The steps build on each other: each one starts from the language the step before stored, so
    // reordering them changes which messages are expected.
    struct Step {
        const char* code; // null: follow the system (0)
        const char* front;
        Messages expected;
    } steps[] = {
        {nullptr, "deu", {}},        // already 0: nothing announced, system order
        {"dan", "dan", {"3@app"}},   // a language chosen: announced
        {"dan", "dan", {}},          // unchanged: registered again, not announced
        {"eng", "eng", {"3@app"}},   // another one: announced
        {nullptr, "deu", {"3@app"}}, // back to the system's first language
    };
    for (const auto& s : steps) {
        OvLanguageCode code = s.code ? ovPackLanguageCode(s.code) : 0;
        prefsSetPreferredLanguage(code);
        EXPECT_EQ(prefsGetPreferredLanguage(), code);
        EXPECT_EQ(frontLanguage(), s.front) << (s.code ? s.code : "0");
        EXPECT_EQ(delivered(), s.expected) << (s.code ? s.code : "0");
    }
    ovStopTranslator();
}

} // namespace
