// The menu bar of every document window (File, Edit, View, Help): one table of the
// commands with the keys the application's shortcuts give them, titled by interface texts.
#pragma once
#include <cstdint>

struct OvMenuBarTable;
struct OvWindow;

// The table (static).
const OvMenuBarTable* appMenuBarTable();
// Gives the window the bar.
void appMenuAttach(OvWindow* window);
// The title of an item of the table in the current language.
const char* appMenuItemTitle(int32_t title);
