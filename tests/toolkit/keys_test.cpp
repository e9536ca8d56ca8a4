#include "toolkit/keyboard.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

#include <cstdlib>
#include <string>

#include "tests/support/toolkit_environment.h"
#include "toolkit/application.h"
#include "toolkit/qt/qt_keys.h"

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new vexotest::ToolkitEnvironment);

constexpr uint32_t SHIFT = OV_KEY_MODIFIER_SHIFT;
constexpr uint32_t CONTROL = OV_KEY_MODIFIER_CONTROL;
constexpr uint32_t OPTION = OV_KEY_MODIFIER_OPTION;
constexpr uint32_t COMMAND = OV_KEY_MODIFIER_COMMAND;

// A key as the keyboard sends it: evdev position, its Qt key (as a US layout gives it) and
// the code the program's key tables know it by.
struct Key {
    uint32_t evdev;
    int qtKey;
    bool keypad;
    uint64_t code;
};

const Key keys[] = {
    {30, Qt::Key_A, false, 0},         {31, Qt::Key_S, false, 1},
    {32, Qt::Key_D, false, 2},         {33, Qt::Key_F, false, 3},
    {35, Qt::Key_H, false, 4},         {34, Qt::Key_G, false, 5},
    {44, Qt::Key_Z, false, 6},         {45, Qt::Key_X, false, 7},
    {46, Qt::Key_C, false, 8},         {47, Qt::Key_V, false, 9},
    {48, Qt::Key_B, false, 11},        {16, Qt::Key_Q, false, 12},
    {17, Qt::Key_W, false, 13},        {18, Qt::Key_E, false, 14},
    {19, Qt::Key_R, false, 15},        {21, Qt::Key_Y, false, 16},
    {20, Qt::Key_T, false, 17},        {2, Qt::Key_1, false, 18},
    {3, Qt::Key_2, false, 19},         {4, Qt::Key_3, false, 20},
    {10, Qt::Key_9, false, 25},        {11, Qt::Key_0, false, 29},
    {24, Qt::Key_O, false, 31},        {22, Qt::Key_U, false, 32},
    {23, Qt::Key_I, false, 34},        {25, Qt::Key_P, false, 35},
    {28, Qt::Key_Return, false, 36},   {49, Qt::Key_N, false, 45},
    {50, Qt::Key_M, false, 46},        {51, Qt::Key_Comma, false, 43},
    {52, Qt::Key_Period, false, 47},   {15, Qt::Key_Tab, false, 48},
    {57, Qt::Key_Space, false, 49},    {14, Qt::Key_Backspace, false, 51},
    {1, Qt::Key_Escape, false, 53},    {97, Qt::Key_Control, false, 54},
    {29, Qt::Key_Control, false, 55},  {42, Qt::Key_Shift, false, 56},
    {56, Qt::Key_Alt, false, 58},      {125, Qt::Key_Meta, false, 59},
    {54, Qt::Key_Shift, false, 60},    {100, Qt::Key_AltGr, false, 61},
    {126, Qt::Key_Meta, false, 62},    {96, Qt::Key_Enter, true, 76},
    {82, Qt::Key_0, true, 82},         {79, Qt::Key_1, true, 83},
    {111, Qt::Key_Delete, false, 117}, {59, Qt::Key_F1, false, 122},
    {105, Qt::Key_Left, false, 123},   {106, Qt::Key_Right, false, 124},
    {108, Qt::Key_Down, false, 125},   {103, Qt::Key_Up, false, 126},
};

// Both ways to a key's code agree with the codes the program's key tables use, and an event
// takes its code from the scan code when it has one.
TEST(Keys, ScanCodesAndQtKeysGiveThePositionCodes) {
    for (const Key& k : keys) {
        EXPECT_EQ(ovQtKeyCodeOfEvdev(k.evdev), k.code) << "evdev " << k.evdev;
        // Qt has one key for the left and the right modifier; its table gives the left.
        if (k.code != 54 && k.code != 60 && k.code != 62) {
            EXPECT_EQ(ovQtKeyCodeOfQtKey(k.qtKey, k.keypad), k.code) << "Qt key " << k.qtKey;
        }
        Qt::KeyboardModifiers keypad = k.keypad ? Qt::KeypadModifier : Qt::NoModifier;
        QKeyEvent real(QEvent::KeyPress, k.qtKey, keypad, k.evdev + 8, 0, 0);
        EXPECT_EQ(ovQtKeyCodeOfEvent(&real), k.code) << "evdev " << k.evdev;
    }
    // On a German layout the key at the place of Y types Z: the position decides.
    QKeyEvent german(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, 21 + 8, 0, 0);
    EXPECT_EQ(ovQtKeyCodeOfEvent(&german), 16u);
    QKeyEvent synthetic(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier);
    EXPECT_EQ(ovQtKeyCodeOfEvent(&synthetic), 6u);
    EXPECT_EQ(ovQtKeyCodeOfEvdev(0), OV_KEY_CODE_NONE);
    EXPECT_EQ(ovQtKeyCodeOfEvdev(4000), OV_KEY_CODE_NONE);
    EXPECT_EQ(ovQtKeyCodeOfQtKey(Qt::Key_Launch0, false), OV_KEY_CODE_NONE);
}

