// Process-wide slots for what the application record owns (the translator, the last key
// stroke, the mouse status) while that record does not exist yet; the record adopts their
// contents when it is built. Platform neutral: no toolkit object is touched.
#pragma once

struct OvKeyStroke;
struct OvMouseStatus;
struct OvTranslator;

struct OvAppSlots {
    OvTranslator* translator;   // the one translator, null while none is started
    OvKeyStroke* keyStroke;     // owned (ovDelete); the last key event's stroke, null for none
    OvMouseStatus* mouseStatus; // owned (free); the pointer state, null until recorded
};

// The slots of the process; always valid, zero at start.
OvAppSlots* ovGetAppSlots();
