// The translator: numbered interface texts of every language, looked up by (group, id) in
// the user's order of preferred languages. Texts are registered once at start-up as
// pointers to constant text and never copied. One translator exists per process, in a slot
// of its own here, and every operation works on that one.
#pragma once
#include <cstdint>

#include "foundation/list.h"
#include "foundation/tree.h"

// Up to three lower-case ASCII letters, the first in the most significant of the three low
// bytes: eng = 0x656E67, deu = 0x646575.
typedef uint32_t OvLanguageCode;

struct OvTranslator {
    OvTree groups;                              // group id -> language tree (OvTree*)
    OvTreeConfiguration* groupConfiguration;    // its leaves own their language trees
    OvTreeConfiguration* languageConfiguration; // its leaves own their text trees
    OvTreeConfiguration* textConfiguration;     // its leaves hold the text pointers
    OvList preferredLanguages; // malloc'd OvLanguageCode each; most preferred first
    int32_t currentGroup;      // -1 before the first group
    int32_t insertLanguage;    // the OvLanguageCode inserts go to; 0 at start
};

// Packs up to three letters ("eng") as written into a code; for constants and tests.
constexpr OvLanguageCode ovPackLanguageCode(const char* letters) {
    OvLanguageCode code = 0;
    for (int i = 0; i < 3 && letters[i]; i++)
        code = code * 256 + static_cast<uint8_t>(letters[i]);
    return code;
}

// Lifetime. Start stores the new translator in the process's slot; stop empties every tree
// (never the texts), frees the preference list and clears the slot.
void ovStartTranslator();
void ovStopTranslator();
// The translator of the process; null while none is started.
OvTranslator* ovGetTranslator();

// Registration. A new group becomes current: 0 first, then one more each call.
int32_t ovRegisterTranslatorGroup();
// Later inserts go to this language; a language not yet in the preference list is appended.
void ovSetTranslatorInsertLanguage(OvLanguageCode code);
// Stores the text under (current group, insert language, id), replacing an earlier one.
// The text is kept as given and must outlive the translator.
void ovInsertTranslatorString(uint32_t id, const char* text);

// Moves a language to the front of the preference list (gsw stands for deu when only deu
// is listed); a code not listed is put in front as it is.
void ovSetTranslatorLanguagePreference(OvLanguageCode code);

// The text of the first preferred language that has it; "String not found" otherwise.
const char* ovTranslate(int32_t group, uint32_t id);

// Language codes from the names the platform gives ("en-US", "de_CH.UTF-8", "gsw").
OvLanguageCode ovGetLanguageCode(const char* name);
OvLanguageCode ovMapLanguageCodeAlias(OvLanguageCode code); // gsw -> deu, others unchanged
OvLanguageCode ovMapTwoLetterLanguageCode(OvLanguageCode twoLetters); // "de" -> deu; eng otherwise
