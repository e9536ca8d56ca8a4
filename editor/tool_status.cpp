/*
 * Keeps the drawing state of one document view: it checks the values, stores them, and tells
 * listeners through the notifier. A status is built from fixed defaults and preferences. Values
 * from a stored setup enter through the JSON rules and are then filtered by one of the two range
 * functions, because the accessors that follow assert ranges instead of repairing them. Setters
 * write the field first and announce afterwards, with the status as sender. The held-key and
 * held-button tools live as bits beside the chosen tool, so ending them brings that tool back
 * without having saved it.
 */
#include "editor/tool_status.h"

#include <bit>
#include <cstddef>
#include <cstdlib>

#include "document/palette.h"
#include "foundation/assert.h"
#include "foundation/json_rules.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "prefs_texts/app_preferences.h"

namespace {

// Entry i of this table is also the fallback for entry i of a damaged setup, so the order matters:
// a bad third symbol becomes 6, not 2.
constexpr uint8_t defaultQuickSymbolIds[TOOL_STATUS_QUICK_COUNT] = {2, 1, 6, 3, 4};
constexpr uint32_t defaultQuickColorIds[TOOL_STATUS_QUICK_COUNT] = {0, 20, 22, 24, 26};
constexpr int32_t defaultLineThickness = 2; // Thin
constexpr int32_t defaultArrowHead = 3;
constexpr uint8_t symbolSlotCount = 50;
constexpr int32_t lineThicknessCount = 5;
// The highest valid head, inclusive, while lineThicknessCount is an exclusive limit: 5 is a valid
// arrow head but not a valid thickness.
constexpr int32_t arrowHeadLast = 5;

// Space and the button have a bit each so that they can overlap: with both held the bits are 3,
// and releasing Space leaves 2, which still means Hand.
constexpr uint32_t temporaryHandBits = TOOL_STATUS_SPACE_HAND | TOOL_STATUS_BUTTON_HAND;
constexpr uint32_t knownFlags = temporaryHandBits | TOOL_STATUS_BUTTON_ERASER |
                                TOOL_STATUS_GRID_VISIBLE | TOOL_STATUS_CROSSHAIR_VISIBLE |
                                TOOL_STATUS_RULER_VISIBLE;

uint64_t topic = 0;

// The message has no payload, so a receiver has to read the new value from the status. Callers
// therefore store the value before they come here.
void announce(ToolStatus* status, ToolStatusMessage message) {
    ovPublish(status, toolStatusTopic(), message, nullptr);
}

// Announces nothing; the caller does. The bit argument may be a mask of several bits, which are
// then set or cleared together.
void setFlag(ToolStatus* status, uint32_t bit, bool on) {
    status->flags = on ? status->flags | bit : status->flags & ~bit;
}

bool toggleFlag(ToolStatus* status, uint32_t bit) {
    status->flags ^= bit;
    announce(status, TOOL_STATUS_MESSAGE_VIEW_TOGGLES);
    // The conversion to bool tests for non-zero and does not cut off high bits: the ruler's bit is
    // 256, which a return type of uint8_t would turn into 0.
    return status->flags & bit;
}

} // namespace

bool toolModeIsNone(int32_t tool) {
    return tool == TOOL_ARROWS;
}

// Draw, Eraser, Hand, Select and Text are neither this nor the Arrows case, so a false answer here
// does not imply Arrows.
bool toolModeIsShapeLike(int32_t tool) {
    return tool == TOOL_DIAMONDS || tool == TOOL_HEXAGONS || tool == TOOL_LINES ||
           tool == TOOL_PAINT_BRUSH || tool == TOOL_RECTANGLES;
}

/*
 * Registered lazily, like the other editor topics; the id is kept only once a notifier
 * gave one.
 */
uint64_t toolStatusTopic() {
    if (topic == 0) topic = ovRegisterTopic(TOOL_STATUS_MESSAGE_COUNT);
    return topic;
}

