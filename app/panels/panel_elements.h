// Element helpers of the settings and message panels: bands with or without the alternate
// background, labels of an alignment, and deleting what a layout never placed.
#pragma once
#include <cstdint>

struct Ov_UIElement;
struct OvLabel;
struct OvSpace;

// A 10 x 10 space that the layout sizes.
OvSpace* panelNewBand(bool alternate);
// Width 10, empty, aligned 0 start, 1 centre, 2 end.
OvLabel* panelNewLabel(int32_t alignment);
// Centred, bold system font, not selectable: a panel's title row.
OvLabel* panelNewTitleLabel();
// An element that never entered a space is deleted on its own; one in a space goes with it.
void panelDeleteIfUnplaced(Ov_UIElement* element);
