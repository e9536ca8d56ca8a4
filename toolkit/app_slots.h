// The translator's process-wide slot. The key stroke and the mouse status belong to the
// application record (toolkit/application.h). Platform neutral: no toolkit object is touched.
#pragma once

struct OvTranslator;

struct OvAppSlots {
    OvTranslator* translator; // the one translator, null while none is started
};

// The slots of the process; always valid, zero at start.
OvAppSlots* ovGetAppSlots();
