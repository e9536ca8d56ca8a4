// Modal alerts: a message with one button, and a choice between two or three buttons.
// Both return only when the user has answered; the toolkit's loop is idle meanwhile.
// Implemented in toolkit/qt/; without an application object nothing can be shown, and a
// choice answers as a user who changes nothing would (the last button).
#pragma once
#include <cstdint>

enum OvAlertKind : int32_t {
    OV_ALERT_INFORMATIONAL = 0,
    OV_ALERT_WARNING = 1,
    OV_ALERT_CRITICAL = 2, // any other kind: the platform's default style
};

// The title is the message text, the message the informative text below it.
void ovPresentAlertBox(int32_t kind, const char* title, const char* message);
// Buttons in the given order (third may be null); the index of the one pressed. Callers put
// the button that changes nothing last.
int32_t ovPresentChoiceAlert(const char* title, const char* message, const char* first,
                             const char* second, const char* third);
// The text of the program's Cancel button (copied): a choice button that shows it is the one
// that Escape and the window's close button answer with, as desktop alerts do.
void ovSetAlertCancelText(const char* text);