/*
 * The tool and the view toggles come from the preferences, which remember what the user
 * chose last; everything else starts from fixed defaults.
 */
ToolStatus* toolStatusCreate() {
    // Every field is assigned below; a field added to ToolStatus needs its starting value here
    // too.
    auto* status = static_cast<ToolStatus*>(ovMallocOrFail(sizeof(ToolStatus)));
    for (int i = 0; i < TOOL_STATUS_QUICK_COUNT; i++) {
        status->quickSymbolIds[i] = defaultQuickSymbolIds[i];
        status->quickColorIds[i] = defaultQuickColorIds[i];
    }
    status->quickSymbolIndex = 0;
    status->quickColorIndex = 0;
    status->lineThickness = defaultLineThickness;
    status->arrowHead = defaultArrowHead;
    status->tool = int32_t(prefsGetCurrentTool());
    // Must come before the three tests below, which only add bits. It also means that a new status
    // starts with no temporary tool held.
    status->flags = 0;
    if (prefsGetGridVisible()) status->flags |= TOOL_STATUS_GRID_VISIBLE;
    if (prefsGetCrosshairVisible()) status->flags |= TOOL_STATUS_CROSSHAIR_VISIBLE;
    if (prefsGetRulerVisible()) status->flags |= TOOL_STATUS_RULER_VISIBLE;
    return status;
}

/*
 * Queued announcements carry the record's address; they go with it so that a later
 * allocation at the same address is not reported as changed.
 */
void toolStatusDestroy(ToolStatus* status) {
    // Null is accepted and nothing is cancelled for it.
    if (!status) return;
    ovCancelMessagesOfObject(status);
    std::free(status);
}

// The record holds its arrays inline and has no pointers, so the two statuses share nothing
// afterwards. Temporary tool bits are copied along with the rest.
void toolStatusCopy(ToolStatus* destination, const ToolStatus* source) {
    *destination = *source;
}

/*
 * Each field falls back on its own default, so that one bad value in a stored setup does
 * not cost the others their stored values.
 */
void toolStatusKeepInRange(ToolStatus* status) {
    for (int i = 0; i < TOOL_STATUS_QUICK_COUNT; i++) {
        if (status->quickSymbolIds[i] >= symbolSlotCount)
            status->quickSymbolIds[i] = defaultQuickSymbolIds[i];
        // The ids are unsigned, so one comparison is enough: a stored -1 reads as 4294967295 and
        // is replaced as well.
        if (status->quickColorIds[i] >= uint32_t(COLOR_ID_COUNT))
            status->quickColorIds[i] = defaultQuickColorIds[i];
    }
    if (status->quickSymbolIndex >= uint64_t(TOOL_STATUS_QUICK_COUNT)) status->quickSymbolIndex = 0;
    if (status->quickColorIndex >= uint64_t(TOOL_STATUS_QUICK_COUNT)) status->quickColorIndex = 0;
    // Thickness, arrow head and tool are signed, so unlike the indices above they need a lower
    // bound of their own.
    if (status->lineThickness < 0 || status->lineThickness >= lineThicknessCount)
        status->lineThickness = defaultLineThickness;
    if (status->arrowHead < 1 || status->arrowHead > arrowHeadLast)
        status->arrowHead = defaultArrowHead;
    // The fallback is the remembered tool, not a constant, so the result depends on the
    // preferences at the time of the call.
    if (status->tool < 0 || status->tool >= TOOL_COUNT)
        status->tool = int32_t(prefsGetCurrentTool());
}

/*
 * The same ranges as toolStatusKeepInRange, but the fallback of each field is the
 * destination's own value: for a new view that is the remembered tool and toggles.
 */
