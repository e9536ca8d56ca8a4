// The user's preferred interface languages, read from the environment the way gettext
// reads it, handed to the translator so that the first of them ends in front.
#pragma once

// The environment values that decide the languages; null or empty means unset.
struct OvLocaleEnvironment {
    const char* language;   // LANGUAGE: colon-separated list, most preferred first
    const char* lcAll;      // LC_ALL
    const char* lcMessages; // LC_MESSAGES
    const char* lang;       // LANG
};

// The process environment (pointers into it; valid until it changes).
OvLocaleEnvironment ovGetLocaleEnvironment();

// Puts the languages of `env` in front of the translator's preference list, the most
// preferred first. LANGUAGE counts only when set and the message locale (the first set of
// LC_ALL, LC_MESSAGES, LANG) is not C; otherwise the message locale alone is the language.
void ovRegisterPreferredLanguagesFrom(const OvLocaleEnvironment* env);

// The same with the process environment; run at start-up and again whenever the language
// setting or the system locale changes.
void ovRegisterPreferredLanguages();
