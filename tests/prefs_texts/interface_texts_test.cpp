// The interface texts: which ids each language has, that translations keep the formats of
// the English texts, and the lookups after registration.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/translator.h"
#include "prefs_texts/interface_text_table.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/preferred_languages.h"

namespace {

// The table, the translator's list and this array must agree in order: the tests compare them
// position by position, so a new language goes in at the same place in each.
const char* const kRegistrationOrder[] = {"dan", "deu", "eng", "fra", "hin", "jpn", "spa", "zho"};

// Returns an empty map for an unknown code. When an id occurs twice the later text wins, so
// duplicates cannot be seen here; EveryLanguageHasItsIds finds them by count.
std::map<int32_t, std::string> textsOf(const char* code) {
    std::map<int32_t, std::string> out;
    for (uint64_t i = 0; i < l10nLanguageCount; i++)
        if (std::strcmp(l10nLanguageTable[i].code, code) == 0)
            for (uint64_t k = 0; k < l10nLanguageTable[i].count; k++)
                out[l10nLanguageTable[i].texts[k].id] = l10nLanguageTable[i].texts[k].text;
    return out;
}

// The ids a language other than English has.
std::set<int32_t> translatedIds(bool chinese) {
    std::set<int32_t> ids;
    // Inclusive ranges: 22 + 35 + 32 + 52 + 53 + 9 = 203 ids, the number expected for German, and
    // 202 for Chinese. The gaps are ids only English has, such as 23 and 24 with the key names
    // "Ctrl+" and "Alt+".
    const int32_t ranges[][2] = {{1, 22}, {26, 60}, {71, 102}, {111, 162}, {173, 225}, {248, 256}};
    for (const auto& r : ranges)
        for (int32_t id = r[0]; id <= r[1]; id++)
            ids.insert(id);
    if (chinese) ids.erase(102); // its request for corrections comes from another language
    return ids;
}

// The printf conversions of a text in order, as printf would consume arguments. A percent
// sign before a space or at the end is a literal percent ("85% Grey", "Gris 85 %"): our
// formats never use the space flag.
std::vector<std::string> conversions(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '%') continue;
        size_t k = i + 1;
        if (k < text.size() && text[k] == '%') {
            out.push_back("%%");
            i = k;
            continue;
        }
        // For "%-4.1f" this loop passes the '-', the next one the 4, the precision branch the ".1"
        // and the length loop nothing, which leaves 'f' as the conversion letter.
        while (k < text.size() && std::strchr("-+#0", text[k]))
            k++;
        while (k < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[k])) || text[k] == '*'))
            k++;
        if (k < text.size() && text[k] == '.') {
            k++;
            while (k < text.size() &&
                   (std::isdigit(static_cast<unsigned char>(text[k])) || text[k] == '*'))
                k++;
        }
        while (k < text.size() && std::strchr("hljztL", text[k]))
            k++;
        if (k < text.size() && std::strchr("diouxXeEfFgGaAcspn", text[k])) {
            // The whole specification is kept, so "%d" and "%lu" differ. Numbered arguments such
            // as "%1$s" stop at the '$' and are not recorded, so a translation cannot use them to
            // reorder arguments: it would not match an English "%s".
            out.push_back(text.substr(i, k + 1 - i));
            i = k;
        }
    }
    return out;
}

