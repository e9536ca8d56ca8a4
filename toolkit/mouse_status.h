// The pointer state that the platform views record before they dispatch a mouse command,
// and that mouse reactions read: position, the position before the last move, and the
// pressed buttons.
#pragma once
#include <cstdint>

#include "foundation/rect.h"

struct OvMouseStatus {
    OvPos position;         // screen coordinates as the platform gives them (y up)
    OvPos previousPosition; // before the last move
    uint32_t buttons;       // bit n while button n is pressed (0 left, 1 right, 2 others)
};

// A zeroed status from malloc; released with free().
OvMouseStatus* ovNewMouseStatus();

// Recording. Init sets both positions (mouse down, mouse entered), so that the first
// movement has no delta; the moves shift the position into the previous one.
void ovInitMouseStatusPos(OvMouseStatus* status, double x, double y);
void ovMoveMouseStatus(OvMouseStatus* status, double x, double y);
void ovMoveMouseStatusBy(OvMouseStatus* status, double dx, double dy);
void ovSetMouseStatusButton(OvMouseStatus* status, uint32_t button, bool pressed); // mod 32

// Reading.
bool ovIsMouseStatusButton(const OvMouseStatus* status, uint32_t button); // mod 32
OvPos ovGetMouseStatusPos(const OvMouseStatus* status);
OvPos ovGetMouseStatusDelta(const OvMouseStatus* status); // position - previous position