void toolStatusTakeStored(ToolStatus* destination, const ToolStatus* stored) {
    // Entries are judged one by one: stored symbols starting 7, 60 over the defaults 2, 1 give 7,
    // 1.
    for (int i = 0; i < TOOL_STATUS_QUICK_COUNT; i++) {
        if (stored->quickSymbolIds[i] < symbolSlotCount)
            destination->quickSymbolIds[i] = stored->quickSymbolIds[i];
        if (stored->quickColorIds[i] < uint32_t(COLOR_ID_COUNT))
            destination->quickColorIds[i] = stored->quickColorIds[i];
    }
    if (stored->quickSymbolIndex < uint64_t(TOOL_STATUS_QUICK_COUNT))
        destination->quickSymbolIndex = stored->quickSymbolIndex;
    if (stored->quickColorIndex < uint64_t(TOOL_STATUS_QUICK_COUNT))
        destination->quickColorIndex = stored->quickColorIndex;
    if (stored->lineThickness >= 0 && stored->lineThickness < lineThicknessCount)
        destination->lineThickness = stored->lineThickness;
    if (stored->arrowHead >= 1 && stored->arrowHead <= arrowHeadLast)
        destination->arrowHead = stored->arrowHead;
    if (stored->tool >= 0 && stored->tool < TOOL_COUNT) destination->tool = stored->tool;
    // The flags are replaced as a whole, not merged. With 448 in the destination (grid, crosshair
    // and ruler on) and 72 stored, the result is 64: the grid stays on, the other two go off and
    // the unknown bit 8 is dropped.
    destination->flags = stored->flags & knownFlags;
}

/*
 * The indices are 64-bit in memory but stored as 32-bit integers: the rule reads and writes
 * the low half (the reader allocates the record zeroed, so the high half stays 0). A stored
 * negative index therefore reads as a large one and is refused by the range checks.
 */
OvJSONRuleSet* toolStatusJSONRules(OvJSONWorker* worker) {
    // On a big-endian machine the same offset would address the high half, and a stored index of 3
    // would become 3 shifted up by 32 bits.
    static_assert(std::endian::native == std::endian::little, "the low half comes first");
    OvJSONRuleSet* set = ovNewJSONRuleSet(worker);
    // The quoted keys are the stored format, while offsetof follows the struct. A renamed field
    // can keep its old key so that existing setups still load.
    ovAddJSONRule(
        set, "quickSymbolIds",
        ovNewJSONFixedInt8ArrayRule(offsetof(ToolStatus, quickSymbolIds), TOOL_STATUS_QUICK_COUNT));
    ovAddJSONRule(
        set, "quickColorIds",
        ovNewJSONFixedInt32ArrayRule(offsetof(ToolStatus, quickColorIds), TOOL_STATUS_QUICK_COUNT));
    ovAddJSONRule(set, "quickSymbolIndex",
                  ovNewJSONInt32Rule(offsetof(ToolStatus, quickSymbolIndex)));
    ovAddJSONRule(set, "quickColorIndex",
                  ovNewJSONInt32Rule(offsetof(ToolStatus, quickColorIndex)));
    ovAddJSONRule(set, "lineThickness", ovNewJSONInt32Rule(offsetof(ToolStatus, lineThickness)));
    ovAddJSONRule(set, "arrowHead", ovNewJSONInt32Rule(offsetof(ToolStatus, arrowHead)));
    ovAddJSONRule(set, "tool", ovNewJSONInt32Rule(offsetof(ToolStatus, tool)));
    ovAddJSONRule(set, "flags", ovNewJSONInt32Rule(offsetof(ToolStatus, flags)));
    return set;
}

// Goes through the indexed getter so that its range assertion also covers the current index.
uint8_t toolStatusGetQuickSymbolId(const ToolStatus* status) {
    return toolStatusGetQuickSymbolIdAt(status, status->quickSymbolIndex);
}

