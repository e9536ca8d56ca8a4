// The raw preference layer on QSettings: an INI file in the user's XDG config folder.
// Every value is written as text and parsed here on reading, because QSettings hands back
// typed values for what was set in this run but strings for what it read from disk.
#include <QSettings>
#include <QString>
#include <QVariant>

#include <cstdlib>
#include <cstring>

#include "foundation/runtime.h"
#include "foundation/string.h"
#include "toolkit/preferences.h"
#include "toolkit/preferences_text.h"

namespace {

// Set by a write that has not reached the file yet.
bool unsaved = false;

void flushAtExit() {
    ovFlushPreferences();
}

/*
 * One QSettings object for the process, made on first use and never destroyed: its
 * destructor would run among the static destructors, after parts of Qt it relies on may
 * be gone. What is unsaved then is written by the exit handler registered here, which runs
 * before the destructors of the statics that existed when it was registered.
 */
QSettings* settings() {
    static QSettings* store = [] {
        auto* made =
            new QSettings(QSettings::IniFormat, QSettings::UserScope, "vexograph", "vexograph");
        std::atexit(flushAtExit);
        return made;
    }();
    return store;
}

QString storeKey(const char* key) {
    char* encoded = ovNewPreferencesStoreKey(key);
    QString result = QString::fromUtf8(encoded);
    std::free(encoded);
    return result;
}

/*
 * The stored text as UTF-8; false when the key holds nothing.
 */
bool readText(const char* key, QByteArray* text) {
    QVariant value = settings()->value(storeKey(key));
    if (!value.isValid()) return false;
    *text = value.toString().toUtf8();
    return true;
}

/*
 * The file is rewritten (and synced to the disk) whole on every save, so writes only mark
 * the store unsaved and the flush saves them together.
 */
void writeText(const char* key, const QString& text) {
    settings()->setValue(storeKey(key), text);
    unsaved = true;
}

int64_t readInteger(const char* key) {
    QByteArray text;
    int64_t value = 0;
    if (!readText(key, &text)) return 0;
    if (!ovParsePreferencesIntText(text.constData(), static_cast<size_t>(text.size()), &value))
        return 0;
    return value;
}

void writeInteger(const char* key, int64_t raw) {
    char text[OV_PREFERENCES_NUMBER_TEXT_SIZE];
    size_t length = ovFormatPreferencesInt(raw, text);
    writeText(key, QString::fromLatin1(text, static_cast<qsizetype>(length)));
}

} // namespace

void ovFlushPreferences() {
    if (!unsaved) return;
    unsaved = false;
    settings()->sync();
}

OvPreferencesStore* ovGetPreferencesStore() {
    return reinterpret_cast<OvPreferencesStore*>(settings());
}

/*
 * Bools, integers and enumerations share one integer slot form, as the typed layer
 * expects: only their encodings differ.
 */
int64_t ovReadPreferencesBoolRaw(const char* key) {
    return readInteger(key);
}

void ovWritePreferencesBoolRaw(const char* key, int64_t raw) {
    writeInteger(key, raw);
}

int64_t ovReadPreferencesIntRaw(const char* key) {
    return readInteger(key);
}

void ovWritePreferencesIntRaw(const char* key, int64_t raw) {
    writeInteger(key, raw);
}

int64_t ovReadPreferencesEnumRaw(const char* key) {
    return readInteger(key);
}

void ovWritePreferencesEnumRaw(const char* key, int64_t raw) {
    writeInteger(key, raw);
}

double ovReadPreferencesDoubleRaw(const char* key) {
    QByteArray text;
    double value = 0.0;
    if (!readText(key, &text)) return 0.0;
    if (!ovParsePreferencesDoubleText(text.constData(), static_cast<size_t>(text.size()), &value))
        return 0.0;
    return value;
}

void ovWritePreferencesDoubleRaw(const char* key, double raw) {
    char text[OV_PREFERENCES_NUMBER_TEXT_SIZE];
    size_t length = ovFormatPreferencesDouble(raw, text);
    writeText(key, QString::fromLatin1(text, static_cast<qsizetype>(length)));
}

OvString* ovNewPreferencesStringRaw(const char* key) {
    QByteArray text;
    if (!readText(key, &text)) return nullptr;
    if (text.isEmpty()) return ovNewString();
    auto size = static_cast<size_t>(text.size());
    char* bytes = static_cast<char*>(ovMallocOrFail(size));
    std::memcpy(bytes, text.constData(), size);
    return ovNewStringWithMutableUTF8Buffer(bytes, static_cast<int64_t>(size), std::free);
}

void ovWritePreferencesStringRaw(const char* key, const OvString* text) {
    const char* bytes = ovGetStringUTF8Pointer(text);
    auto size = static_cast<qsizetype>(ovGetStringByteSize(text));
    writeText(key, QString::fromUtf8(bytes, size));
}
