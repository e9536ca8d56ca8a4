#include "toolkit/application.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "foundation/assert.h"
#include "foundation/translator.h"
#include "toolkit/native_view.h"
#include "toolkit/preferences.h"
#include "toolkit/screen.h"
#include "toolkit/system_services.h"
#include "toolkit/window.h"

OvTypeInfo ovApplicationType = OV_TYPE_INFO(OvApplication, ovDestructApplication, 0);

namespace {

OvApplication* theApplication = nullptr;

const OvApplicationHooks noHooks = {};
const OvApplicationHooks* installedHooks = &noHooks;

// The key code of Escape: the stroke an application has before any key was pressed.
constexpr uint64_t initialKeyCode = 53;

void replaceString(OvString** slot, const char* text) {
    OvString* copy = text ? ovNewStringWithFormat("%s", text) : nullptr;
    if (*slot) ovDelete(*slot);
    *slot = copy;
}

/*
 * A new copy of the value the program set, else of the fallback (null for none).
 */
OvString* newValue(OvString* OvApplication::*field, const char* fallback) {
    if (theApplication && theApplication->*field)
        return ovNewStringWithFormat("%s", ovGetStringUTF8Pointer(theApplication->*field));
    return fallback ? ovNewStringWithFormat("%s", fallback) : nullptr;
}

void setFlag(uint32_t bit, bool on) {
    if (!theApplication) return;
    if (on)
        theApplication->flags |= bit;
    else
        theApplication->flags &= ~bit;
}

bool hasFlag(uint32_t bit) {
    return theApplication && (theApplication->flags & bit) != 0;
}

/*
 * Bytes of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot start one.
 */
uint64_t sequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

} // namespace

void ovSetApplicationHooks(const OvApplicationHooks* hooks) {
    installedHooks = hooks ? hooks : &noHooks;
}

void ovNoteStartupStep(const char* step) {
    static const bool wanted = std::getenv("VEXO_STARTUP_TIMES") != nullptr;
    if (!wanted) return;
    timespec now = {}, cpu = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    std::fprintf(stderr, "vexo-startup %s %.3f %.3f\n", step,
                 double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6,
                 double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6);
}

const OvApplicationHooks* ovGetApplicationHooks() {
    return installedHooks;
}

OvApplication* ovGetApplication() {
    return theApplication;
}

bool ovIsApplicationRunning() {
    return hasFlag(OV_APPLICATION_RUNNING);
}

void ovStopApplication() {
    setFlag(OV_APPLICATION_RUNNING, false);
}

// ---------------------------------------------------------------------------------------
// The record.

/*
 * The record is global before the screens are collected, since every screen record takes the
 * application as its parent. The translator is started here and stopped by the shutdown; it
 * keeps its own slot, so the record holds no pointer to it.
 */
void ovInitApplicationRecord(OvApplication* application, void* nativeApplication) {
    OV_ASSERT(!theApplication && "there is one application record per process");
    theApplication = application;
    ovInitList(&application->screens);
    ovInitList(&application->windows);
    application->screensRect = ovCollectScreens(&application->screens);
    ovStartTranslator();
    application->notifier = ovNewNotifier();
    ovSetCurrentNotifier(application->notifier);
    application->defaultFont = nullptr;
    application->mouseStatus = ovNewMouseStatus();
    application->keyStroke = ovNewKeyStroke(initialKeyCode, 0);
    application->flags = OV_APPLICATION_RUNNING | OV_APPLICATION_CURSOR_VISIBLE;
    ovInitUIElement(&application->head, OV_UI_APPLICATION, nativeApplication);
    application->name = nullptr;
    application->companyName = nullptr;
    application->version = nullptr;
    application->build = nullptr;
    application->resourceBasePath = nullptr;
    application->iconPath = nullptr;
    application->keyText[0] = 0;
    application->mainWindow = nullptr;
}

OvApplication* ovNewApplicationRecord() {
    auto* application = ovNewStructOf<OvApplication>(&ovApplicationType);
    ovInitApplicationRecord(application, ovGetSharedApplication());
    return application;
}

/*
 * The notifier goes first with whatever it still holds, so that nothing is delivered to the
 * windows being deleted; each window closes its platform window and leaves the list itself.
 */
void ovDestructApplication(void* record) {
    auto* application = static_cast<OvApplication*>(record);
    ovDeleteNotifier(application->notifier);
    application->notifier = nullptr;
    while (ovGetListCount(&application->windows) > 0)
        ovDelete(ovGetListFirst(&application->windows));
    while (ovGetListCount(&application->screens) > 0) {
        void* screen = ovGetListFirst(&application->screens);
        OvListIterator it;
        ovInitListIterator(&it, &application->screens);
        ovIterateListForward(&it);
        ovRemoveListCurrent(&it);
        ovDelete(screen);
    }
    ovClearUIElement(&application->head);
    std::free(application->mouseStatus);
    ovDelete(application->keyStroke);
    if (application->defaultFont) ovRelease(application->defaultFont);
    for (OvString* s : {application->name, application->companyName, application->version,
                        application->build, application->resourceBasePath, application->iconPath})
        if (s) ovDelete(s);
    if (theApplication == application) theApplication = nullptr;
}