// Overwrites the current entry and leaves the index alone: with index 1, slot 9 turns the default
// row into 2, 9, 6, 3, 4. The other entries are not searched, so a slot may appear twice.
void toolStatusSetQuickSymbolId(ToolStatus* status, uint8_t slot) {
    OV_ASSERT(slot < symbolSlotCount && "a document symbol slot");
    OV_ASSERT(status->quickSymbolIndex < uint64_t(TOOL_STATUS_QUICK_COUNT) && "index in range");
    status->quickSymbolIds[status->quickSymbolIndex] = slot;
    announce(status, TOOL_STATUS_MESSAGE_QUICK_SYMBOL);
}

uint32_t toolStatusGetQuickColorId(const ToolStatus* status) {
    return toolStatusGetQuickColorIdAt(status, status->quickColorIndex);
}

void toolStatusSetQuickColorId(ToolStatus* status, uint32_t colorId) {
    OV_ASSERT(colorId < uint32_t(COLOR_ID_COUNT) && "a palette colour");
    // The index addresses the array in the next statement, so it is checked as well as the
    // argument.
    OV_ASSERT(status->quickColorIndex < uint64_t(TOOL_STATUS_QUICK_COUNT) && "index in range");
    status->quickColorIds[status->quickColorIndex] = colorId;
    announce(status, TOOL_STATUS_MESSAGE_QUICK_COLOR);
}

uint8_t toolStatusGetQuickSymbolIdAt(const ToolStatus* status, uint64_t index) {
    OV_ASSERT(index < uint64_t(TOOL_STATUS_QUICK_COUNT) && "one of the five quick symbols");
    return status->quickSymbolIds[index];
}

uint32_t toolStatusGetQuickColorIdAt(const ToolStatus* status, uint64_t index) {
    OV_ASSERT(index < uint64_t(TOOL_STATUS_QUICK_COUNT) && "one of the five quick colours");
    return status->quickColorIds[index];
}

uint64_t toolStatusGetQuickSymbolIndex(const ToolStatus* status) {
    return status->quickSymbolIndex;
}

void toolStatusSetQuickSymbolIndex(ToolStatus* status, uint64_t index) {
    OV_ASSERT(index < uint64_t(TOOL_STATUS_QUICK_COUNT) && "one of the five quick symbols");
    // Choosing the current entry again stays silent, so listeners do no work for it.
    if (status->quickSymbolIndex == index) return;
    status->quickSymbolIndex = index;
    announce(status, TOOL_STATUS_MESSAGE_QUICK_SYMBOL);
}

uint64_t toolStatusGetQuickColorIndex(const ToolStatus* status) {
    return status->quickColorIndex;
}

// Independent of the symbol index: choosing the third colour does not move the current symbol.
void toolStatusSetQuickColorIndex(ToolStatus* status, uint64_t index) {
    OV_ASSERT(index < uint64_t(TOOL_STATUS_QUICK_COUNT) && "one of the five quick colours");
    if (status->quickColorIndex == index) return;
    status->quickColorIndex = index;
    announce(status, TOOL_STATUS_MESSAGE_QUICK_COLOR);
}

int32_t toolStatusGetLineThickness(const ToolStatus* status) {
    return status->lineThickness;
}

void toolStatusSetLineThickness(ToolStatus* status, int32_t thickness) {
    OV_ASSERT(thickness >= 0 && thickness < lineThicknessCount && "Dotted to Thick");
    status->lineThickness = thickness;
    announce(status, TOOL_STATUS_MESSAGE_TOOL);
}

int32_t toolStatusGetArrowHead(const ToolStatus* status) {
    return status->arrowHead;
}

// Heads are numbered from 1, so 0 is refused here although it is a valid line thickness.
void toolStatusSetArrowHead(ToolStatus* status, int32_t arrowHead) {
    OV_ASSERT(arrowHead >= 1 && arrowHead <= arrowHeadLast && "one of the five heads");
    status->arrowHead = arrowHead;
    announce(status, TOOL_STATUS_MESSAGE_TOOL);
}

