// Process-wide slots for what the application record owns (the translator) while that
// record does not exist yet; the record adopts their contents when it is built. Platform
// neutral: no toolkit object is touched.
#pragma once

struct OvTranslator;

struct OvAppSlots {
    OvTranslator* translator; // the one translator, null while none is started
};

// The slots of the process; always valid, zero at start.
OvAppSlots* ovGetAppSlots();
