/*
 * Keeps the current and previous pointer positions and a mask of pressed buttons in a plain
 * record, where each move overwrites the previous position.
 */
#include "toolkit/mouse_status.h"

#include <cstdlib>

#include "foundation/runtime.h"

OvMouseStatus* ovNewMouseStatus() {
    return static_cast<OvMouseStatus*>(ovCallocOrFail(1, sizeof(OvMouseStatus)));
}

void ovInitMouseStatusPos(OvMouseStatus* status, double x, double y) {
    status->position = OvPos{x, y};
    status->previousPosition = status->position;
}

void ovMoveMouseStatus(OvMouseStatus* status, double x, double y) {
    // Must come first, or the old position would be lost and the delta would be zero.
    status->previousPosition = status->position;
    status->position = OvPos{x, y};
}

void ovMoveMouseStatusBy(OvMouseStatus* status, double dx, double dy) {
    status->previousPosition = status->position;
    status->position.x += dx;
    status->position.y += dy;
}

void ovSetMouseStatusButton(OvMouseStatus* status, uint32_t button, bool pressed) {
    // The remainder keeps the shift below 32, as a wider one is undefined; button 33 therefore
    // shares bit 1 with button 1.
    uint32_t bit = 1u << (button % 32);
    if (pressed)
        status->buttons |= bit;
    else
        status->buttons &= ~bit;
}

bool ovIsMouseStatusButton(const OvMouseStatus* status, uint32_t button) {
    return (status->buttons >> (button % 32)) & 1u;
}

OvPos ovGetMouseStatusPos(const OvMouseStatus* status) {
    return status->position;
}

OvPos ovGetMouseStatusDelta(const OvMouseStatus* status) {
    // Covers the last move only: from (10, 10) to (13, 14) gives (3, 4).
    return OvPos{status->position.x - status->previousPosition.x,
                 status->position.y - status->previousPosition.y};
}
