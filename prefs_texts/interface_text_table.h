// The interface texts of every language as static tables, generated at build time from
// prefs_texts/texts/<language>.txt (scripts/gen_texts.py). Only the registration of the
// texts and the tests read these tables; the program looks texts up through l10nGetText.
#pragma once
#include <cstdint>

struct L10nText {
    int32_t id;       // a TextId
    const char* text; // NUL-terminated UTF-8, static
};

struct L10nLanguageTexts {
    const char* code;      // three-letter language code ("dan")
    const L10nText* texts; // sorted by id
    uint64_t count;        // number of texts
};

// The languages in the order of registration: dan, deu, eng, fra, hin, jpn, spa, zho.
extern const L10nLanguageTexts l10nLanguageTable[];
extern const uint64_t l10nLanguageCount;

// The support e-mail address of the build (also inside text 102).
extern const char l10nSupportMailAddress[];
