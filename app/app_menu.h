// The menu bar of every document window (File, Edit, View, Help): one table of the
// commands with the keys the application's shortcuts give them. Titles with an interface
// text use it; the others are the menu's own, in the eight interface languages.
#pragma once
#include <cstdint>

struct OvMenuBarTable;
struct OvWindow;

// Registers the menu's own titles with the translator, once, after the interface texts.
void appMenuRegisterTexts();
// The table (static).
const OvMenuBarTable* appMenuBarTable();
// Gives the window the bar.
void appMenuAttach(OvWindow* window);
// The title of an item of the table in the current language.
const char* appMenuItemTitle(int32_t title);
