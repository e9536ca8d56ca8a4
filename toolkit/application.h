// The application record and the toolkit's event loop. One OvApplication per process owns
// the screens, the windows, the notifier, the mouse status and the last key stroke; the start
// function runs the program's three callbacks around a loop in which every pass frees the
// previous pass's temporary memory, handles a batch of platform events and then delivers the
// notifier's messages. The translator keeps its own process-wide slot (foundation/).
#pragma once
#include <cstdint>

#include "foundation/list.h"
#include "foundation/notifier.h"
#include "foundation/rect.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "toolkit/font.h"
#include "toolkit/key_stroke.h"
#include "toolkit/mouse_status.h"
#include "toolkit/ui_element.h"

struct OvWindow;

// Stored numbers.
enum OvApplicationFlags : uint32_t {
    OV_APPLICATION_RUNNING = 0x01,        // the loop goes on while it is set
    OV_APPLICATION_CURSOR_VISIBLE = 0x02, // the pointer is shown
    OV_APPLICATION_SPARE = 0x04,          // has a getter and a setter, and nothing reads it
};

inline constexpr uint64_t OV_APPLICATION_KEY_TEXT_SIZE = 32;

// Pooled, uncounted (ovDelete); element type 0. One per process (ovGetApplication).
struct OvApplication {
    Ov_UIElement head;          // native object: the program's application object, or null
    OvList screens;             // OvScreen*, owned, in the platform's order
    OvList windows;             // OvWindow*, owned
    OvRect screensRect;         // union of the screen frames when the screens were collected
    OvNotifier* notifier;       // owned; the current notifier
    OvFont* defaultFont;        // owned; made on first use
    OvMouseStatus* mouseStatus; // owned (free)
    OvKeyStroke* keyStroke;     // owned; the last key event's stroke (53 at first)
    uint32_t flags;             // OvApplicationFlags
    OvString* name;             // the values the program sets (owned), null when not set
    OvString* companyName;      //
    OvString* version;          //
    OvString* build;            //
    OvString* resourceBasePath; //
    OvString* iconPath;         //
    char keyText[OV_APPLICATION_KEY_TEXT_SIZE]; // the last key event's text, whole code points
    OvWindow* mainWindow; // the last window activated that is not auxiliary, or null
};

extern OvTypeInfo ovApplicationType;

typedef void (*OvApplicationFunction)(void* arg);

// What the program's application object does at the platform's moments, all optional: the
// two launch steps (around the platform's own finishing), the screen change (after each
// rebuild of the screen list) and the session's terminate request (answer true to let the
// session end it; without the hook it may).
struct OvApplicationHooks {
    OvApplicationFunction willFinishLaunching; //
    OvApplicationFunction didFinishLaunching;  //
    OvApplicationFunction screensChanged;      //
    bool (*shouldTerminate)(void* arg);        //
};
// Installed before ovStartApplication; the table must outlive the run. Null removes it.
void ovSetApplicationHooks(const OvApplicationHooks* hooks);
const OvApplicationHooks* ovGetApplicationHooks(); // never null

// With VEXO_STARTUP_TIMES set in the environment, writes "vexo-startup <step> <ms> <cpu>"
// on standard error: the milliseconds of the monotonic clock (the clock a parent that
// started the program reads too) and of the calling thread's processor time; without it,
// does nothing. For profiling the start.
void ovNoteStartupStep(const char* step);

// The program's application object on the platform, made from the command line before
// ovStartApplication (toolkit/qt/); deleted after it returns.
void* ovNewQtApplication(int& argc, char** argv);
void ovDeleteQtApplication(void* application);
void* ovGetSharedApplication(); // the program's application object, or null

// Runs the whole application: runtime, record, pre-start-up, languages, launch, the loop
// until the running flag is cleared, then the shutdown. Post-start-up runs one loop turn
// after launching. Any function may be null. (toolkit/qt/)
void ovStartApplication(OvApplicationFunction preStartup, OvApplicationFunction postStartup,
                        OvApplicationFunction cleanup, void* arg);
// The loop alone, for an application record made by hand: passes until the flag clears.
// One pass deletes the views released before it, frees the previous pass's temporary
// memory, waits for and handles a batch of platform events, rebuilds the screens and sends
// reshape for an appearance change when either happened, then runs the notifier until it is
// empty. It answers whether the application still runs.
void ovRunApplicationLoop();
bool ovRunApplicationPass();

OvApplication* ovGetApplication(); // null before the record exists and after it is gone
bool ovIsApplicationRunning();
void ovStopApplication(); // the loop ends after the current pass

// The record. Init makes it the global one, collects the screens, starts the translator,
// makes the notifier current and sets the mouse status, key stroke 53 and flags 3; new
// allocates one for the program's application object (null without one) and starts nothing
// else. Shutdown runs the clean-up, stops the translator, deletes the record and stops the
// runtime.
void ovInitApplicationRecord(OvApplication* application, void* nativeApplication);
OvApplication* ovNewApplicationRecord();
void ovDestructApplication(void* application);
void ovShutdownApplication(OvApplicationFunction cleanup, void* arg);

// Calls the function with the data after the delay (toolkit/qt/); a NaN or negative delay
// runs at the next turn, one beyond 24 days is capped there.
void ovCallApplicationFunctionInSeconds(OvApplicationFunction function, void* data, double seconds);

// Values the program sets; null clears. The getters return a new string (ovDelete it) with
// the value set, else the installation's: name, version and build of the build, the
// resources under share/vexograph, no company name (null).
void ovSetApplicationName(const char* text);
void ovSetApplicationCompanyName(const char* text);
void ovSetApplicationVersionString(const char* text);
void ovSetApplicationBuildString(const char* text);
void ovSetApplicationResourceBasePath(const char* path);
void ovSetApplicationIconPath(const char* path);
OvString* ovNewApplicationName();
OvString* ovNewApplicationCompanyName();
OvString* ovNewApplicationVersionString();
OvString* ovNewApplicationBuildString();
OvString* ovNewApplicationResourceBasePath();
OvString* ovNewApplicationIconPath();
// The installation: its prefix (the folder above the executable's), the path of a resource
// under share/vexograph (the subdirectory when given and not empty; a null name gives the
// folder), and the user's data folder for the program, ending in a slash.
OvString* ovNewBundlePath();
OvString* ovNewResourcePath(const char* subdirectory, const char* name, const char* extension);
OvString* ovNewApplicationSupportPath();

// Accessors for the event handlers and reactions.
OvRect ovGetApplicationScreensRect();
OvFont* ovGetApplicationDefaultFont(); // the record keeps it
OvMouseStatus* ovGetMouseStatus();     // null without an application record
OvMouseStatus* ovGetApplicationMouseStatus(OvApplication* application);
const OvKeyStroke* ovGetCurrentKeyStroke(); // null without an application record
void ovSetCurrentKeyStroke(OvApplication* application, OvKeyStroke* stroke); // takes it
// The text the last key event typed, UTF-8 ("" for none or without an application record).
const char* ovGetCurrentKeyText();
void ovSetCurrentKeyText(OvApplication* application, const char* text, uint64_t length);
bool ovIsMouseCursorVisible();
void ovSetMouseCursorVisibleFlag(bool visible);
bool ovGetApplicationSpareFlag();
void ovSetApplicationSpareFlag(bool on);
