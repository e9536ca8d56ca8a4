// Key codes by position. The toolkit numbers keys by where they sit on the keyboard, the way
// the program's key tables expect (0 the A key, 36 Return, 53 Escape, 122 F1, ...); the
// evdev code under an X11 key event names that position whatever the layout.
#include "toolkit/qt/qt_keys.h"

#include <array>
#include <utility>

#include <QGuiApplication>

#include "toolkit/application.h"
#include "toolkit/keyboard.h"
#include "toolkit/qt/qt_application.h"
#include "toolkit/qt/qt_key_repeat.h"
#include "toolkit/qt/qt_native.h"

namespace {

// Translates key events into position codes and modifier bits, and passes them to elements as
// commands. A lookup first goes from scan code through the evdev table, then falls back to the two
// Qt key tables, so the layout matters only when the scan code gives nothing. Modifier bits build
// on the same lookup, because the key's own code decides which pair it changes. Dispatch drops
// repeats, marks the delivery, stores the stroke and text on the application if asked, and then
// sends the command, so handlers can read the stroke while they run.
constexpr uint16_t none = OV_KEY_CODE_NONE;

// Evdev code (linux/input-event-codes.h) to toolkit key code.
constexpr std::pair<uint16_t, uint16_t> evdevPairs[] = {
    {1, 53},    {2, 18},    {3, 19},    {4, 20},    {5, 21},    {6, 23},    {7, 22},    {8, 26},
    {9, 28},    {10, 25},   {11, 29},   {12, 27},   {13, 24},   {14, 51},   {15, 48},   {16, 12},
    {17, 13},   {18, 14},   {19, 15},   {20, 17},   {21, 16},   {22, 32},   {23, 34},   {24, 31},
    {25, 35},   {26, 33},   {27, 30},   {28, 36},   {29, 55},   {30, 0},    {31, 1},    {32, 2},
    {33, 3},    {34, 5},    {35, 4},    {36, 38},   {37, 40},   {38, 37},   {39, 41},   {40, 39},
    {41, 50},   {42, 56},   {43, 42},   {44, 6},    {45, 7},    {46, 8},    {47, 9},    {48, 11},
    {49, 45},   {50, 46},   {51, 43},   {52, 47},   {53, 44},   {54, 60},   {55, 67},   {56, 58},
    {57, 49},   {58, 57},   {59, 122},  {60, 120},  {61, 99},   {62, 118},  {63, 96},   {64, 97},
    {65, 98},   {66, 100},  {67, 101},  {68, 109},  {69, 71},   {70, 107},  {71, 89},   {72, 91},
    {73, 92},   {74, 78},   {75, 86},   {76, 87},   {77, 88},   {78, 69},   {79, 83},   {80, 84},
    {81, 85},   {82, 82},   {83, 65},   {86, 10},   {87, 103},  {88, 111},  {89, 94},   {96, 76},
    {97, 54},   {98, 75},   {99, 105},  {100, 61},  {102, 115}, {103, 126}, {104, 116}, {105, 123},
    {106, 124}, {107, 119}, {108, 125}, {109, 121}, {110, 114}, {111, 117}, {113, 74},  {114, 73},
    {115, 72},  {117, 81},  {119, 113}, {121, 95},  {124, 93},  {125, 59},  {126, 62},  {138, 114},
    {183, 105}, {184, 107}, {185, 113}, {186, 106}, {187, 64},  {188, 79},  {189, 80},  {190, 90},
};

// One past the largest evdev code the table can hold. The highest one listed is 190; a new pair at
// 256 or above needs a larger limit.
constexpr uint32_t evdevLimit = 256;

// Turns the pair list into an array indexed by evdev code, so a key event costs one array read
// instead of a search. It runs at compile time, where a pair outside the array stops the build.
constexpr std::array<uint16_t, evdevLimit> makeEvdevTable() {
    std::array<uint16_t, evdevLimit> table{};
    // The zeros from the initializer cannot mean a missing key, since 0 is the code of the A key.
    // Without this fill, unlisted positions such as evdev 84 would come out as A.
    for (uint16_t& code : table)
        code = none;
    for (const auto& [evdev, code] : evdevPairs)
        table[evdev] = code;
    return table;
}
constexpr std::array<uint16_t, evdevLimit> evdevTable = makeEvdevTable();

// Qt keys to the codes of their positions on a US keyboard, shifted symbols included.
constexpr std::pair<int, uint16_t> qtKeyPairs[] = {
    {Qt::Key_A, 0},
    {Qt::Key_S, 1},
    {Qt::Key_D, 2},
    {Qt::Key_F, 3},
    {Qt::Key_H, 4},
    {Qt::Key_G, 5},
    {Qt::Key_Z, 6},
    {Qt::Key_X, 7},
    {Qt::Key_C, 8},
    {Qt::Key_V, 9},
    {Qt::Key_B, 11},
    {Qt::Key_Q, 12},
    {Qt::Key_W, 13},
    {Qt::Key_E, 14},
    {Qt::Key_R, 15},
    {Qt::Key_Y, 16},
    {Qt::Key_T, 17},
    {Qt::Key_1, 18},
    {Qt::Key_Exclam, 18},
    {Qt::Key_2, 19},
    {Qt::Key_At, 19},
    {Qt::Key_3, 20},
    {Qt::Key_NumberSign, 20},
    {Qt::Key_4, 21},
    {Qt::Key_Dollar, 21},
    {Qt::Key_6, 22},
    {Qt::Key_AsciiCircum, 22},
    {Qt::Key_5, 23},
    {Qt::Key_Percent, 23},
    {Qt::Key_Equal, 24},
    {Qt::Key_Plus, 24},
    {Qt::Key_9, 25},
    {Qt::Key_ParenLeft, 25},
    {Qt::Key_7, 26},
    {Qt::Key_Ampersand, 26},
    {Qt::Key_Minus, 27},
    {Qt::Key_Underscore, 27},
    {Qt::Key_8, 28},
    {Qt::Key_Asterisk, 28},
    {Qt::Key_0, 29},
    {Qt::Key_ParenRight, 29},
    {Qt::Key_BracketRight, 30},
    {Qt::Key_BraceRight, 30},
    {Qt::Key_O, 31},
    {Qt::Key_U, 32},
    {Qt::Key_BracketLeft, 33},
    {Qt::Key_BraceLeft, 33},
    {Qt::Key_I, 34},
    {Qt::Key_P, 35},
    {Qt::Key_Return, 36},
    {Qt::Key_L, 37},
    {Qt::Key_J, 38},
    {Qt::Key_Apostrophe, 39},
    {Qt::Key_QuoteDbl, 39},
    {Qt::Key_K, 40},
    {Qt::Key_Semicolon, 41},
    {Qt::Key_Colon, 41},
    {Qt::Key_Backslash, 42},
    {Qt::Key_Bar, 42},
    {Qt::Key_Comma, 43},
    {Qt::Key_Less, 43},
    {Qt::Key_Slash, 44},
    {Qt::Key_Question, 44},
    {Qt::Key_N, 45},
    {Qt::Key_M, 46},
    {Qt::Key_Period, 47},
    {Qt::Key_Greater, 47},
    {Qt::Key_Tab, 48},
    {Qt::Key_Backtab, 48},
    {Qt::Key_Space, 49},
    {Qt::Key_QuoteLeft, 50},
    {Qt::Key_AsciiTilde, 50},
    {Qt::Key_Backspace, 51},
    {Qt::Key_Escape, 53},
    {Qt::Key_Control, 55},
    {Qt::Key_Shift, 56},
    {Qt::Key_CapsLock, 57},
    {Qt::Key_Alt, 58},
    {Qt::Key_Meta, 59},
    {Qt::Key_Super_L, 59},
    {Qt::Key_AltGr, 61},
    {Qt::Key_Super_R, 62},
    {Qt::Key_F17, 64},
    {Qt::Key_NumLock, 71},
    {Qt::Key_Clear, 71},
    {Qt::Key_VolumeUp, 72},
    {Qt::Key_VolumeDown, 73},
    {Qt::Key_VolumeMute, 74},
    {Qt::Key_Enter, 76},
    {Qt::Key_F18, 79},
    {Qt::Key_F19, 80},
    {Qt::Key_F20, 90},
    {Qt::Key_yen, 93},
    {Qt::Key_F5, 96},
    {Qt::Key_F6, 97},
    {Qt::Key_F7, 98},
    {Qt::Key_F3, 99},
    {Qt::Key_F8, 100},
    {Qt::Key_F9, 101},
    {Qt::Key_F11, 103},
    {Qt::Key_F13, 105},
    {Qt::Key_Print, 105},
    {Qt::Key_F16, 106},
    {Qt::Key_F14, 107},
    {Qt::Key_ScrollLock, 107},
    {Qt::Key_F10, 109},
    {Qt::Key_F12, 111},
    {Qt::Key_F15, 113},
    {Qt::Key_Pause, 113},
    {Qt::Key_Help, 114},
    {Qt::Key_Insert, 114},
    {Qt::Key_Home, 115},
    {Qt::Key_PageUp, 116},
    {Qt::Key_Delete, 117},
    {Qt::Key_F4, 118},
    {Qt::Key_End, 119},
    {Qt::Key_F2, 120},
    {Qt::Key_PageDown, 121},
    {Qt::Key_F1, 122},
    {Qt::Key_Left, 123},
    {Qt::Key_Right, 124},
    {Qt::Key_Down, 125},
    {Qt::Key_Up, 126},
};

// The keypad's own positions for the keys that exist on both sides.
constexpr std::pair<int, uint16_t> qtKeypadPairs[] = {
    {Qt::Key_0, 82},        {Qt::Key_1, 83},     {Qt::Key_2, 84},      {Qt::Key_3, 85},
    {Qt::Key_4, 86},        {Qt::Key_5, 87},     {Qt::Key_6, 88},      {Qt::Key_7, 89},
    {Qt::Key_8, 91},        {Qt::Key_9, 92},     {Qt::Key_Period, 65}, {Qt::Key_Comma, 95},
    {Qt::Key_Asterisk, 67}, {Qt::Key_Plus, 69},  {Qt::Key_Minus, 78},  {Qt::Key_Slash, 75},
    {Qt::Key_Equal, 81},    {Qt::Key_Enter, 76}, {Qt::Key_Return, 76}, {Qt::Key_Clear, 71},
};

// Linear search that returns the first match, so a key listed twice in one table would get its
// earlier code. Several keys may share a code: Key_1 and Key_Exclam both give 18.
template <size_t N> uint64_t lookUp(const std::pair<int, uint16_t> (&pairs)[N], int key) {
    for (const auto& [qtKey, code] : pairs)
        if (qtKey == key) return code;
    return none;
}

/*
 * The modifier pair that a modifier key's code stands for; 0 for other keys.
 */
uint32_t pairOfModifierKey(uint64_t code) {
    // Left and right keys give the same bits, so the side is lost here. The names cross over: the
    // Ctrl keys (55, 54) count as command and the Meta keys (59, 62) as control. Caps Lock, 57,
    // falls to the default and is not treated as a modifier.
    switch (code) {
    case 55:
    case 54:
        return OV_KEY_MODIFIER_COMMAND;
    case 58:
    case 61:
        return OV_KEY_MODIFIER_OPTION;
    case 59:
    case 62:
        return OV_KEY_MODIFIER_CONTROL;
    case 56:
    case 60:
        return OV_KEY_MODIFIER_SHIFT;
    default:
        return 0;
    }
}

} // namespace