// The chosen tool, even while a temporary one overrides it; toolStatusGetToolInForce gives the
// effective one.
int32_t toolStatusGetTool(const ToolStatus* status) {
    return status->tool;
}

// Leaves the temporary bits as they are: a tool chosen while Space is held is stored at once but
// comes into force only when the Hand ends.
void toolStatusSetTool(ToolStatus* status, int32_t tool) {
    OV_ASSERT(tool >= 0 && tool < TOOL_COUNT && "a ToolKind");
    status->tool = tool;
    announce(status, TOOL_STATUS_MESSAGE_TOOL);
}

/*
 * The Eraser bit is set only while a button is down, so an erase gesture is under way and
 * takes precedence over a Hand that Space or the middle button holds.
 */
int32_t toolStatusGetToolInForce(const ToolStatus* status) {
    // With the Eraser and button Hand bits both set (flags 6) this returns Eraser; once the Eraser
    // bit is cleared, the remaining 2 gives Hand, and 0 gives the chosen tool.
    if (status->flags & TOOL_STATUS_BUTTON_ERASER) return TOOL_ERASER;
    if (status->flags & temporaryHandBits) return TOOL_HAND;
    return status->tool;
}

// Tells whether a Hand is held, not whether it is in force: it stays true while a temporary Eraser
// overrides it.
bool toolStatusIsTemporaryHand(const ToolStatus* status) {
    return status->flags & temporaryHandBits;
}

void toolStatusSetSpaceHand(ToolStatus* status, bool on) {
    setFlag(status, TOOL_STATUS_SPACE_HAND, on);
    announce(status, TOOL_STATUS_MESSAGE_TOOL);
}

void toolStatusSetButtonHand(ToolStatus* status, bool on) {
    setFlag(status, TOOL_STATUS_BUTTON_HAND, on);
    announce(status, TOOL_STATUS_MESSAGE_TOOL);
}

// Drops both causes of the Hand in one write, so listeners get a single message and never see a
// state with just one of them cleared.
void toolStatusClearTemporaryHand(ToolStatus* status) {
    setFlag(status, temporaryHandBits, false);
    announce(status, TOOL_STATUS_MESSAGE_TOOL);
}

bool toolStatusIsTemporaryEraser(const ToolStatus* status) {
    return status->flags & TOOL_STATUS_BUTTON_ERASER;
}

void toolStatusSetButtonEraser(ToolStatus* status, bool on) {
    setFlag(status, TOOL_STATUS_BUTTON_ERASER, on);
    announce(status, TOOL_STATUS_MESSAGE_TOOL);
}

// Has the same effect as toolStatusSetButtonEraser with false. A Hand that is still held comes
// back into force.
void toolStatusClearTemporaryEraser(ToolStatus* status) {
    setFlag(status, TOOL_STATUS_BUTTON_ERASER, false);
    announce(status, TOOL_STATUS_MESSAGE_TOOL);
}

bool toolStatusIsGridVisible(const ToolStatus* status) {
    return status->flags & TOOL_STATUS_GRID_VISIBLE;
}

// Flips this status only; other views keep their own grid state.
bool toolStatusToggleGrid(ToolStatus* status) {
    return toggleFlag(status, TOOL_STATUS_GRID_VISIBLE);
}

bool toolStatusIsCrosshairVisible(const ToolStatus* status) {
    return status->flags & TOOL_STATUS_CROSSHAIR_VISIBLE;
}

bool toolStatusToggleCrosshair(ToolStatus* status) {
    return toggleFlag(status, TOOL_STATUS_CROSSHAIR_VISIBLE);
}

bool toolStatusIsRulerVisible(const ToolStatus* status) {
    return status->flags & TOOL_STATUS_RULER_VISIBLE;
}

// The result is read after the flip, so true means that the ruler is now shown.
bool toolStatusToggleRuler(ToolStatus* status) {
    return toggleFlag(status, TOOL_STATUS_RULER_VISIBLE);
}
