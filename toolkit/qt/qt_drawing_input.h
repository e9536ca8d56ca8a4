// What both drawing spaces make of their input: commands for their element, with the mouse
// status, the key stroke or the space's transformation set first. Each call is given what
// the view's own Qt base does with the event, and runs it when no reaction took the command.
#pragma once
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <functional>

#include "toolkit/ui_element.h"

using OvQtPassOn = std::function<void()>;

// Moves with or without a button (drags and hovering) become command 6; without one only
// while the application is active.
void ovQtDrawingMouseMove(Ov_UIElement* element, QMouseEvent* event, const OvQtPassOn& passOn);
// Presses and releases of any button: left is button 0, right 1, every other one 2.
void ovQtDrawingMouseButton(Ov_UIElement* element, QMouseEvent* event, bool pressed,
                            const OvQtPassOn& passOn);
// A wheel step (0.1 x the pixel delta when there is one, else a line a notch) as command 9;
// the vertical wheel stays vertical with Alt (the option modifier zooms with it).
void ovQtDrawingWheel(Ov_UIElement* element, QWheelEvent* event, const OvQtPassOn& passOn);
// Whether the platform gave the wheel's steps turned a quarter for the modifiers (Qt's X11
// platform does with Alt).
bool ovQtWheelTurnedByAlt(Qt::KeyboardModifiers modifiers, const QString& platform);
// A zoom gesture as command 9 with the factor 1 + the step; other gestures go on untouched.
void ovQtDrawingGesture(Ov_UIElement* element, QNativeGestureEvent* event,
                        const OvQtPassOn& passOn);
// Key presses and releases; auto-repeats go nowhere. A modifier key is a change of flags:
// shift, option, control and command each send 2 when held after the event, else 3.
void ovQtDrawingKey(Ov_UIElement* element, QKeyEvent* event, const OvQtPassOn& passOn);
// True for Tab and Backtab presses, which Qt would take for moving the focus: the views send
// them on as keys themselves.
bool ovQtIsTabPress(const QEvent* event);
