// The insets between an element's native frame and its library rectangle: what the layout
// works with is the control's visible body, not the frame the platform gives it. The table
// has one column per generation of the platform's controls, chosen by a version value.
#pragma once

#include "foundation/rect.h"
#include "toolkit/ui_element.h"

// Version values that pick each column: below 2022, 2022 up to 2487.2, above 2487.2.
inline constexpr double OV_INSETS_VERSION_FIRST = 1800;
inline constexpr double OV_INSETS_VERSION_SECOND = 2100;
inline constexpr double OV_INSETS_VERSION_THIRD = 2500;

// The column in force; the program's is the one that lines its controls up on Qt's Fusion
// style. Tests choose others.
void ovSetInsetsVersion(double version);
double ovGetInsetsVersion();

// {x, y, width, height} that the library rectangle leaves off the native one (by element
// type, the column and, for text boxes of the third column, the native height).
OvRect ovGetUIElementInsets(Ov_UIElement* element);
OvRect ovGetUIElementInsetsForHeight(const Ov_UIElement* element, double nativeHeight);

// The platform generation tests of the table: no platform here answers either.
bool ovIsSystemVersion11To25();
bool ovIsAtLeastMacOSVersion(int major, int minor);