TEST(InterfaceTextTable, EveryLanguageHasItsIds) {
    // Must stop the test: the loop indexes kRegistrationOrder, which has eight entries, with the
    // table's index.
    ASSERT_EQ(l10nLanguageCount, 8u);
    for (uint64_t i = 0; i < l10nLanguageCount; i++) {
        const L10nLanguageTexts& language = l10nLanguageTable[i];
        EXPECT_STREQ(language.code, kRegistrationOrder[i]);
        std::set<int32_t> ids;
        for (uint64_t k = 0; k < language.count; k++) {
            ASSERT_NE(language.texts[k].text, nullptr);
            ids.insert(language.texts[k].id);
        }
        std::set<int32_t> expected;
        if (std::strcmp(language.code, "eng") == 0)
            for (int32_t id = 1; id <= TEXT_ID_LAST; id++)
                expected.insert(id);
        else
            expected = translatedIds(std::strcmp(language.code, "zho") == 0);
        EXPECT_EQ(ids, expected) << language.code;
        // The set swallows a repeated id while the count includes it: 204 entries for 203 ids
        // reveal a duplicate that the comparison of sets lets through.
        EXPECT_EQ(language.count, expected.size()) << language.code << ": an id given twice";
    }
    EXPECT_EQ(textsOf("deu").size(), 203u);
    EXPECT_EQ(textsOf("zho").size(), 202u);
    EXPECT_EQ(textsOf("eng").size(), 256u);
}

TEST(InterfaceTextTable, TranslationsKeepTheEnglishFormats) {
    auto english = textsOf("eng");
    // The parser itself, on the kinds of text the table holds.
    EXPECT_EQ(conversions("Welcome to %s Version %s"), (std::vector<std::string>{"%s", "%s"}));
    EXPECT_EQ(conversions("85% Grey"), std::vector<std::string>{});
    EXPECT_EQ(conversions("Gris 85 %"), std::vector<std::string>{});
    EXPECT_EQ(conversions("%-4.1f%% %lu"), (std::vector<std::string>{"%-4.1f", "%%", "%lu"}));
    EXPECT_EQ(conversions(english[26]), std::vector<std::string>{"%d"});
    for (const char* code : kRegistrationOrder)
        for (const auto& [id, text] : textsOf(code))
            EXPECT_EQ(conversions(text), conversions(english[id]))
                << code << " id " << id << ": \"" << text << '"';
}

TEST(InterfaceTextTable, LinuxAdaptationsAndAddresses) {
    auto english = textsOf("eng");
    const std::string help = english[1];
    ASSERT_EQ(help.rfind("https://", 0), 0u) << help;
    const std::string host = help.substr(0, help.find('/', 8));
    const std::map<std::string, std::string> paths = {
        {"dan", "/apps/vexograph/help/index.php"},
        {"deu", "/apps/vexograph/help/index.php"},
        {"hin", "/apps/vexograph/help/index.php"},
        {"eng", "/apps/vexograph/help/index_eng.php"},
        {"jpn", "/apps/vexograph/help/index_eng.php"},
        {"spa", "/apps/vexograph/help/index_eng.php"},
        {"zho", "/apps/vexograph/help/index_eng.php"},
        {"fra", "/apps/vexograph/help/index_fra.php"},
    };
    EXPECT_EQ(english[23], "Ctrl+");
    EXPECT_EQ(english[24], "Alt+");
    for (const char* code : kRegistrationOrder) {
        auto texts = textsOf(code);
        SCOPED_TRACE(code);
        EXPECT_EQ(texts[1], host + paths.at(code));
        EXPECT_EQ(texts[2], "");
        EXPECT_EQ(texts[130], "Vulkan");
        EXPECT_NE(texts[124].find("Alt"), std::string::npos) << texts[124];
        // Chinese has no text 102, and operator[] would insert an empty one and fail the check.
        if (texts.count(102)) {
            EXPECT_NE(texts[102].find(l10nSupportMailAddress), std::string::npos);
        }
        for (const auto& [id, text] : texts)
            for (const char* macOnly : {"⌘", "⌥", "macOS", "Metal", "{"})
                EXPECT_EQ(text.find(macOnly), std::string::npos) << "id " << id << ": " << text;
    }
    EXPECT_NE(std::strchr(l10nSupportMailAddress, '@'), nullptr);
}

// The translator with every interface text registered.
struct InterfaceTexts : ::testing::Test {
    void SetUp() override {
        ovStartTranslator();
        l10nRegisterAll();
    }
    void TearDown() override { ovStopTranslator(); }
    void systemLanguages(const char* list) {
        // The locale is given by hand instead of read from the process, so the result does not
        // depend on the machine. Calling this again within a test switches the system languages.
        OvLocaleEnvironment env = {list, nullptr, nullptr, "en_US.UTF-8"};
        ovRegisterPreferredLanguagesFrom(&env);
    }
};

