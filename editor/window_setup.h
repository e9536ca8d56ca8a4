// The window setup of a document: for every view its centre, zoom, window rectangle and tool
// status, kept as JSON text in the preferences under the document's name, so that the
// document opens again as it was left. Values read back are bounded before any view uses
// them: the text is anybody's to edit.
#pragma once
#include <cstdint>

#include "foundation/rect.h"

struct OvJSONRuleSet;
struct OvJSONWorker;
struct OvString;
struct ToolStatus;

// One view, in the order of the stored members.
struct ViewSetup {
    OvPos center;           // cells
    double zoom;            //
    OvRect windowPosition;  // the window's rectangle on the screens
    ToolStatus* toolStatus; // the view's own when written; malloc'ed by the reader, or null
};

// A document opens with at most this many of its stored views: each is a window, and the
// stored text is anybody's to edit.
inline constexpr uint64_t WINDOW_SETUP_VIEW_LIMIT = 64;

// The stored array: what the nameless top-level member reads into.
struct WindowSetup {
    ViewSetup* views; // malloc'ed by the reader
    uint64_t count;   //
};

// The rule sets, each made on the worker (which owns them). The rectangle's set embeds the
// two given sets; the window setup's set builds its own copies of all three and is made
// last, so it is the worker's top level.
OvJSONRuleSet* pointJSONRules(OvJSONWorker* worker);
OvJSONRuleSet* sizeJSONRules(OvJSONWorker* worker);
OvJSONRuleSet* rectJSONRules(OvJSONWorker* worker, OvJSONRuleSet* point, OvJSONRuleSet* size);
OvJSONRuleSet* windowSetupJSONRules(OvJSONWorker* worker);

// The preference key "windowSetup_" and the name as it is (the store encodes what its file
// format needs): a new string (ovDelete).
OvString* windowSetupNewKey(const char* name);
// The key that older builds wrote, with the name's bytes outside A-Z a-z 0-9 . _ - as %XX
// (which the store then encoded again): read when the key of the name holds nothing.
OvString* windowSetupNewOlderKey(const char* name);

// The JSON text of the views, members separated by spaces: a new string (ovDelete).
OvString* windowSetupNewText(const WindowSetup* setup);
// Reads the text (NUL-terminated) into a new array: whatever parses, nothing for the rest;
// a text that gives a member of one object twice reads as no view at all. Free it with
// windowSetupFree, which frees the tool statuses too.
void windowSetupRead(WindowSetup* setup, const char* text);
void windowSetupFree(WindowSetup* setup);

// Bounds for stored values. A zoom that is not a number, zero or negative is 1, others are
// clamped to the zoom range; a centre coordinate that is not finite is 0, others are
// clamped to the layer's coordinate limit. A window rectangle is usable when it has a
// finite area of at most 65536 points a side and meets one of the screens (any rectangle
// with an area when no screen is known).
double viewSetupBoundZoom(double zoom);
OvPos viewSetupBoundCenter(OvPos center);
bool viewSetupIsRectUsable(OvRect rect);
