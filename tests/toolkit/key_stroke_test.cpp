// Key strokes: the key code and the modifier pairs as shortcuts and key reactions ask.
#include <gtest/gtest.h>

#include "toolkit/key_stroke.h"

namespace {

TEST(KeyStroke, ModifierMasksNeedEveryBit) {
    const struct {
        uint32_t modifiers, mask;
        bool set;
    } cases[] = {
        {0x0F, OV_KEY_MODIFIER_SHIFT, true}, // shift and control held
        {0x0F, OV_KEY_MODIFIER_CONTROL, true},
        {0x0F, OV_KEY_MODIFIER_SHIFT | OV_KEY_MODIFIER_CONTROL, true},
        {0x0F, OV_KEY_MODIFIER_OPTION, false},
        {0x0F, OV_KEY_MODIFIER_SHIFT | OV_KEY_MODIFIER_OPTION, false}, // one of two is not enough
        {0x3C, OV_KEY_MODIFIER_CONTROL, true},                         // control and option held
        {0x3C, OV_KEY_MODIFIER_OPTION, true},
        {0x3C, OV_KEY_MODIFIER_SHIFT, false},
        {0x3C, OV_KEY_MODIFIER_SHIFT | OV_KEY_MODIFIER_CONTROL, false},
        {0x3C, 0, true},
        {0x00, 0, true},
        {0x00, OV_KEY_MODIFIER_COMMAND, false},
        {0xC0, OV_KEY_MODIFIER_COMMAND, true},
        {0x40, OV_KEY_MODIFIER_COMMAND, false}, // half a pair is not the modifier
        {0xFF, 0xFF, true},
    };
    for (const auto& c : cases) {
        OvKeyStroke* k = ovNewKeyStroke(36, c.modifiers);
        EXPECT_EQ(ovIsKeyStrokeModifier(k, c.mask), c.set)
            << std::hex << c.modifiers << " mask " << c.mask;
        ovDelete(k);
    }
}

TEST(KeyStroke, KeepsItsKeyCodeAndIsAPooledRecord) {
    uint64_t before = ovCountPooledRecords(&ovKeyStrokeType);
    OvKeyStroke* escape = ovNewKeyStroke(53, 0);
    OvKeyStroke* enter = ovNewKeyStroke(76, OV_KEY_MODIFIER_COMMAND);
    OvKeyStroke* huge = ovNewKeyStroke(UINT64_MAX, 0);
    EXPECT_EQ(ovGetKeyStrokeKeyCode(escape), 53u);
    EXPECT_EQ(ovGetKeyStrokeKeyCode(enter), 76u);
    EXPECT_EQ(ovGetKeyStrokeKeyCode(huge), UINT64_MAX);
    EXPECT_TRUE(ovIsKeyStrokeModifier(enter, OV_KEY_MODIFIER_COMMAND));
    EXPECT_EQ(ovCountPooledRecords(&ovKeyStrokeType), before + 3);
    ovDelete(escape);
    ovDelete(enter);
    ovDelete(huge);
    EXPECT_EQ(ovCountPooledRecords(&ovKeyStrokeType), before);
}

} // namespace