uint64_t ovQtKeyCodeOfEvdev(uint32_t evdev) {
    // The bounds test must come before the read; codes from 256 up have no table entry and give
    // none.
    return evdev < evdevLimit ? evdevTable[evdev] : none;
}

uint64_t ovQtKeyCodeOfQtKey(int key, bool keypad) {
    if (keypad) {
        // The keypad table goes first because digits and signs are in both tables: Key_5 gives 87
        // with the flag and 23 without it. A key missing from it, such as Key_Home, falls through
        // to the general table and gives 115 even with the flag.
        uint64_t code = lookUp(qtKeypadPairs, key);
        if (code != none) return code;
    }
    return lookUp(qtKeyPairs, key);
}

uint32_t ovQtEvdevOfKeyCode(uint64_t keyCode) {
    // Searches the list in order, so where several evdev codes share one key code the first wins:
    // 105 gives 99 and not 183, and 114 gives 110 and not 138. Reordering the pairs changes these
    // answers.
    for (const auto& [evdev, code] : evdevPairs)
        if (code == keyCode) return evdev;
    // Evdev 0 is not in the list, so 0 can stand for no match. Key code 0 is a real key and gives
    // 30.
    return 0;
}

/*
 * X11 key codes are the evdev codes plus 8. Events that no keyboard made (tests, input
 * methods) carry no scan code; their Qt key stands for its place on a US keyboard.
 */
