// Key events of Qt as the toolkit's key strokes: the key's position code, from the evdev code
// under the event's scan code or, for events without one (synthetic ones), from the Qt key.
#pragma once
#include <QKeyEvent>

#include <cstdint>

#include "toolkit/ui_element.h"

// The toolkit's code of the key at an evdev position, or OV_KEY_CODE_NONE.
uint64_t ovQtKeyCodeOfEvdev(uint32_t evdev);
// The toolkit's code of a Qt key as it lies on a US keyboard (keypad keys with the keypad
// flag), or OV_KEY_CODE_NONE.
uint64_t ovQtKeyCodeOfQtKey(int key, bool keypad);
// The evdev position of a toolkit key code, 0 for none.
uint32_t ovQtEvdevOfKeyCode(uint64_t keyCode);

uint64_t ovQtKeyCodeOfEvent(const QKeyEvent* event);

// What a view does with a key event that reaches it: an auto-repeated key goes nowhere (X11
// repeats releases as well as presses); any other is dispatched as the command (after it
// became the current key stroke, when asked). True when the event is done with; false when
// the platform's own handler is to have it.
bool ovQtDispatchKey(QKeyEvent* event, Ov_UIElement* element, uint32_t command, bool captureStroke);
// The event's modifier pairs; a modifier key's own pair follows the press or release.
uint32_t ovQtModifiersOfEvent(const QKeyEvent* event);
