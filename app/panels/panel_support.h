// What the palette's panels share: the metrics of the current interface size, the tool-tip
// switch, buttons with their pressed, hover and exit reactions and their tool icons, the
// record that holds only a space, and localized texts filled in temporary memory.
#pragma once
#include <cstdint>

#include "app/interface_metrics.h"
#include "toolkit/ui_element.h"

struct OvButton;
struct OvSpace;

// The InterfaceMetrics of the toolsSize preference.
InterfaceMetrics panelMetrics();
// The "toolTipsVisible" preference.
bool panelTipsOn();
// True while the panel's space is placed in the palette (it has a parent).
bool panelIsShown(const OvSpace* space);

// The three reactions of a palette button, all with the same controller.
void panelAddButtonReactions(OvButton* button, OvReactionCallback pressed, OvReactionCallback hover,
                             OvReactionCallback exit, void* controller);
// The plain tool icon as image, the highlighted one (none for some icons) as on-state image.
void panelSetToolIcon(OvButton* button, int32_t icon);

// The layout of a grid of equal image buttons with the panel margins and gaps: groups of
// perGroup buttons each (button group * perGroup + k), in a space with the direction flags.
void panelLayoutButtonGrid(OvSpace* space, OvButton* const* buttons, int32_t groups,
                           int32_t perGroup, int32_t directionFlags);

// A localized format (a text id) filled with one text, in temporary memory.
const char* panelFormatText(int32_t formatId, const char* text);

// A panel record whose first field is its space: the space is deleted with everything in it,
// then the record is freed; nothing for null.
void panelRecordDestroy(void* record);
