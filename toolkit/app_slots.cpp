/*
 * Gives callers one shared pair of pointers to modify.
 */
#include "toolkit/app_slots.h"

namespace {
// Constant initialization readies it before any dynamic initializer runs.
OvAppSlots appSlots = {nullptr, nullptr};
} // namespace

OvAppSlots* ovGetAppSlots() {
    return &appSlots;
}
