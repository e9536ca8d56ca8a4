// A window's menu bar: menus of items built from one table that the program gives, shown
// above the window's content space. Titles are read through the table's functions, so they
// follow a change of language when the bars are relabelled. A title marks its mnemonic with
// '&' before the letter ("&&" is an ampersand): Alt with a menu's letter opens it, F10 the
// first menu, and an open menu's letters choose its items. Items carry no shortcut: the
// keyboard-shortcut interceptor runs the program's keys, and an item only shows its key as
// text after a tab. Built in toolkit/qt/.
#pragma once
#include <cstdint>

struct OvWindow;

// One item of a menu. A null action is a separator.
struct OvMenuBarItem {
    int32_t menu;        // the menu it belongs to (0 to menuCount - 1)
    int32_t title;       // what itemTitle is asked for
    const char* keyText; // the key shown after a tab ("Ctrl+Shift+S"), or null
    void (*action)();    // what choosing the item runs; null: a separator
};

// The whole bar. The table must outlive every bar made from it.
struct OvMenuBarTable {
    int32_t menuCount;                      //
    const char* (*menuTitle)(int32_t menu); // in the current language
    const char* (*itemTitle)(int32_t title);
    const OvMenuBarItem* items; // in the order they appear, menu by menu
    uint64_t itemCount;         //
};

// Puts a bar made from the table above the window's content, which then starts below it;
// a second call replaces the first bar. Nothing happens without a native window.
void ovSetWindowMenuBar(OvWindow* window, const OvMenuBarTable* table);
// The height the bar takes from the window's top (0 without one).
double ovGetWindowMenuBarHeight(const OvWindow* window);
// Every bar reads its titles again, and takes the height its new titles need.
void ovRelabelMenuBars();
// Runs the item at the index of the window's bar as choosing it would (true when one ran);
// for the program's tests.
bool ovTriggerWindowMenuItem(OvWindow* window, uint64_t index);
