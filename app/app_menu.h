// The menu bar of every document window (File, Edit, View, Help): one table of the
// commands with the keys the application's shortcuts give them, titled by interface texts,
// each title with a letter of its own to reach it from the keyboard in every language.
#pragma once
#include <cstdint>

struct OvMenuBarTable;
struct OvWindow;

// The table (static).
const OvMenuBarTable* appMenuBarTable();
// Gives the window the bar.
void appMenuAttach(OvWindow* window);
