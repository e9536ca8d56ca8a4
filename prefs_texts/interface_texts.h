// The program's interface texts: every label, title, menu item, tip, alert and message is
// a numbered text (prefs_texts/text_ids.h, which the build makes from the names in
// prefs_texts/texts/eng.txt) looked up in the current language when it is shown.
#pragma once
#include <cstdint>

#include "prefs_texts/text_ids.h"

// The translator group that holds every interface text; -1 until l10nRegisterAll ran.
extern int32_t l10nTextGroup;

// Registers one group and in it the texts of every language, language by language in the
// order dan, deu, eng, fra, hin, jpn, spa, zho (which appends them to the translator's
// preference list in that order). Runs once at pre-start-up, with the translator started.
void l10nRegisterAll();

// The text of the first preferred language that has the id; "String not found" otherwise.
// Static text: never freed.
const char* l10nGetText(int32_t id);

// The English text of the id ("" for an id English lacks), whatever the language: what
// gives a text in another script a Latin letter to be reached by. Static text.
const char* l10nGetEnglishText(int32_t id);
