/*
 * Loads the static text tables into one translator group, through which ordinary lookups go by id.
 * The English lookup searches its table directly, so it needs neither the registration nor a
 * language choice.
 */
#include "prefs_texts/interface_texts.h"

#include <algorithm>
#include <cstring>

#include "foundation/translator.h"
#include "prefs_texts/interface_text_table.h"

int32_t l10nTextGroup = -1;

/*
 * The tables are static, so the translator keeps pointers into them and copies nothing.
 */
void l10nRegisterAll() {
    l10nTextGroup = ovRegisterTranslatorGroup();
    for (uint64_t i = 0; i < l10nLanguageCount; i++) {
        const L10nLanguageTexts& language = l10nLanguageTable[i];
        // Sets the language that the insertions below go to, so it must come before the inner
        // loop.
        ovSetTranslatorInsertLanguage(ovGetLanguageCode(language.code));
        for (uint64_t k = 0; k < language.count; k++)
            ovInsertTranslatorString(static_cast<uint32_t>(language.texts[k].id),
                                     language.texts[k].text);
    }
}

const char* l10nGetText(int32_t id) {
    // A negative id becomes a huge one, which no text has.
    return ovTranslate(l10nTextGroup, static_cast<uint32_t>(id));
}

const char* l10nGetEnglishText(int32_t id) {
    for (uint64_t i = 0; i < l10nLanguageCount; i++) {
        const L10nLanguageTexts& language = l10nLanguageTable[i];
        if (std::strcmp(language.code, "eng") != 0) continue;
        const L10nText* end = language.texts + language.count;
        // Binary search, which relies on the table being sorted by id. With ids 1 and 3, asking
        // for 2 lands on 3, hence the equality test after the end check.
        const L10nText* text = std::lower_bound(
            language.texts, end, id, [](const L10nText& t, int32_t want) { return t.id < want; });
        return text != end && text->id == id ? text->text : "";
    }
    return "";
}