uint64_t ovQtKeyCodeOfEvent(const QKeyEvent* event) {
    quint32 scan = event->nativeScanCode();
    // The test keeps the unsigned subtraction from wrapping. Scan code 38 becomes evdev 30 and so
    // key code 0, while a scan code of 0 goes straight to the Qt key.
    if (scan > 8) {
        uint64_t code = ovQtKeyCodeOfEvdev(scan - 8);
        // A scan code whose position is not in the table also falls back to the Qt key, so a real
        // key can still get a code.
        if (code != none) return code;
    }
    return ovQtKeyCodeOfQtKey(event->key(), (event->modifiers() & Qt::KeypadModifier) != 0);
}

/*
 * Qt reports a modifier key's own modifier before or after the change depending on the
 * platform; the stroke always shows the state after it.
 */
uint32_t ovQtModifiersOfEvent(const QKeyEvent* event) {
    Qt::KeyboardModifiers qt = event->modifiers();
    uint32_t modifiers = 0;
    if (qt & Qt::ShiftModifier) modifiers |= OV_KEY_MODIFIER_SHIFT;
    // Qt's Meta becomes control and Qt's Control becomes command, the same crossing as in
    // pairOfModifierKey. The two must agree, or the correction below would change a different bit
    // from the one set here.
    if (qt & Qt::MetaModifier) modifiers |= OV_KEY_MODIFIER_CONTROL;
    if (qt & Qt::AltModifier) modifiers |= OV_KEY_MODIFIER_OPTION;
    if (qt & Qt::ControlModifier) modifiers |= OV_KEY_MODIFIER_COMMAND;
    // For a left Ctrl press with scan code 37, evdev 29 gives key code 55 and so the command bit,
    // which is set even if Qt did not report it yet. On release the same bit is cleared even if Qt
    // still reports it. Other keys give 0 and leave the bits alone.
    if (uint32_t own = pairOfModifierKey(ovQtKeyCodeOfEvent(event))) {
        if (event->type() == QEvent::KeyRelease)
            modifiers &= ~own;
        else
            modifiers |= own;
    }
    return modifiers;
}

