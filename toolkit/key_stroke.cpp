/*
 * Makes key strokes and answers questions about their key and modifiers.
 */
#include "toolkit/key_stroke.h"

OvTypeInfo ovKeyStrokeType = OV_TYPE_INFO(OvKeyStroke, nullptr, 0);

OvKeyStroke* ovNewKeyStroke(uint64_t keyCode, uint32_t modifiers) {
    auto* stroke = ovNewStructOf<OvKeyStroke>(&ovKeyStrokeType);
    stroke->keyCode = keyCode;
    stroke->modifiers = modifiers;
    return stroke;
}

uint64_t ovGetKeyStrokeKeyCode(const OvKeyStroke* stroke) {
    return stroke->keyCode;
}

bool ovIsKeyStrokeModifier(const OvKeyStroke* stroke, uint32_t mask) {
    // A mask of 0x0F needs shift and control together: modifiers 0x03 leave 0x03, so false.
    return (stroke->modifiers & mask) == mask;
}
