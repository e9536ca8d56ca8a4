// Mouse status: how positions and buttons are recorded through a sequence of events.
#include <gtest/gtest.h>

#include <cstdlib>

#include "toolkit/mouse_status.h"

namespace {

TEST(MouseStatus, PositionsAndDeltasThroughAnEventSequence) {
    OvMouseStatus* s = ovNewMouseStatus();
    EXPECT_EQ(s->buttons, 0u);
    EXPECT_EQ(ovGetMouseStatusPos(s).x, 0);
    EXPECT_EQ(ovGetMouseStatusDelta(s).y, 0);

    enum Op { Init, Move, MoveBy };
    const struct {
        Op op;
        double x, y;   // position, or the step for MoveBy
        double px, py; // position afterwards
        double dx, dy; // delta afterwards
    } events[] = {
        {Init, 10, 20, 10, 20, 0, 0},  // mouse down: no delta yet
        {Move, 13, 16, 13, 16, 3, -4}, // dragged
        {Move, 13, 16, 13, 16, 0, 0},  // the same place again: the delta is gone
        {MoveBy, -5, 2.5, 8, 18.5, -5, 2.5}, {Move, -1, -1, -1, -1, -9, -19.5}, // exited off screen
        {Init, 100, 50, 100, 50, 0, 0}, // entered: both positions reset
    };
    for (const auto& e : events) {
        if (e.op == Init)
            ovInitMouseStatusPos(s, e.x, e.y);
        else if (e.op == Move)
            ovMoveMouseStatus(s, e.x, e.y);
        else
            ovMoveMouseStatusBy(s, e.x, e.y);
        OvPos p = ovGetMouseStatusPos(s), d = ovGetMouseStatusDelta(s);
        EXPECT_EQ(p.x, e.px) << e.op << " " << e.x << "," << e.y;
        EXPECT_EQ(p.y, e.py) << e.op << " " << e.x << "," << e.y;
        EXPECT_EQ(d.x, e.dx) << e.op << " " << e.x << "," << e.y;
        EXPECT_EQ(d.y, e.dy) << e.op << " " << e.x << "," << e.y;
    }
    EXPECT_EQ(s->buttons, 0u) << "moving never touches the buttons";
    std::free(s);
}

TEST(MouseStatus, ButtonBits) {
    OvMouseStatus* s = ovNewMouseStatus();
    const struct {
        uint32_t button;
        bool pressed;
        uint32_t bits; // afterwards
    } steps[] = {
        {1, true, 0x2},          {0, true, 0x3},          {1, false, 0x1},
        {1, false, 0x1},                           // releasing twice
        {2, true, 0x5},          {34, false, 0x1}, // 34 is button 2 modulo 32
        {31, true, 0x80000001u}, {32, true, 0x80000001u}, {0, false, 0x80000000u},
    };
    for (const auto& st : steps) {
        ovSetMouseStatusButton(s, st.button, st.pressed);
        EXPECT_EQ(s->buttons, st.bits) << st.button << " " << st.pressed;
        for (uint32_t b = 0; b < 32; b++)
            EXPECT_EQ(ovIsMouseStatusButton(s, b), ((st.bits >> b) & 1) != 0) << b;
        EXPECT_EQ(ovIsMouseStatusButton(s, st.button),
                  st.pressed || ((st.bits >> (st.button % 32)) & 1));
    }
    std::free(s);
}

} // namespace
