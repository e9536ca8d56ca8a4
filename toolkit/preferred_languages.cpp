#include "toolkit/preferred_languages.h"

#include <cstdlib>
#include <cstring>

#include "foundation/translator.h"

namespace {

bool isSet(const char* value) {
    return value && value[0];
}

/*
 * The locale that messages follow; "C" when nothing is set, as for a process that never
 * called setlocale with an environment.
 */
const char* messagesLocale(const OvLocaleEnvironment* env) {
    if (isSet(env->lcAll)) return env->lcAll;
    if (isSet(env->lcMessages)) return env->lcMessages;
    if (isSet(env->lang)) return env->lang;
    return "C";
}

/*
 * glibc reports "POSIX" as "C"; both mean untranslated messages.
 */
bool isCLocale(const char* locale) {
    return std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0;
}

} // namespace

OvLocaleEnvironment ovGetLocaleEnvironment() {
    return {std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
            std::getenv("LANG")};
}

/*
 * Each language goes to the front in turn, from the least preferred to the most
 * preferred, so the user's first language ends first. Entries of LANGUAGE are walked from
 * the end of the list; ovGetLanguageCode stops at the colon that ends an entry, and empty
 * entries ("de::en") are skipped; a LANGUAGE of nothing but colons counts as unset. The C
 * locale gives English, the language of untranslated messages.
 */
void ovRegisterPreferredLanguagesFrom(const OvLocaleEnvironment* env) {
    const char* locale = messagesLocale(env);
    if (isCLocale(locale)) {
        ovSetTranslatorLanguagePreference(ovGetLanguageCode("C"));
        return;
    }
    if (!isSet(env->language)) {
        ovSetTranslatorLanguagePreference(ovGetLanguageCode(locale));
        return;
    }
    const char* list = env->language;
    const char* end = list + std::strlen(list);
    bool any = false;
    while (end > list) {
        const char* start = end;
        while (start > list && start[-1] != ':')
            start--;
        if (start < end) {
            ovSetTranslatorLanguagePreference(ovGetLanguageCode(start));
            any = true;
        }
        end = start > list ? start - 1 : list;
    }
    if (!any) ovSetTranslatorLanguagePreference(ovGetLanguageCode(locale));
}

void ovRegisterPreferredLanguages() {
    OvLocaleEnvironment env = ovGetLocaleEnvironment();
    ovRegisterPreferredLanguagesFrom(&env);
}
