/*
 * Answers how an element's library rectangle differs from its native frame, as an offset and a
 * size correction. One version value, shared by the whole program, picks the column and the
 * element type picks the row. The short form reads the native height from the element; the other
 * takes it from the caller, so it can be asked about a height not yet applied.
 */
#include "toolkit/insets.h"

namespace {

double insetsVersion = OV_INSETS_VERSION_SECOND;

enum Column { FIRST, SECOND, THIRD };

// Both bounds belong to the second column: 2022 and 2487.2 give SECOND, 2021 gives FIRST and 2500
// gives THIRD.
Column columnOf(double version) {
    if (version < 2022) return FIRST;
    if (version <= 2487.2) return SECOND;
    return THIRD;
}

OvRect onlyY(double y) {
    return {{0, y}, {0, 0}};
}

} // namespace

void ovSetInsetsVersion(double version) {
    insetsVersion = version;
}

double ovGetInsetsVersion() {
    return insetsVersion;
}

OvRect ovGetUIElementInsets(Ov_UIElement* element) {
    if (!element) return {};
    return ovGetUIElementInsetsForHeight(element, ovGetUIElementNativeRect(element).size.height);
}

/*
 * One row per element type; a lone value is the y inset. The third column's text box keeps
 * a 24-point body whatever its native height, so its inset depends on that height.
 */
OvRect ovGetUIElementInsetsForHeight(const Ov_UIElement* element, double nativeHeight) {
    if (!element) return {};
    Column column = columnOf(insetsVersion);
    switch (element->type) {
    case OV_UI_BUTTON: {
        if (column != SECOND || !ovIsSystemVersion11To25()) return {};
        const OvUIElementOps* ops = ovGetUIElementTypeOps(element->type);
        if (!ops->isBordered || !ops->isBordered(element)) return {};
        return {{-5, -5}, {10, 0}};
    }
    case OV_UI_CHECK_BOX:
    case OV_UI_RADIO:
        return onlyY(column == THIRD ? 3 : 5);
    case OV_UI_LABEL:
        return onlyY(column == FIRST ? 6 : column == SECOND ? 5 : 3);
    case OV_UI_SELECT:
        return onlyY(column == FIRST ? 2 : column == SECOND ? -1 : 0);
    case OV_UI_SLIDER:
        return onlyY(column == FIRST ? 1 : column == SECOND ? -1 : -2);
    case OV_UI_TEXT_BOX:
        // In the third column a native height of 30 gives 24 - 30 = -6, one of 20 gives 4.
        return onlyY(column == THIRD ? 24 - nativeHeight : 1);
    case OV_UI_TEXT_FIELD:
        return onlyY(column == FIRST ? 4 : column == SECOND ? 3 : 1);
    default:
        return {};
    }
}

bool ovIsSystemVersion11To25() {
    return false;
}

bool ovIsAtLeastMacOSVersion(int, int) {
    return false;
}