TEST_F(InterfaceTexts, RegistrationOrderAndLookups) {
    std::vector<OvLanguageCode> list;
    OvListIterator it;
    ovInitListIterator(&it, &ovGetTranslator()->preferredLanguages);
    while (ovIterateListForward(&it))
        list.push_back(*static_cast<OvLanguageCode*>(ovGetListCurrent(&it)));
    std::vector<OvLanguageCode> expected;
    for (const char* code : kRegistrationOrder)
        expected.push_back(ovPackLanguageCode(code));
    EXPECT_EQ(list, expected);
    EXPECT_EQ(l10nTextGroup, 0);

    // Before any system language, Danish comes first and English fills in the rest.
    EXPECT_STREQ(l10nGetText(TEXT_MENU_UNDO), "Fortryd");
    // Ids missing from Danish are taken from a later language; this one exists only in English.
    EXPECT_STREQ(l10nGetText(TEXT_KEY_COMMAND), "Ctrl+");
    EXPECT_STREQ(l10nGetText(TEXT_READ_NO_CONTENTS), "No contents found for this file version.");
    // The ids just outside the valid range on both sides, and one far beyond, give a fixed text,
    // so callers get something printable instead of null.
    for (int32_t id : {0, -1, TEXT_ID_LAST + 1, 1000})
        EXPECT_STREQ(l10nGetText(id), "String not found") << id;
}

TEST_F(InterfaceTexts, SystemAndChosenLanguages) {
    systemLanguages("de");
    EXPECT_STREQ(l10nGetText(TEXT_KEY_COMMAND), "Ctrl+"); // English only
    EXPECT_STREQ(l10nGetText(TEXT_MENU_UNDO), "Rückgängig");

    // The chosen language goes in front of the system languages.
    ovSetTranslatorLanguagePreference(ovPackLanguageCode("fra"));
    char name[64];
    // The translated text is itself the format string, with one %d for the 3. This is why
    // TranslationsKeepTheEnglishFormats demands equal conversions: a differing one would make
    // printf read the argument wrongly.
    std::snprintf(name, sizeof name, l10nGetText(TEXT_UNTITLED_NUMBERED), 3);
    EXPECT_STREQ(name, "Nouveau document 3");

    // Every shipped language is reached from its system name.
    const struct {
        const char* system;
        const char* undo;
    } cases[] = {{"da_DK", "Fortryd"},  {"hi_IN", "पूर्ववत करें"}, {"ja_JP", "取り消す"},
                 {"es_ES", "Deshacer"}, {"zh_CN", "撤销"},     {"en_GB", "Undo"}};
    // The French preference set above is not taken back, yet each newly registered system language
    // is expected to come ahead of it.
    for (const auto& c : cases) {
        systemLanguages(c.system);
        EXPECT_STREQ(l10nGetText(TEXT_MENU_UNDO), c.undo) << c.system;
    }
}

TEST_F(InterfaceTexts, ChineseTakesTheMissingTextFromTheNextLanguage) {
    // With "zh" alone the gap is filled from Danish, the first in registration order, even though
    // the last field names en_US. With "zh:en" English stands second and supplies the text.
    systemLanguages("zh");
    EXPECT_STREQ(l10nGetText(TEXT_REPORT_TRANSLATIONS_MESSAGE),
                 textsOf("dan")[TEXT_REPORT_TRANSLATIONS_MESSAGE].c_str());
    EXPECT_STREQ(l10nGetText(TEXT_MENU_UNDO), "撤销");
    systemLanguages("zh:en");
    EXPECT_STREQ(l10nGetText(TEXT_REPORT_TRANSLATIONS_MESSAGE),
                 textsOf("eng")[TEXT_REPORT_TRANSLATIONS_MESSAGE].c_str());
}

} // namespace
