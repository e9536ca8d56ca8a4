// Typed settings in the platform's preference store, addressed by UTF-8 keys. The store
// answers 0 for a key never written, so each type is kept in an encoding where a raw 0
// means "not set": bool 1 / -1, int64 with 0 kept as the smallest int64, enumerations as
// value + 1, doubles with 0.0 kept as NaN, strings as text.
#pragma once
#include <cstdint>

struct OvString;
struct OvPreferencesStore; // the platform's store object, opaque here

// Typed layer. Init returns a valid stored value, else writes the default and returns it;
// set writes only when the stored value differs and reports whether it wrote.
bool ovInitPreferencesBool(const char* key, bool defaultValue);
bool ovGetPreferencesBool(const char* key); // true only for a raw 1
bool ovSetPreferencesBool(const char* key, bool value);
// The new value; a key never written stays so and gives false.
bool ovTogglePreferencesBool(const char* key);

// Minimum and maximum both included.
int64_t ovInitPreferencesInt(const char* key, int64_t defaultValue, int64_t minimum,
                             int64_t maximum);
int64_t ovGetPreferencesInt(const char* key);
bool ovSetPreferencesInt(const char* key, int64_t value);

// A stored value counts when it is below `count`.
uint32_t ovInitPreferencesEnum(const char* key, uint32_t defaultValue, uint32_t count);
uint32_t ovGetPreferencesEnum(const char* key); // no range check
bool ovSetPreferencesEnum(const char* key, uint32_t value);

double ovInitPreferencesDouble(const char* key, double defaultValue, double minimum,
                               double maximum);
double ovGetPreferencesDouble(const char* key);
bool ovSetPreferencesDouble(const char* key, double value);

// Every string returned is new and belongs to the caller (ovDelete).
OvString* ovInitPreferencesString(const char* key, const char* defaultValue);
OvString* ovGetPreferencesString(const char* key); // empty when not set
// Writes when nothing is stored or the bytes differ (case-sensitive).
bool ovSetPreferencesString(const char* key, const char* text);

// Raw layer over the platform store (toolkit/qt/preferences_store.cpp). Reads give 0, 0.0
// or null for a key that is missing or whose stored text does not parse as the type. Writes
// are seen by every later read at once but reach the disk at the next flush: the
// application's event loop flushes once per pass and at its shutdown, and the process at exit.
void ovFlushPreferences(); // writes the file when anything changed since the last flush
OvPreferencesStore* ovGetPreferencesStore();
int64_t ovReadPreferencesBoolRaw(const char* key);
void ovWritePreferencesBoolRaw(const char* key, int64_t raw);
int64_t ovReadPreferencesIntRaw(const char* key);
void ovWritePreferencesIntRaw(const char* key, int64_t raw);
int64_t ovReadPreferencesEnumRaw(const char* key);
void ovWritePreferencesEnumRaw(const char* key, int64_t raw);
double ovReadPreferencesDoubleRaw(const char* key);
void ovWritePreferencesDoubleRaw(const char* key, double raw);
OvString* ovNewPreferencesStringRaw(const char* key); // new string, or null when not stored
void ovWritePreferencesStringRaw(const char* key, const OvString* text);
