// The system's preferred languages: read from the environment as gettext reads it and put
// in front of the languages that were registered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/translator.h"
#include "toolkit/preferred_languages.h"

namespace {

std::string codeName(OvLanguageCode code) {
    std::string name;
    for (int shift = 16; shift >= 0; shift -= 8)
        if (char c = static_cast<char>((code >> shift) & 0xFF)) name += c;
    return name;
}

// The preference list as one string: "deu dan eng".
std::string preferenceList() {
    std::string out;
    OvListIterator it;
    ovInitListIterator(&it, &ovGetTranslator()->preferredLanguages);
    while (ovIterateListForward(&it)) {
        if (!out.empty()) out += ' ';
        out += codeName(*static_cast<OvLanguageCode*>(ovGetListCurrent(&it)));
    }
    return out;
}

// A translator with dan, deu, eng, fra registered in that order.
struct PreferredLanguages : ::testing::Test {
    void SetUp() override {
        ovStartTranslator();
        ovRegisterTranslatorGroup();
        for (const char* code : {"dan", "deu", "eng", "fra"})
            ovSetTranslatorInsertLanguage(ovPackLanguageCode(code));
    }
    void TearDown() override { ovStopTranslator(); }
};

TEST_F(PreferredLanguages, FromTheEnvironmentValues) {
    struct Case {
        OvLocaleEnvironment env; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        const char* list;
    } cases[] = {
        // Nothing set is the C locale: English, the language of untranslated messages.
        {{nullptr, nullptr, nullptr, nullptr}, "eng dan deu fra"},
        {{nullptr, nullptr, nullptr, "de_DE.UTF-8"}, "deu dan eng fra"},
        {{nullptr, nullptr, nullptr, "da_DK.UTF-8"}, "dan deu eng fra"},
        {{nullptr, nullptr, nullptr, "hi_IN"}, "hin dan deu eng fra"},
        // The first set of LC_ALL, LC_MESSAGES, LANG; empty values count as unset.
        {{nullptr, "fr_FR", "de_DE", "da_DK"}, "fra dan deu eng"},
        {{nullptr, nullptr, "de_DE", "fr_FR"}, "deu dan eng fra"},
        {{nullptr, "", "", "fr_FR"}, "fra dan deu eng"},
        // LANGUAGE lists in order of preference and replaces the locale...
        {{"en:de", nullptr, nullptr, "fr_FR.UTF-8"}, "eng deu dan fra"},
        {{"de_CH::fr:de", nullptr, nullptr, "en_US"}, "deu fra dan eng"},
        {{"ja:fr", nullptr, nullptr, "en_US"}, "jpn fra dan deu eng"},
        // ...but only while the locale is not C.
        {{"fr", nullptr, nullptr, nullptr}, "eng dan deu fra"},
        {{"fr", "C", nullptr, "de_DE"}, "eng dan deu fra"},
        {{"fr", nullptr, nullptr, "POSIX"}, "eng dan deu fra"},
        {{"fr", nullptr, nullptr, "C.UTF-8"}, "fra dan deu eng"},
        // An empty LANGUAGE, or one of colons only, is unset.
        {{"", nullptr, nullptr, "de_DE"}, "deu dan eng fra"},
        {{"::", nullptr, nullptr, "da_DK"}, "dan deu eng fra"},
        // Swiss German picks German; other languages without texts stand in front.
        {{"gsw:en", nullptr, nullptr, "de_CH"}, "deu eng dan fra"},
        {{nullptr, nullptr, nullptr, "ko_KR"}, "eng dan deu fra"},
        {{"kor:de", nullptr, nullptr, "ko_KR"}, "kor deu dan eng fra"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        auto show = [](const char* v) { return v ? '"' + std::string(v) + '"' : std::string("-"); };
        SCOPED_TRACE("LANGUAGE " + show(c.env.language) + " LC_ALL " + show(c.env.lcAll) +
                     " LC_MESSAGES " + show(c.env.lcMessages) + " LANG " + show(c.env.lang));
        ovRegisterPreferredLanguagesFrom(&c.env);
        EXPECT_EQ(preferenceList(), c.list);
    }
}

TEST_F(PreferredLanguages, RegisteringAgainKeepsOneEntryEach) {
    // Run again after a change of setting or locale: entries move, none is added twice.
    OvLocaleEnvironment env = {"en:de", nullptr, nullptr, "en_US"};
    ovRegisterPreferredLanguagesFrom(&env);
    ovSetTranslatorLanguagePreference(ovPackLanguageCode("fra"));
    EXPECT_EQ(preferenceList(), "fra eng deu dan");
    ovRegisterPreferredLanguagesFrom(&env);
    EXPECT_EQ(preferenceList(), "eng deu fra dan");
}

TEST_F(PreferredLanguages, ReadsTheProcessEnvironment) {
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[4];
    bool wasSet[4];
    for (int i = 0; i < 4; i++) {
        const char* value = std::getenv(names[i]);
        wasSet[i] = value != nullptr;
        saved[i] = value ? value : "";
    }
    setenv("LANGUAGE", "fr:da", 1);
    unsetenv("LC_ALL");
    setenv("LC_MESSAGES", "de_DE.UTF-8", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    OvLocaleEnvironment env = ovGetLocaleEnvironment();
    EXPECT_STREQ(env.language, "fr:da");
    EXPECT_EQ(env.lcAll, nullptr);
    EXPECT_STREQ(env.lcMessages, "de_DE.UTF-8");
    EXPECT_STREQ(env.lang, "en_US.UTF-8");
    ovRegisterPreferredLanguages();
    EXPECT_EQ(preferenceList(), "fra dan deu eng");
    for (int i = 0; i < 4; i++) {
        if (wasSet[i])
            setenv(names[i], saved[i].c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

} // namespace
