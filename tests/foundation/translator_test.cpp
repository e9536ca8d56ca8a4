// The translator: language codes, registration, the order of preference and lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/translator.h"

namespace {

std::string codeName(OvLanguageCode code) {
    std::string name;
    for (int shift = 16; shift >= 0; shift -= 8)
        if (char c = static_cast<char>((code >> shift) & 0xFF)) name += c;
    return name;
}

std::vector<std::string> preferenceList() {
    std::vector<std::string> out;
    OvListIterator it;
    ovInitListIterator(&it, &ovGetTranslator()->preferredLanguages);
    while (ovIterateListForward(&it))
        out.push_back(codeName(*static_cast<OvLanguageCode*>(ovGetListCurrent(&it))));
    return out;
}

constexpr OvLanguageCode kDan = ovPackLanguageCode("dan");
constexpr OvLanguageCode kDeu = ovPackLanguageCode("deu");
constexpr OvLanguageCode kEng = ovPackLanguageCode("eng");

// A started translator with one group and texts in dan, deu and eng (registered in that
// order): id 1 in all three, id 2 in deu and eng, id 3 in eng only.
struct Translator : ::testing::Test {
    int32_t group = -1;
    void SetUp() override {
        ovStartTranslator();
        group = ovRegisterTranslatorGroup();
        ovSetTranslatorInsertLanguage(kDan);
        ovInsertTranslatorString(1, "dan 1");
        ovSetTranslatorInsertLanguage(kDeu);
        ovInsertTranslatorString(1, "deu 1");
        ovInsertTranslatorString(2, "deu 2");
        ovSetTranslatorInsertLanguage(kEng);
        ovInsertTranslatorString(1, "eng 1");
        ovInsertTranslatorString(2, "eng 2");
        ovInsertTranslatorString(3, "eng 3");
    }
    void TearDown() override { ovStopTranslator(); }
};

TEST(TranslatorCodes, LanguageCodeFromPlatformNames) {
    EXPECT_EQ(ovPackLanguageCode("eng"), 0x656E67u);
    EXPECT_EQ(ovPackLanguageCode("deu"), 0x646575u);
    struct Case {
        const char* name;
        const char* code;
    } cases[] = {
        {"", "eng"},
        {"en-US", "eng"},
        {"de-CH", "deu"},
        {"zh-Hans", "zho"},
        {"gsw-CH", "gsw"},
        {"fr", "fra"},
        {"ja_JP", "jpn"},
        {"es-419", "spa"},
        {"de_DE.UTF-8", "deu"},
        {"DE", "deu"},
        {"kor", "kor"},
        {"KOR-kr", "kor"},
        {"pt-BR", "eng"},
        {"x", "eng"},
        {"C", "eng"},
        {"12", "eng"},
        {"-de", "eng"},
        {"d3", "eng"},
        // Every shipped language is reachable from its two-letter name.
        {"da-DK", "dan"},
        {"da", "dan"},
        {"hi-IN", "hin"},
        {"hi_IN.UTF-8", "hin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codeName(ovGetLanguageCode(c.name)), c.code) << "name \"" << c.name << '"';
    EXPECT_EQ(ovMapLanguageCodeAlias(ovPackLanguageCode("gsw")), kDeu);
    EXPECT_EQ(ovMapLanguageCodeAlias(kDeu), kDeu);
    EXPECT_EQ(ovMapLanguageCodeAlias(ovPackLanguageCode("kor")), ovPackLanguageCode("kor"));
    EXPECT_EQ(ovMapTwoLetterLanguageCode(ovPackLanguageCode("pt")), kEng);
}

TEST_F(Translator, GroupsCountFromZeroAndKeepTheirTexts) {
    EXPECT_EQ(group, 0);
    EXPECT_EQ(ovRegisterTranslatorGroup(), 1);
    ovInsertTranslatorString(1, "group 1, eng 1");
    EXPECT_EQ(ovRegisterTranslatorGroup(), 2);
    EXPECT_STREQ(ovTranslate(0, 1), "dan 1");
    EXPECT_STREQ(ovTranslate(1, 1), "group 1, eng 1");
    EXPECT_STREQ(ovTranslate(2, 1), "String not found"); // registered, but holds nothing
    EXPECT_STREQ(ovTranslate(7, 1), "String not found");
    EXPECT_STREQ(ovTranslate(-1, 1), "String not found");
}

TEST_F(Translator, LookupFallsThroughThePreferenceList) {
    EXPECT_EQ(preferenceList(), (std::vector<std::string>{"dan", "deu", "eng"}));
    EXPECT_STREQ(ovTranslate(group, 1), "dan 1");
    EXPECT_STREQ(ovTranslate(group, 2), "deu 2");
    EXPECT_STREQ(ovTranslate(group, 3), "eng 3");
    EXPECT_STREQ(ovTranslate(group, 0), "String not found");
    EXPECT_STREQ(ovTranslate(group, 4), "String not found");
    EXPECT_STREQ(ovTranslate(group, 0xFFFFFFFFu), "String not found");
}

TEST_F(Translator, TextsAreKeptAsGivenAndReplaced) {
    static const char first[] = "first";
    static const char second[] = "second";
    ovInsertTranslatorString(9, first);
    EXPECT_EQ(ovTranslate(group, 9), first); // the pointer itself, not a copy
    ovInsertTranslatorString(9, second);
    EXPECT_EQ(ovTranslate(group, 9), second);
    // Switching the insert language back to a known one adds no list entry.
    ovSetTranslatorInsertLanguage(kDan);
    ovInsertTranslatorString(3, "dan 3");
    EXPECT_EQ(preferenceList(), (std::vector<std::string>{"dan", "deu", "eng"}));
    EXPECT_STREQ(ovTranslate(group, 3), "dan 3");
    EXPECT_STREQ(ovTranslate(group, 9), "second");
}

TEST_F(Translator, PreferenceMoves) {
    struct Case {
        std::vector<const char*> preferences; // applied in this order
        std::vector<std::string> list;        // the list afterwards
        const char* text1;                    // then the lookup of id 1 and id 2
        const char* text2;
    } cases[] = {
        {{}, {"dan", "deu", "eng"}, "dan 1", "deu 2"},
        {{"eng"}, {"eng", "dan", "deu"}, "eng 1", "eng 2"},
        {{"dan"}, {"dan", "deu", "eng"}, "dan 1", "deu 2"}, // already in front
        {{"deu", "eng"}, {"eng", "deu", "dan"}, "eng 1", "eng 2"},
        // Swiss German finds German and adds no entry.
        {{"gsw"}, {"deu", "dan", "eng"}, "deu 1", "deu 2"},
        // A language without texts stands in front; lookups pass over it.
        {{"kor"}, {"kor", "dan", "deu", "eng"}, "dan 1", "deu 2"},
        {{"eng", "kor"}, {"kor", "eng", "dan", "deu"}, "eng 1", "eng 2"},
        {{"kor", "kor"}, {"kor", "dan", "deu", "eng"}, "dan 1", "deu 2"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        std::string applied;
        for (const char* code : c.preferences) {
            ovSetTranslatorLanguagePreference(ovPackLanguageCode(code));
            applied += std::string(code) + " ";
        }
        SCOPED_TRACE("preferences: " + applied);
        EXPECT_EQ(preferenceList(), c.list);
        EXPECT_STREQ(ovTranslate(group, 1), c.text1);
        EXPECT_STREQ(ovTranslate(group, 2), c.text2);
    }
}

TEST_F(Translator, SwissGermanItselfWinsOverItsAlias) {
    // Once gsw is listed it moves by itself; without deu it is inserted unmapped.
    ovSetTranslatorInsertLanguage(ovPackLanguageCode("gsw"));
    ovInsertTranslatorString(1, "gsw 1");
    ovSetTranslatorLanguagePreference(ovPackLanguageCode("gsw"));
    EXPECT_EQ(preferenceList(), (std::vector<std::string>{"gsw", "dan", "deu", "eng"}));
    EXPECT_STREQ(ovTranslate(group, 1), "gsw 1");
    EXPECT_STREQ(ovTranslate(group, 2), "deu 2");
}

TEST(TranslatorAlone, SwissGermanWithoutGermanIsInsertedAsItIs) {
    ovStartTranslator();
    ovSetTranslatorInsertLanguage(kEng);
    ovSetTranslatorLanguagePreference(ovPackLanguageCode("gsw"));
    EXPECT_EQ(preferenceList(), (std::vector<std::string>{"gsw", "eng"}));
    ovStopTranslator();
    EXPECT_EQ(ovGetTranslator(), nullptr);
}

TEST(TranslatorAlone, HundredsOfTextsInSeveralLanguages) {
    // Keys inserted out of order in trees of a few hundred leaves, the size of the
    // program's text trees; every one must be found in its own language or fall back.
    ovStartTranslator();
    int32_t group = ovRegisterTranslatorGroup();
    static std::string texts[2][400];
    const OvLanguageCode languages[2] = {kDeu, kEng};
    for (int l = 0; l < 2; l++) {
        ovSetTranslatorInsertLanguage(languages[l]);
        for (uint32_t i = 0; i < 400; i++) {
            uint32_t id = (i * 263) % 400 + 1;   // a permutation of 1..400
            if (l == 0 && id % 3 == 0) continue; // German lacks every third text
            texts[l][id - 1] = codeName(languages[l]) + " " + std::to_string(id);
            ovInsertTranslatorString(id, texts[l][id - 1].c_str());
        }
    }
    for (uint32_t id = 1; id <= 400; id++) {
        std::string expected = (id % 3 == 0 ? "eng " : "deu ") + std::to_string(id);
        ASSERT_EQ(ovTranslate(group, id), expected) << "id " << id;
    }
    EXPECT_STREQ(ovTranslate(group, 401), "String not found");
    ovStopTranslator();
}

} // namespace