// The stroke of a modifier key shows the state after the change, whatever Qt says of it.
TEST(Keys, ModifierStrokesCarryTheStateAfterTheChange) {
    struct Case {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers reported;
        uint32_t evdev;
        uint32_t modifiers;
    };
    const Case cases[] = {
        {QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 42, SHIFT},
        {QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, 42, 0},
        {QEvent::KeyPress, Qt::Key_Control, Qt::ShiftModifier, 29, SHIFT | COMMAND},
        {QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier | Qt::ShiftModifier, 97, SHIFT},
        {QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier, 56, OPTION},
        {QEvent::KeyPress, Qt::Key_Meta, Qt::NoModifier, 125, CONTROL},
        {QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, 31, COMMAND | SHIFT},
        {QEvent::KeyPress, Qt::Key_S, Qt::AltModifier | Qt::MetaModifier, 31, OPTION | CONTROL},
    };
    for (const Case& c : cases) {
        QKeyEvent event(c.type, c.key, c.reported, c.evdev + 8, 0, 0);
        EXPECT_EQ(ovQtModifiersOfEvent(&event), c.modifiers) << c.key << " " << c.type;
        ovCaptureKeyStroke(&event);
        EXPECT_EQ(ovGetCurrentKeyStroke()->modifiers, c.modifiers);
    }
}

// The typed text is kept whole, beyond the 16-bit range too.
TEST(Keys, KeyTextKeepsCodePointsOutsideTheBasicPlane) {
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, 0, 0, 0, clef);
    ovCaptureKeyStroke(&event);
    EXPECT_EQ(std::string(ovGetCurrentKeyText()), "\xF0\x9D\x84\x9E");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38, 0, 0, "a");
    ovCaptureKeyStroke(&release);
    EXPECT_EQ(std::string(ovGetCurrentKeyText()), "") << "a release types nothing";
}

std::string typed(uint64_t code, uint32_t modifiers) {
    OvKeyStroke* stroke = ovNewKeyStroke(code, modifiers);
    OvString* text = ovNewKeyStrokeString(stroke);
    std::string result = ovGetStringUTF8Pointer(text);
    ovDelete(text);
    ovDelete(stroke);
    return result;
}

// What a key types follows the layout; only shift changes the level.
TEST(Keys, KeyStrokeStringsFollowTheLayout) {
    struct Case {
        const char* layout;
        uint64_t code;
        uint32_t modifiers;
        std::string text;
    };
    const Case cases[] = {
        {"us", 8, 0, "c"},
        {"us", 8, SHIFT, "C"},
        {"us", 8, COMMAND | OPTION, "c"},
        {"us", 18, SHIFT, "!"},
        {"us", 16, 0, "y"},
        {"de", 16, 0, "z"},
        {"de", 16, SHIFT, "Z"},
        {"de", 41, 0, "\xC3\xB6"}, // the key right of L types ö
        {"us", 122, 0, ""},        // F1 types nothing
        {"us", OV_KEY_CODE_NONE, 0, ""},
    };
    const char* saved = std::getenv("XKB_DEFAULT_LAYOUT");
    std::string restore = saved ? saved : "";
    for (const Case& c : cases) {
        setenv("XKB_DEFAULT_LAYOUT", c.layout, 1);
        EXPECT_EQ(typed(c.code, c.modifiers), c.text) << c.layout << " " << c.code;
    }
    if (saved)
        setenv("XKB_DEFAULT_LAYOUT", restore.c_str(), 1);
    else
        unsetenv("XKB_DEFAULT_LAYOUT");
}

} // namespace