void ovShutdownApplication(OvApplicationFunction cleanup, void* arg) {
    if (cleanup) cleanup(arg);
    ovFlushPreferences(); // what the clean-up changed, before anything is torn down
    ovStopTranslator();
    if (theApplication) ovDelete(theApplication);
    ovStopRuntime();
}

// ---------------------------------------------------------------------------------------
// Values the program sets, with the installation's as fallbacks.

void ovSetApplicationName(const char* text) {
    if (theApplication) replaceString(&theApplication->name, text);
}

void ovSetApplicationCompanyName(const char* text) {
    if (theApplication) replaceString(&theApplication->companyName, text);
}

void ovSetApplicationVersionString(const char* text) {
    if (theApplication) replaceString(&theApplication->version, text);
}

void ovSetApplicationBuildString(const char* text) {
    if (theApplication) replaceString(&theApplication->build, text);
}

void ovSetApplicationResourceBasePath(const char* path) {
    if (theApplication) replaceString(&theApplication->resourceBasePath, path);
}

void ovSetApplicationIconPath(const char* path) {
    if (theApplication) replaceString(&theApplication->iconPath, path);
}

OvString* ovNewApplicationName() {
    return newValue(&OvApplication::name, VEXO_DISPLAY_NAME);
}

OvString* ovNewApplicationCompanyName() {
    return newValue(&OvApplication::companyName, nullptr);
}

OvString* ovNewApplicationVersionString() {
    return newValue(&OvApplication::version, VEXO_VERSION_STRING);
}

OvString* ovNewApplicationBuildString() {
    return newValue(&OvApplication::build, VEXO_BUILD_STRING);
}

/*
 * The installation's own places are asked only when the program set none.
 */
OvString* ovNewApplicationResourceBasePath() {
    if (theApplication && theApplication->resourceBasePath)
        return newValue(&OvApplication::resourceBasePath, nullptr);
    return ovNewResourcePath(nullptr, nullptr, nullptr);
}

OvString* ovNewApplicationIconPath() {
    if (theApplication && theApplication->iconPath)
        return newValue(&OvApplication::iconPath, nullptr);
    return ovNewResourcePath(nullptr, VEXO_ICON_NAME, "svg");
}

// ---------------------------------------------------------------------------------------
// Accessors.

OvRect ovGetApplicationScreensRect() {
    return theApplication ? theApplication->screensRect : OvRect{};
}

OvFont* ovGetApplicationDefaultFont() {
    if (!theApplication) return nullptr;
    if (!theApplication->defaultFont)
        theApplication->defaultFont =
            ovNewFontWithPreset(OV_FONT_PRESET_SYSTEM, OV_FONT_SIZE_SYSTEM);
    return theApplication->defaultFont;
}

OvMouseStatus* ovGetMouseStatus() {
    return theApplication ? theApplication->mouseStatus : nullptr;
}

OvMouseStatus* ovGetApplicationMouseStatus(OvApplication* application) {
    return application->mouseStatus;
}

const OvKeyStroke* ovGetCurrentKeyStroke() {
    return theApplication ? theApplication->keyStroke : nullptr;
}

void ovSetCurrentKeyStroke(OvApplication* application, OvKeyStroke* stroke) {
    if (application->keyStroke == stroke) return;
    OvKeyStroke* previous = application->keyStroke;
    application->keyStroke = stroke;
    if (previous) ovDelete(previous);
}

const char* ovGetCurrentKeyText() {
    return theApplication ? theApplication->keyText : "";
}

/*
 * Only whole code points are kept: a text longer than the slot ends before the sequence that
 * would not fit, and an ill-formed sequence ends it too.
 */
void ovSetCurrentKeyText(OvApplication* application, const char* text, uint64_t length) {
    uint64_t kept = 0;
    while (kept < length) {
        uint64_t n = sequenceLength(static_cast<uint8_t>(text[kept]));
        if (n == 0 || kept + n > length || kept + n >= OV_APPLICATION_KEY_TEXT_SIZE) break;
        bool whole = true;
        for (uint64_t i = 1; i < n; i++)
            if ((static_cast<uint8_t>(text[kept + i]) & 0xC0) != 0x80) whole = false;
        if (!whole) break;
        kept += n;
    }
    std::memcpy(application->keyText, text, kept);
    application->keyText[kept] = 0;
}

bool ovIsMouseCursorVisible() {
    return hasFlag(OV_APPLICATION_CURSOR_VISIBLE);
}

void ovSetMouseCursorVisibleFlag(bool visible) {
    setFlag(OV_APPLICATION_CURSOR_VISIBLE, visible);
}

bool ovGetApplicationSpareFlag() {
    return hasFlag(OV_APPLICATION_SPARE);
}

void ovSetApplicationSpareFlag(bool on) {
    setFlag(OV_APPLICATION_SPARE, on);
}
