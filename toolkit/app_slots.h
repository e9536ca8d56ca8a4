// Process-wide slots for what the application record owns (the last key stroke, the mouse
// status) while that record does not exist yet; the record adopts their contents when it is
// built. Platform neutral: no toolkit object is touched. (The translator keeps its own slot
// in the foundation.)
#pragma once

struct OvKeyStroke;
struct OvMouseStatus;

struct OvAppSlots {
    OvKeyStroke* keyStroke;     // owned (ovDelete); the last key event's stroke, null for none
    OvMouseStatus* mouseStatus; // owned (free); the pointer state, null until recorded
};

// The slots of the process; always valid, zero at start.
OvAppSlots* ovGetAppSlots();