uint32_t ovGetHeldModifiers() {
    // Without a GUI application there is no keyboard state to query, so nothing counts as held.
    if (!ovQtHasGuiApplication()) return 0;
    // Asks the window system for the state at this moment, not the state as of the last event
    // handled. No key event is involved, so no correction for a key's own modifier is needed.
    Qt::KeyboardModifiers qt = QGuiApplication::queryKeyboardModifiers();
    uint32_t modifiers = 0;
    if (qt & Qt::ShiftModifier) modifiers |= OV_KEY_MODIFIER_SHIFT;
    if (qt & Qt::MetaModifier) modifiers |= OV_KEY_MODIFIER_CONTROL;
    if (qt & Qt::AltModifier) modifiers |= OV_KEY_MODIFIER_OPTION;
    if (qt & Qt::ControlModifier) modifiers |= OV_KEY_MODIFIER_COMMAND;
    return modifiers;
}

bool ovQtIsModifierKey(const QKeyEvent* event) {
    return pairOfModifierKey(ovQtKeyCodeOfEvent(event)) != 0;
}

void ovCaptureKeyStroke(void* event) {
    OvApplication* application = ovGetApplication();
    if (!application || !event) return;
    // The cast is unchecked: the caller must pass a pointer to a QKeyEvent.
    auto* key = static_cast<const QKeyEvent*>(event);
    ovSetCurrentKeyStroke(application,
                          ovNewKeyStroke(ovQtKeyCodeOfEvent(key), ovQtModifiersOfEvent(key)));
    // Text is taken from presses only. Any other event stores an empty text, so the text of an
    // earlier press does not stay beside the new stroke.
    QByteArray text = key->type() == QEvent::KeyPress ? key->text().toUtf8() : QByteArray();
    ovSetCurrentKeyText(application, text.constData(), static_cast<uint64_t>(text.size()));
}

/*
 * The element tree climbs by itself: once the first view dispatched the key, the views that
 * Qt hands an untaken key to on its way up do not dispatch it again.
 */
bool ovQtDispatchKey(QKeyEvent* event, Ov_UIElement* element, uint32_t command,
                     bool captureStroke) {
    // Comes before the element test, so a repeat is swallowed even where no element is attached,
    // and it neither replaces the current stroke nor marks a delivery.
    if (ovQtIsKeyRepeat(event)) {
        event->accept();
        return true;
    }
    if (!element) return false;
    OvQtKeyDelivery* delivery = ovQtKeyDeliveryOf(event);
    // Returning false leaves the event to the caller's platform handler. An event without a
    // delivery record skips this check and is dispatched at each view that calls here.
    if (delivery && delivery->dispatched) return false;
    // Marked before the dispatch, so the mark holds even if the command is refused or the same
    // event comes back while handlers run.
    if (delivery) delivery->dispatched = true;
    if (captureStroke) ovCaptureKeyStroke(event);
    // A refused command leaves the event unaccepted, but the stroke captured above stays current.
    if (!ovDispatchUICommand(element, command)) return false;
    event->accept();
    return true;
}
