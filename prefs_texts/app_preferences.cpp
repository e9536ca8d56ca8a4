/*
 * Keeps one compile-time table of preference keys, with their kinds, defaults and ranges, and puts
 * typed getters and setters over a key-value store that holds the values. Registration walks the
 * table, or one group's slice of it, and hands each row to the store; the accessors then name
 * their key by a literal that has to match the table's spelling. Setters for the language, tool
 * appearance and size, graphics engine, ruler size and grid opacity also publish a message on the
 * app topic when the value changes; the other setters and the toggles just write. Range queries
 * are answered from the table, without asking the store.
 */
#include "prefs_texts/app_preferences.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "prefs_texts/app_topic.h"
#include "toolkit/preferences.h"
#include "toolkit/preferred_languages.h"

namespace {

// The kind decides which fields of a row mean something and which store call registers it, so a
// new kind needs a builder below and a case in registerKey.
enum PrefKind : int32_t { PREF_BOOL, PREF_INT, PREF_ENUM, PREF_DOUBLE, PREF_STRING };

// One key with its default and range. Enumerations keep their value count in maxInt.
struct PrefKey {
    // The builders fill this struct by position, so a field added or moved here has to be matched
    // in each of them.
    const char* key;
    PrefKind kind;
    // A bool is kept as 0 or 1 and turned back with a comparison against 0 at registration.
    int64_t defaultInt;      // bool (0 or 1), int, enum
    int64_t minInt;          // int
    // For an enumeration this is one more than the highest value: exportFormat has the count 5, so
    // its values run from 0 to 4.
    int64_t maxInt;          // int; enum: value count
    double defaultReal;      // double
    double minReal;          // double
    double maxReal;          // double
    const char* defaultText; // string
};

// Used as an upper bound it leaves a key practically open at the top; preferredLanguage is limited
// only from below, at 0.
constexpr int64_t kIntMax = std::numeric_limits<int64_t>::max();

// The builders set the fields that their kind does not use to zero or null, so a row never carries
// a stray range.
constexpr PrefKey boolKey(const char* key, bool value) {
    return {key, PREF_BOOL, value ? 1 : 0, 0, 0, 0.0, 0.0, 0.0, nullptr};
}
constexpr PrefKey intKey(const char* key, int64_t value, int64_t minimum, int64_t maximum) {
    return {key, PREF_INT, value, minimum, maximum, 0.0, 0.0, 0.0, nullptr};
}
// The third argument is a count, not a highest value, and it lands in the same field as an
// integer's maximum. Code that reads maxInt has to look at the kind first.
constexpr PrefKey enumKey(const char* key, int64_t value, int64_t count) {
    return {key, PREF_ENUM, value, 0, count, 0.0, 0.0, 0.0, nullptr};
}
constexpr PrefKey doubleKey(const char* key, double value, double minimum, double maximum) {
    return {key, PREF_DOUBLE, 0, 0, 0, value, minimum, maximum, nullptr};
}
constexpr PrefKey stringKey(const char* key, const char* value) {
    return {key, PREF_STRING, 0, 0, 0, 0.0, 0.0, 0.0, value};
}

// In registration order; the index ranges of the groups are below.
constexpr PrefKey prefKeys[] = {
    stringKey("lastOpenedVersion", "0"),
    intKey("preferredLanguage", 0, 0, kIntMax),
    boolKey("flipScrollNavigation", false),
    doubleKey("scrollSpeed", 1.0, 0.25, 5.0),
    boolKey("flipScrollZoom", false),
    intKey("tabToSpacesCount", 4, 0, 32),
    enumKey("toolsAppearance", 1, 3),
    enumKey("toolsSize", 1, 3),
    boolKey("autoCloseTools", false),
    boolKey("toolTipsVisible", true),
    boolKey("colorValuesVisible", false),
    boolKey("colorValuesInCMYK", false),
    enumKey("graphicsEngine", 1, 2),
    doubleKey("rulerSize", 1.5, 1.0, 2.0),
    doubleKey("gridOpacity", 0.3, 0.1, 0.8),
    // View.
    enumKey("currentTool", 2, 11),
    boolKey("gridVisible", true),
    boolKey("rulerVisible", false),
    boolKey("crosshairVisible", false),
    // Grid.
    boolKey("gridSubdivisionsVisible", true),
    intKey("gridSubdivisionsCount", 10, 2, 16),
    doubleKey("gridSpacing", 9.0, 1.0, 15.2),
    enumKey("gridSpacingUnit", 0, 3),
    doubleKey("gridLinesWidth", 1.0, 0.1, 3.0),
    enumKey("gridLinesWidthUnit", 0, 3),
    boolKey("pageBoundariesVisible", false),
    // Export.
    enumKey("exportFormat", 3, 5),
    doubleKey("exportMargin", 0.5, 0.0, 5.0),
    doubleKey("exportPaddingX", 2.5, 0.0, 5.0),
    doubleKey("exportPaddingY", 1.5, 0.0, 5.0),
    boolKey("exportUsePaddingSymmetry", true),
    enumKey("exportFont", 1, 5),
    boolKey("exportCompressHeight", true),
    boolKey("exportAddCommentSymbols", false),
    enumKey("exportCommentType", 1, 11),
    boolKey("exportBorderVisible", true),
    boolKey("exportGridVisible", true),
    boolKey("exportUseCMYK", true),
    enumKey("exportPagination", 0, 2),
};
// This checks the total only. A key moved from one group to another keeps the sum at 39 and still
// needs the start indexes below adjusted by hand.
static_assert(sizeof prefKeys / sizeof prefKeys[0] == 39);

// Each group ends where the next one starts. View, for example, covers rows 15 to 18, because Grid
// starts at 19. A key inserted into View moves kGridFirst, kExportFirst and kEnd up by one.
constexpr int kAppFirst = 0, kViewFirst = 15, kGridFirst = 19, kExportFirst = 26, kEnd = 39;

// There is no default branch, so a kind without a case would register nothing and report nothing.
void registerKey(const PrefKey& k) {
    switch (k.kind) {
    case PREF_BOOL:
        ovInitPreferencesBool(k.key, k.defaultInt != 0);
        break;
    case PREF_INT:
        ovInitPreferencesInt(k.key, k.defaultInt, k.minInt, k.maxInt);
        break;
    case PREF_ENUM:
        // The casts lose nothing, since the defaults and counts in the table are small and not
        // negative.
        ovInitPreferencesEnum(k.key, static_cast<uint32_t>(k.defaultInt),
                              static_cast<uint32_t>(k.maxInt));
        break;
    case PREF_DOUBLE:
        ovInitPreferencesDouble(k.key, k.defaultReal, k.minReal, k.maxReal);
        break;
    case PREF_STRING:
        // The string call hands back an object that registration has no use for, so it is released
        // at once.
        ovDelete(ovInitPreferencesString(k.key, k.defaultText));
        break;
    }
}

// The end is exclusive, which lets one group's end be the next group's start without registering a
// row twice.
void registerRange(int first, int end) {
    for (int i = first; i < end; i++)
        registerKey(prefKeys[i]);
}

// The sender is looked up at each call, not kept, because it can still be missing early in
// start-up. The message carries no payload, so subscribers read the new value through the getters.
void publish(uint64_t message) {
    ovPublish(appTopicSender(), appTopic(), message, nullptr);
}

/*
 * Publishing setters judge a change by the decoded values before and after, not by
 * whether the store wrote: a first write over an unset key that stores the value the
 * getter already answered (0) changes nothing that a subscriber could see.
 */
void setDoublePublishing(const char* key, double value, uint64_t message) {
    // The old value has to be read before the write; read afterwards, it would no longer show the
    // change.
    double old = ovGetPreferencesDouble(key);
    ovSetPreferencesDouble(key, value);
    // The comparison is exact. With rulerSize at 1.5, setting 1.5 again stays silent, while
    // setting 2.0 publishes.
    if (old != value) publish(message);
}

// With needsApp set, a change made while there is no sender is stored but not announced, and it is
// not announced later either. Without it, the message goes out whatever the sender is.
void setEnumPublishing(const char* key, uint32_t value, uint64_t message, bool needsApp) {
    uint32_t old = ovGetPreferencesEnum(key);
    ovSetPreferencesEnum(key, value);
    if (old != value && (!needsApp || appTopicSender())) publish(message);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Registration.

/*
 * The groups lie one after the other in the table, so all of them is one walk.
 */
void prefsRegisterAll() {
    registerRange(kAppFirst, kEnd);
}

// The group functions let a caller register one slice alone; keys of the other groups stay
// unregistered by that call.
void prefsRegisterApp() {
    registerRange(kAppFirst, kViewFirst);
}

// Ruler size and grid opacity are not part of this group; they lie in the application rows 13 and
// 14.
void prefsRegisterView() {
    registerRange(kViewFirst, kGridFirst);
}

void prefsRegisterGrid() {
    registerRange(kGridFirst, kExportFirst);
}

void prefsRegisterExport() {
    registerRange(kExportFirst, kEnd);
}

// ---------------------------------------------------------------------------------------
// Application keys.

OvString* prefsGetLastOpenedVersion() {
    // The string object is passed on as the store gives it, and nothing here keeps or releases it.
    return ovGetPreferencesString("lastOpenedVersion");
}

void prefsSetLastOpenedVersion(const char* version) {
    ovSetPreferencesString("lastOpenedVersion", version);
}

OvLanguageCode prefsGetPreferredLanguage() {
    // The store holds the code as a 64-bit integer. 0 stands for no choice by the user, which
    // leaves the system's order in force.
    return static_cast<OvLanguageCode>(ovGetPreferencesInt("preferredLanguage"));
}

/*
 * The languages are registered again even when the code did not change: the system's
 * order may have changed since, and 0 must bring the system's first language back to the
 * front after a code of the user's choice had been there.
 */
void prefsSetPreferredLanguage(OvLanguageCode code) {
    OvLanguageCode old = prefsGetPreferredLanguage();
    ovSetPreferencesInt("preferredLanguage", code);
    if (old != code) publish(APP_MESSAGE_LANGUAGE);
    ovRegisterPreferredLanguages();
    // This has to follow the registration, so that the user's code goes in front of the system
    // order just set up. For 0 it is skipped, and the system's first language stays in front.
    if (code != 0) ovSetTranslatorLanguagePreference(code);
}

bool prefsGetFlipScrollNavigation() {
    return ovGetPreferencesBool("flipScrollNavigation");
}

bool prefsToggleFlipScrollNavigation() {
    // The store does the flip, and its result is returned unchanged; no message is published from
    // here.
    return ovTogglePreferencesBool("flipScrollNavigation");
}

double prefsGetScrollSpeed() {
    return ovGetPreferencesDouble("scrollSpeed");
}

void prefsSetScrollSpeed(double speed) {
    ovSetPreferencesDouble("scrollSpeed", speed);
}

bool prefsGetFlipScrollZoom() {
    return ovGetPreferencesBool("flipScrollZoom");
}

bool prefsToggleFlipScrollZoom() {
    return ovTogglePreferencesBool("flipScrollZoom");
}

int64_t prefsGetTabToSpacesCount() {
    return ovGetPreferencesInt("tabToSpacesCount");
}

void prefsSetTabToSpacesCount(int64_t count) {
    // The value is passed on unchecked. The range 0 to 32 was given to the store at registration
    // and is not applied here.
    ovSetPreferencesInt("tabToSpacesCount", count);
}

uint32_t prefsGetToolsAppearance() {
    return ovGetPreferencesEnum("toolsAppearance");
}

void prefsSetToolsAppearance(uint32_t appearance) {
    // Unlike the tool size, which shares this message, the appearance is announced without asking
    // for a sender first.
    setEnumPublishing("toolsAppearance", appearance, APP_MESSAGE_PALETTE_LOOK, false);
}

uint32_t prefsGetToolsSize() {
    return ovGetPreferencesEnum("toolsSize");
}

void prefsSetToolsSize(uint32_t size) {
    setEnumPublishing("toolsSize", size, APP_MESSAGE_PALETTE_LOOK, true);
}

bool prefsGetAutoCloseTools() {
    return ovGetPreferencesBool("autoCloseTools");
}

bool prefsToggleAutoCloseTools() {
    return ovTogglePreferencesBool("autoCloseTools");
}

bool prefsGetToolTipsVisible() {
    return ovGetPreferencesBool("toolTipsVisible");
}

bool prefsToggleToolTipsVisible() {
    return ovTogglePreferencesBool("toolTipsVisible");
}

bool prefsGetColorValuesVisible() {
    return ovGetPreferencesBool("colorValuesVisible");
}

bool prefsToggleColorValuesVisible() {
    return ovTogglePreferencesBool("colorValuesVisible");
}

bool prefsGetColorValuesInCMYK() {
    return ovGetPreferencesBool("colorValuesInCMYK");
}

void prefsSetColorValuesInCMYK(bool inCMYK) {
    ovSetPreferencesBool("colorValuesInCMYK", inCMYK);
}

uint32_t prefsGetGraphicsEngine() {
    return ovGetPreferencesEnum("graphicsEngine");
}

/*
 * Start-up corrects the engine before the App exists; that correction announces nothing.
 */
void prefsSetGraphicsEngine(uint32_t engine) {
    setEnumPublishing("graphicsEngine", engine, APP_MESSAGE_GRAPHICS_ENGINE, true);
}

double prefsGetRulerSize() {
    return ovGetPreferencesDouble("rulerSize");
}

void prefsSetRulerSize(double size) {
    setDoublePublishing("rulerSize", size, APP_MESSAGE_CANVAS_LOOK);
}

double prefsGetGridOpacity() {
    return ovGetPreferencesDouble("gridOpacity");
}

void prefsSetGridOpacity(double opacity) {
    setDoublePublishing("gridOpacity", opacity, APP_MESSAGE_CANVAS_LOOK);
}

// ---------------------------------------------------------------------------------------
// View keys.

uint32_t prefsGetCurrentTool() {
    return ovGetPreferencesEnum("currentTool");
}

void prefsSetCurrentTool(uint32_t tool) {
    ovSetPreferencesEnum("currentTool", tool);
}

bool prefsGetGridVisible() {
    return ovGetPreferencesBool("gridVisible");
}

void prefsSetGridVisible(bool visible) {
    // No message goes out for this key, so a caller that needs the canvas to follow the change has
    // to see to that itself.
    ovSetPreferencesBool("gridVisible", visible);
}

bool prefsGetRulerVisible() {
    return ovGetPreferencesBool("rulerVisible");
}

void prefsSetRulerVisible(bool visible) {
    ovSetPreferencesBool("rulerVisible", visible);
}

bool prefsGetCrosshairVisible() {
    return ovGetPreferencesBool("crosshairVisible");
}

void prefsSetCrosshairVisible(bool visible) {
    ovSetPreferencesBool("crosshairVisible", visible);
}

// ---------------------------------------------------------------------------------------
// Grid keys.

bool prefsGetGridSubdivisionsVisible() {
    return ovGetPreferencesBool("gridSubdivisionsVisible");
}

void prefsSetGridSubdivisionsVisible(bool visible) {
    ovSetPreferencesBool("gridSubdivisionsVisible", visible);
}

int64_t prefsGetGridSubdivisionsCount() {
    return ovGetPreferencesInt("gridSubdivisionsCount");
}

void prefsSetGridSubdivisionsCount(int64_t count) {
    ovSetPreferencesInt("gridSubdivisionsCount", count);
}

double prefsGetGridSpacing() {
    return ovGetPreferencesDouble("gridSpacing");
}

void prefsSetGridSpacing(double spacing) {
    ovSetPreferencesDouble("gridSpacing", spacing);
}

uint32_t prefsGetGridSpacingUnit() {
    return ovGetPreferencesEnum("gridSpacingUnit");
}

void prefsSetGridSpacingUnit(uint32_t unit) {
    // The unit and the spacing are separate keys, and changing one does not convert the other: a
    // spacing of 9.0 stays 9.0 under the new unit.
    ovSetPreferencesEnum("gridSpacingUnit", unit);
}

double prefsGetGridLinesWidth() {
    return ovGetPreferencesDouble("gridLinesWidth");
}

void prefsSetGridLinesWidth(double width) {
    ovSetPreferencesDouble("gridLinesWidth", width);
}

uint32_t prefsGetGridLinesWidthUnit() {
    return ovGetPreferencesEnum("gridLinesWidthUnit");
}

void prefsSetGridLinesWidthUnit(uint32_t unit) {
    ovSetPreferencesEnum("gridLinesWidthUnit", unit);
}

bool prefsGetPageBoundariesVisible() {
    return ovGetPreferencesBool("pageBoundariesVisible");
}

void prefsSetPageBoundariesVisible(bool visible) {
    ovSetPreferencesBool("pageBoundariesVisible", visible);
}

// ---------------------------------------------------------------------------------------
// Export keys.

uint32_t prefsGetExportFormat() {
    return ovGetPreferencesEnum("exportFormat");
}

void prefsSetExportFormat(uint32_t format) {
    ovSetPreferencesEnum("exportFormat", format);
}

double prefsGetExportMargin() {
    return ovGetPreferencesDouble("exportMargin");
}

void prefsSetExportMargin(double margin) {
    ovSetPreferencesDouble("exportMargin", margin);
}

double prefsGetExportPaddingX() {
    return ovGetPreferencesDouble("exportPaddingX");
}

void prefsSetExportPaddingX(double padding) {
    ovSetPreferencesDouble("exportPaddingX", padding);
}

double prefsGetExportPaddingY() {
    return ovGetPreferencesDouble("exportPaddingY");
}

void prefsSetExportPaddingY(double padding) {
    ovSetPreferencesDouble("exportPaddingY", padding);
}

bool prefsGetExportUsePaddingSymmetry() {
    return ovGetPreferencesBool("exportUsePaddingSymmetry");
}

void prefsSetExportUsePaddingSymmetry(bool symmetric) {
    // Only the flag is stored. The two paddings keep their own values, so the defaults 2.5 and 1.5
    // remain different even though symmetry is on by default.
    ovSetPreferencesBool("exportUsePaddingSymmetry", symmetric);
}

uint32_t prefsGetExportFont() {
    return ovGetPreferencesEnum("exportFont");
}

void prefsSetExportFont(uint32_t font) {
    ovSetPreferencesEnum("exportFont", font);
}

bool prefsGetExportCompressHeight() {
    return ovGetPreferencesBool("exportCompressHeight");
}

void prefsSetExportCompressHeight(bool compress) {
    ovSetPreferencesBool("exportCompressHeight", compress);
}

bool prefsGetExportAddCommentSymbols() {
    return ovGetPreferencesBool("exportAddCommentSymbols");
}

void prefsSetExportAddCommentSymbols(bool add) {
    ovSetPreferencesBool("exportAddCommentSymbols", add);
}

uint32_t prefsGetExportCommentType() {
    return ovGetPreferencesEnum("exportCommentType");
}

void prefsSetExportCommentType(uint32_t type) {
    // The type is stored independently of exportAddCommentSymbols, so the choice survives while
    // the symbols are turned off.
    ovSetPreferencesEnum("exportCommentType", type);
}

bool prefsGetExportBorderVisible() {
    return ovGetPreferencesBool("exportBorderVisible");
}

void prefsSetExportBorderVisible(bool visible) {
    ovSetPreferencesBool("exportBorderVisible", visible);
}

bool prefsGetExportGridVisible() {
    return ovGetPreferencesBool("exportGridVisible");
}

void prefsSetExportGridVisible(bool visible) {
    ovSetPreferencesBool("exportGridVisible", visible);
}

bool prefsGetExportUseCMYK() {
    return ovGetPreferencesBool("exportUseCMYK");
}

void prefsSetExportUseCMYK(bool useCMYK) {
    // This is a separate key from colorValuesInCMYK, and the defaults differ: true here, false
    // there.
    ovSetPreferencesBool("exportUseCMYK", useCMYK);
}

uint32_t prefsGetExportPagination() {
    return ovGetPreferencesEnum("exportPagination");
}

void prefsSetExportPagination(uint32_t pagination) {
    ovSetPreferencesEnum("exportPagination", pagination);
}

/*
 * Only integer and real keys have a range; any other key, and one that is not registered,
 * gives false.
 */
bool prefsGetKeyRange(const char* key, double* minimum, double* maximum) {
    // A plain walk comparing text, so the key may come from any buffer but must not be null. For
    // gridSpacing it answers 1.0 and 15.2.
    for (const PrefKey& k : prefKeys) {
        if (std::strcmp(k.key, key) != 0) continue;
        if (k.kind == PREF_INT) {
            *minimum = static_cast<double>(k.minInt);
            *maximum = static_cast<double>(k.maxInt);
            // A double cannot hold the largest 64-bit integer exactly, so the maximum of
            // preferredLanguage comes out as 2 to the power 63, one above the table's value.
            return true;
        }
        if (k.kind == PREF_DOUBLE) {
            *minimum = k.minReal;
            *maximum = k.maxReal;
            return true;
        }
        // The key was found but has no range to give. An enumeration stops here too, since its
        // maxInt is a count and would be one too high as a maximum. Both outputs are left
        // untouched whenever the answer is false.
        return false;
    }
    return false;
}
