// A key with its modifiers: the last one seen is kept by the toolkit's application record,
// keyboard shortcuts and menu items are defined by one, and key reactions read it.
#pragma once
#include <cstdint>

#include "foundation/runtime.h"

// Two bits a modifier; a pressed modifier always sets both bits of its pair.
enum OvKeyModifier : uint32_t {
    OV_KEY_MODIFIER_SHIFT = 0x03,
    OV_KEY_MODIFIER_CONTROL = 0x0C,
    OV_KEY_MODIFIER_OPTION = 0x30,
    OV_KEY_MODIFIER_COMMAND = 0xC0,
};

// Pooled, uncounted: ended with ovDelete.
struct OvKeyStroke {
    uint64_t keyCode;   // the platform's code of the physical key (36 Return, 53 Escape, ...)
    uint32_t modifiers; // OvKeyModifier pairs
};

extern OvTypeInfo ovKeyStrokeType;

OvKeyStroke* ovNewKeyStroke(uint64_t keyCode, uint32_t modifiers); // ended with ovDelete
uint64_t ovGetKeyStrokeKeyCode(const OvKeyStroke* stroke);
// True when every bit of the mask is set (one pair asks for that modifier; 0 is always true).
bool ovIsKeyStrokeModifier(const OvKeyStroke* stroke, uint32_t mask);
